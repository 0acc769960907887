# The build's name comes from the contents of the sources alone: two copies of
# the sources in different folders, one with fresh timestamps and with build
# outputs and notes lying beside the sources, have the name this build carries;
# changing one line of a source changes it.
# Inputs: SOURCE (the source tree), BUILT (this build's BuildVersion.cpp), OUT (a scratch folder).
function(name_of root result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DPRINT=ON -P ${SOURCE}/cmake/BuildVersion.cmake
                  ERROR_VARIABLE printed RESULT_VARIABLE status)
  string(STRIP "${printed}" printed)
  if(NOT status EQUAL 0 OR NOT printed MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "cmake/BuildVersion.cmake on ${root} failed: ${printed}")
  endif()
  set(${result} "${printed}" PARENT_SCOPE)
endfunction()

file(READ "${BUILT}" built)
string(REGEX MATCH "return \"([0-9a-f]+)\"" found "${built}")
set(builtName "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE "${OUT}")
foreach(copy a deeper/folder/b)
  foreach(dir engine Classes app Resources tools)
    file(COPY "${SOURCE}/${dir}" DESTINATION "${OUT}/${copy}")
  endforeach()
  file(COPY "${SOURCE}/cmake" DESTINATION "${OUT}/${copy}")
endforeach()
set(b "${OUT}/deeper/folder/b")
file(GLOB_RECURSE copied "${b}/engine/*.cpp")
file(TOUCH ${copied})
file(WRITE "${b}/engine/notes.md" "notes\n")
file(WRITE "${b}/app/objects/Host.cpp.o" "object\n")
file(WRITE "${b}/Classes/CMakeCache.ini" "cache\n")

name_of("${SOURCE}" fromSource)
name_of("${OUT}/a" fromA)
name_of("${b}" fromB)
if(NOT builtName STREQUAL fromSource OR NOT fromA STREQUAL fromSource OR NOT fromB STREQUAL fromSource)
  message(FATAL_ERROR "the build's name depends on more than the sources' contents: built ${builtName}, "
                      "from the sources ${fromSource}, from a copy ${fromA}, from a touched copy elsewhere ${fromB}")
endif()

file(APPEND "${b}/engine/src/base/Maths.cpp" "// one more line\n")
name_of("${b}" changed)
if(changed STREQUAL fromSource)
  message(FATAL_ERROR "changing a source kept the build's name ${changed}")
endif()
message(STATUS "build name ${fromSource} from the contents alone; a changed source gives ${changed}")
