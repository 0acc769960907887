#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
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
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* backend = new SdlRenderBackend();
    backend->renderer_ = renderer;
    backend->surface_ = surface;
    backend->software_ = true;
    return backend;
}

SdlRenderBackend* SdlRenderBackend::createForWindow(SDL_Window* window)
{
    // Batching stays on even when a driver is forced through the hint.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        log("renderer: cannot create a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto* backend = new SdlRenderBackend();
    backend->renderer_ = renderer;
    backend->present_ = true;
    SDL_RendererInfo info;
    backend->software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return backend;
}

SdlRenderBackend::~SdlRenderBackend()
{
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
    static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "vertices go to SDL unchanged");
    SDL_BlendMode sdlMode = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
                          : mode == BlendMode::None     ? SDL_BLENDMODE_NONE
                                                        : SDL_BLENDMODE_BLEND;
    auto* tex = static_cast<SDL_Texture*>(texture);
    if (tex) SDL_SetTextureBlendMode(tex, sdlMode);
    else SDL_SetRenderDrawBlendMode(renderer_, sdlMode);
    if (software_ && tex && adaptForSoftware(tex, vertices, vertexCount, indices, indexCount)) {
        vertices = scratchVertices_.data();
        vertexCount = static_cast<int>(scratchVertices_.size());
        indices = scratchIndices_.data();
        indexCount = static_cast<int>(scratchIndices_.size());
    }
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

// What SDL 2.26's software renderer does with geometry (measured):
// - a pair of triangles sharing two corners that form an axis-aligned
//   rectangle of one colour is drawn as a rectangle copy, taking u along x and
//   v along y, so a quad whose texture runs the other way (a frame stored
//   turned in its atlas) comes out mirrored across its diagonal;
// - everything else goes through its triangle rasteriser, which truncates
//   the corners' texture coordinates to whole texels and then treats the far
//   end as the last texel drawn rather than the edge after it, so each
//   picture loses one texel row and column and looks squeezed.
// Turned rectangles are therefore sent as unshared triangles (SDL only
// recognises rectangles by shared corners), and every quad the rasteriser
// draws has its far texture edges moved out by one texel, so the headless
// frames show what a window shows.
namespace {
// A pair of triangles (a, b, c) (c, b, d) as the renderer writes quads:
// a bottom-left, b bottom-right, c top-left, d top-right.
bool isQuad(const int* i) { return i[3] == i[2] && i[4] == i[1]; }

bool copiedAsRectangle(const RenderVertex* v, const int* q)
{
    const RenderVertex &a = v[q[0]], &b = v[q[1]], &c = v[q[2]], &d = v[q[5]];
    bool aligned = (a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x) ||
                   (a.x == b.x && c.x == d.x && a.y == c.y && b.y == d.y);
    return aligned && a.color == b.color && a.color == c.color && a.color == d.color;
}

// Along a horizontal edge the copy keeps v fixed, along a vertical one u.
bool textureTurned(const RenderVertex* v, const int* q)
{
    auto turned = [](const RenderVertex& from, const RenderVertex& to) {
        return (from.y == to.y && from.v != to.v) || (from.x == to.x && from.u != to.u);
    };
    return turned(v[q[0]], v[q[1]]) || turned(v[q[0]], v[q[2]]);
}

// Moves the corners on the far texture edge (largest coordinate) one texel
// out, as far as the texture reaches.
void widenFarEdge(RenderVertex* corners[4], float RenderVertex::*coord, int size)
{
    float lo = corners[0]->*coord, hi = lo;
    for (int k = 1; k < 4; ++k) {
        lo = std::min(lo, corners[k]->*coord);
        hi = std::max(hi, corners[k]->*coord);
    }
    if (!(hi > lo) || size <= 1) return;
    int texel = static_cast<int>(hi * static_cast<float>(size));
    if (texel >= size) return;
    // Half a texel in, so SDL's truncation lands on the texel meant.
    float widened = std::min(1.0f, (static_cast<float>(texel) + 1.5f) / static_cast<float>(size));
    for (int k = 0; k < 4; ++k)
        if (corners[k]->*coord == hi) corners[k]->*coord = widened;
}
} // namespace

bool SdlRenderBackend::adaptForSoftware(BackendTexture texture, const RenderVertex* v, int vertexCount,
                                        const int* indices, int indexCount)
{
    // Most batches are upright sprites that SDL copies correctly: check first, copy only when needed.
    bool any = false;
    for (int i = 0; i + 6 <= indexCount && !any; i += 6) {
        const int* q = indices + i;
        any = isQuad(q) && (!copiedAsRectangle(v, q) || textureTurned(v, q));
    }
    if (!any) return false;

    int w = 0, h = 0;
    SDL_QueryTexture(static_cast<SDL_Texture*>(texture), nullptr, nullptr, &w, &h);
    scratchVertices_.assign(v, v + vertexCount);
    scratchIndices_.assign(indices, indices + indexCount);
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        int* q = &scratchIndices_[static_cast<std::size_t>(i)];
        if (!isQuad(q)) continue;
        bool rectangle = copiedAsRectangle(v, q);
        if (rectangle && !textureTurned(v, q)) continue;
        RenderVertex* corners[4] = {&scratchVertices_[static_cast<std::size_t>(q[0])],
                                    &scratchVertices_[static_cast<std::size_t>(q[1])],
                                    &scratchVertices_[static_cast<std::size_t>(q[2])],
                                    &scratchVertices_[static_cast<std::size_t>(q[5])]};
        widenFarEdge(corners, &RenderVertex::u, w);
        widenFarEdge(corners, &RenderVertex::v, h);
        if (rectangle) {
            // Unshared corners keep SDL from recognising the rectangle.
            RenderVertex c = *corners[2], b = *corners[1];
            int first = static_cast<int>(scratchVertices_.size());
            scratchVertices_.push_back(c);
            scratchVertices_.push_back(b);
            q[3] = first;
            q[4] = first + 1;
        }
    }
    return true;
}

void SdlRenderBackend::setClipRect(bool enabled, int x, int y, int width, int height)
{
    SDL_Rect r{x, y, width, height};
    SDL_RenderSetClipRect(renderer_, enabled ? &r : nullptr);
}

void SdlRenderBackend::endFrame()
{
    if (present_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

void SdlRenderBackend::outputSize(int& width, int& height) const
{
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

bool SdlRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    outputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    if (surface_) {
        SDL_RenderFlush(renderer_);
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
