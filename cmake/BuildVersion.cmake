# Run at every build (cmake -P): names this build of the game by a hash of
# everything that decides how it plays -- the engine, the game, the desktop
# host, the hand-written data and the generators of the art and sound -- and
# writes it as buildVersion() into OUT, touching OUT only when the name
# changes. A replay carries the name of the build that recorded it.
# Inputs: ROOT (the source tree), OUT (the .cpp to write).
set(patterns)
foreach(dir engine Classes app/desktop Resources tools)
  foreach(ext cpp h hpp c json ExportJson xml plist txt)
    list(APPEND patterns "${ROOT}/${dir}/*.${ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${patterns})
list(SORT files)
set(listing "")
foreach(f IN LISTS files)
  file(SHA256 "${ROOT}/${f}" digest)
  string(APPEND listing "${f} ${digest}\n")
endforeach()
string(SHA256 whole "${listing}")
string(SUBSTRING "${whole}" 0 16 version)
set(text "// Written by cmake/BuildVersion.cmake at build time.\n#include \"BuildVersion.h\"\n\nconst char* buildVersion() { return \"${version}\"; }\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
