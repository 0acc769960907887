#include "engine/render/BackendChoice.h"

#include <SDL.h>

#include "engine/render/RasterBackend.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

namespace {
/// SDL_RENDER_DRIVER, or null when unset or empty.
const char* forcedDriver()
{
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return forced && *forced ? forced : nullptr;
}

bool sdlSoftwareAskedFor()
{
    const char* forced = forcedDriver();
    return forced && SDL_strcasecmp(forced, "software") == 0;
}
} // namespace

RenderBackend* createWindowBackend(SDL_Window* window)
{
#ifdef __EMSCRIPTEN__
    // In the page the rasteriser draws unless SDL_RENDER_DRIVER names one of
    // SDL's renderers (the WebGL one is "opengles2"): its frames are the
    // native headless ones to the pixel, and it measured faster (README).
    if (!forcedDriver())
        if (RasterBackend* raster = RasterBackend::createForWindow(window, "in the browser"))
            return raster;
    return SdlRenderBackend::createForWindow(window);
#endif
    if (!forcedDriver() && SdlRenderBackend::openGlIsSoftware()) {
        // Drawing with OpenGL on the CPU and copying the result out again
        // costs several times what drawing into the framebuffer does.
        if (RasterBackend* raster =
                RasterBackend::createForWindow(window, "no GPU: OpenGL here is a software rasteriser or missing"))
            return raster;
    }
    return SdlRenderBackend::createForWindow(window);
}

RenderBackend* createOffscreenBackend(int width, int height)
{
    if (sdlSoftwareAskedFor()) return SdlRenderBackend::createOffscreen(width, height);
    return RasterBackend::createOffscreen(width, height);
}

} // namespace engine
