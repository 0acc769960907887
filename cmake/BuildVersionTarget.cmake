# ws_add_build_version(TARGET OUT_CPP): a target that remakes OUT_CPP, the
# definition of buildVersion() (declared in app/desktop/BuildVersion.h), at
# every build from cmake/BuildVersion.cmake. Every host that records or plays
# replays compiles OUT_CPP and depends on TARGET, so all of them (desktop and
# browser) carry the same name for the same sources:
#   include(${PROJECT_SOURCE_DIR}/cmake/BuildVersionTarget.cmake)
#   ws_add_build_version(web_build_version ${CMAKE_CURRENT_BINARY_DIR}/BuildVersion.cpp)
#   add_executable(page ... ${CMAKE_CURRENT_BINARY_DIR}/BuildVersion.cpp)
#   add_dependencies(page web_build_version)
function(ws_add_build_version target out_cpp)
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DOUT=${out_cpp}
            -P ${PROJECT_SOURCE_DIR}/cmake/BuildVersion.cmake
    BYPRODUCTS ${out_cpp}
    VERBATIM)
endfunction()
