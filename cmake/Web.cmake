# The browser build (configured through emcmake by scripts/web-build): the
# engine, the game and the web host, linked to the libraries scripts/web-deps
# built from Debian's sources into WS_WEB_DEPS. The art and the sounds come
# from a native build's generators (WS_ASSET_DIR) and are packed as the page's data.
set(WS_WEB_DEPS "" CACHE PATH "Install prefix of the browser libraries")
if(NOT WS_WEB_DEPS)
  message(FATAL_ERROR "WS_WEB_DEPS is not set: build the browser tree through scripts/web-build")
endif()

# The engine's SSE2 spans build for WebAssembly SIMD through Emscripten's SSE headers.
option(WS_WEB_SIMD "Build the SSE2 spans for WebAssembly SIMD" ON)
if(WS_WEB_SIMD)
  add_compile_options(-msimd128 -msse2)
endif()

# The same target names the desktop build gets from pkg-config and CMake
# packages, so the engine and the game link their libraries unchanged.
function(ws_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${WS_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${WS_WEB_DEPS}/include;${WS_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
ws_web_library(PkgConfig::SDL2 SDL2)
ws_web_library(PkgConfig::SDL2_IMAGE SDL2_image png16 z)
ws_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
ws_web_library(PkgConfig::VORBISFILE vorbisfile vorbis ogg)
ws_web_library(PkgConfig::FONTCONFIG)
ws_web_library(PkgConfig::SQLITE3 sqlite3)
ws_web_library(PkgConfig::LIBPNG png16 z)
ws_web_library(PkgConfig::LIBJPEG jpeg)
ws_web_library(pugixml::pugixml pugixml)
ws_web_library(nlohmann_json::nlohmann_json)
# nlohmann-json is header-only: Debian's headers, alone in a folder of their
# own, so no other host header reaches the browser build.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
set_property(TARGET nlohmann_json::nlohmann_json APPEND PROPERTY
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)
ws_web_library(ZLIB::ZLIB z)
ws_web_library(Threads::Threads)

add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(app/web)
