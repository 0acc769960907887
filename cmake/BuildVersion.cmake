# Run at every build (cmake -P): names this build of the game by a hash of
# everything that decides how it plays -- the engine, the game, the hosts,
# the hand-written data, the generators of the art and sound, and the
# floating-point settings -- and writes it as buildVersion() into OUT,
# touching OUT only when the name changes. A replay carries the name of the
# build that recorded it, and plays only on a build of the same name.
#
# The name comes from the contents of the source files alone: each file's
# path relative to ROOT and its SHA-256, in byte order of the paths. No
# absolute path, compiler, build type, build folder, date or timestamp goes
# in, so the desktop build and the browser build of the same sources, on any
# machine, in any folder, have the same name. (Only these kinds of file in
# these folders count: build outputs must stay out of them.)
#
# Inputs: ROOT (the source tree); OUT (the .cpp to write), or PRINT=ON to
# print the name instead. cmake/BuildVersionTarget.cmake runs it for a target.
set(dirs engine Classes app Resources tools)
set(exts cpp h hpp c json ExportJson xml plist txt)
set(patterns "${ROOT}/cmake/FloatingPoint.cmake")
foreach(dir IN LISTS dirs)
  foreach(ext IN LISTS exts)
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
if(PRINT)
  message("${version}")
  return()
endif()
set(text "// Written by cmake/BuildVersion.cmake at build time.\n#include \"BuildVersion.h\"\n\nconst char* buildVersion() { return \"${version}\"; }\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
