# One place decides the warnings for our own code: everything we write builds
# clean under -Wall -Wextra with GCC, and a new warning fails the build. The
# fuzzing tree builds with clang, whose extra warnings are shown but do not
# stop it.
function(ws_set_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Werror
      -Wno-unused-parameter
      -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-unused-private-field)
  endif()
endfunction()
