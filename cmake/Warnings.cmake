# One place decides the warnings for our own code: everything we write builds
# clean under -Wall -Wextra, and a new warning fails the build.
function(ws_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter
    -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()
