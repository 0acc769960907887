# Floating point that rounds alike on every platform the game builds for (GCC
# on x86-64, clang for WebAssembly): a replay recorded on one must play to the
# same trace on the other. Every product and sum rounds on its own (no fused
# multiply-add contracted from a * b + c), no -ffast-math reassociation, and
# SSE rather than x87 arithmetic, whose 80-bit registers round twice. The
# transcendental functions come from engine/base/Maths.h, never the C
# library; scripts/check-maths-calls holds that. Included by the top-level
# CMakeLists.txt before any target, so every target of a tree gets it.
add_compile_options(-ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  add_compile_options(-mfpmath=sse -msse2)
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" _wsBuildType)
foreach(_wsFlags CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_${_wsBuildType} CMAKE_C_FLAGS_${_wsBuildType})
  if("${${_wsFlags}}" MATCHES "-ffast-math|-Ofast|-funsafe-math-optimizations|-ffp-contract=fast|-mfma")
    message(FATAL_ERROR "${_wsFlags} (${${_wsFlags}}) would let the platform change floating-point results; "
                        "replays must play alike on every build")
  endif()
endforeach()
