/*
 * Draws textured triangles through an SDL renderer, either into a memory surface or into a window.
 * The two factories fix the mode: surface_ is set only for the offscreen kind and present_ only
 * for the window kind, and the later calls branch on them. A frame is beginFrame, then
 * drawGeometry calls, then endFrame; readPixels copies the picture out as tightly packed RGBA
 * bytes, the layout savePng expects.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

SdlRenderBackend* SdlRenderBackend::createOffscreen(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("renderer: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("renderer: no software renderer: %s", SDL_GetError());
        // The renderer that would have drawn into the surface was never made, so nothing else will
        // free it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* backend = new SdlRenderBackend();
    backend->renderer_ = renderer;
    backend->surface_ = surface;
    return backend;
}

SdlRenderBackend* SdlRenderBackend::createForWindow(SDL_Window* window)
{
    // Batching stays on even when a driver is forced through the hint.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without flags SDL may pick any driver, a software one included, and vsync is no longer asked
    // for.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        log("renderer: cannot create a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto* backend = new SdlRenderBackend();
    backend->renderer_ = renderer;
    backend->present_ = true;
    return backend;
}

SdlRenderBackend::~SdlRenderBackend()
{
    // The renderer goes first because it draws into the surface. SDL frees the renderer's textures
    // with it, so handles from createTexture are dead afterwards.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

BackendTexture SdlRenderBackend::createTexture(int width, int height, const uint8_t* rgba)
{
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        log("renderer: cannot create a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // Rows must be packed without padding: a 64 pixel wide image has 256 bytes per row. With null
    // the texture's contents stay undefined until something fills them.
    if (rgba) SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    SDL_SetTextureScaleMode(tex, present_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

void SdlRenderBackend::destroyTexture(BackendTexture texture)
{
    if (texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
}

void SdlRenderBackend::beginFrame(Color4B clear)
{
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices,
                                    int vertexCount, const int* indices, int indexCount)
{
    // This checks the size only; the cast below also needs the fields in SDL_Vertex's order.
    static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "vertices go to SDL unchanged");
    SDL_BlendMode sdlMode = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
                          : mode == BlendMode::None     ? SDL_BLENDMODE_NONE
                                                        : SDL_BLENDMODE_BLEND;
    auto* tex = static_cast<SDL_Texture*>(texture);
    // SDL takes the blend mode from the texture when there is one, otherwise from the renderer's
    // draw state. Both persist between calls, so the mode is set for every draw.
    if (tex) SDL_SetTextureBlendMode(tex, sdlMode);
    else SDL_SetRenderDrawBlendMode(renderer_, sdlMode);
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

void SdlRenderBackend::endFrame()
{
    // Offscreen there is nothing to present, but batched draws must still be run to reach the
    // surface.
    if (present_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

void SdlRenderBackend::outputSize(int& width, int& height) const
{
    // Failure gives 0x0, which readPixels turns into false.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

bool SdlRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    outputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (surface_) {
        SDL_RenderFlush(renderer_);
        // Copied row by row, since the surface's pitch may be larger than width * 4.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[static_cast<std::size_t>(y) * width * 4],
                        static_cast<uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch,
                        static_cast<std::size_t>(width) * 4);
        return true;
    }
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    // The surface borrows the caller's pixels, so freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("screenshot: cannot wrap pixels: %s", SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log("screenshot: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
