#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "platform/WindowFramebuffer.h"

namespace engine {

namespace {
// The pixel format of a desktop window's framebuffer (X11 at depth 24, SDL's
// dummy display). Offscreen frames are drawn in it too, so a headless frame
// goes through the very blitters a window's does and matches it pixel for pixel.
constexpr uint32_t kFramebufferFormat = SDL_PIXELFORMAT_RGB888;
// Our images' byte order.
constexpr uint32_t kRgbaFormat = SDL_PIXELFORMAT_RGBA32;
// Pictures with alpha on the software renderer: the layout SDL blends onto
// that framebuffer on its fast path.
constexpr uint32_t kSoftwareAlphaFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER, for glGetString
// Exit statuses of the probe's child process.
constexpr int kProbeSoftware = 10, kProbeAccelerated = 11;

bool rendererTakes(SDL_Renderer* renderer, uint32_t format)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

int softwareDriverIndex()
{
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) return i;
    }
    return -1;
}

bool namesSoftwareRasteriser(const char* glRenderer)
{
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(glRenderer, cpu)) return true;
    return false;
}

std::string softwareDescription() { return "software, framebuffer " + framebufferPath(); }
} // namespace

SdlRenderBackend* SdlRenderBackend::adopt(SDL_Renderer* renderer, bool window, const std::string& why)
{
    auto* backend = new SdlRenderBackend();
    backend->renderer_ = renderer;
    backend->present_ = window;
    SDL_RendererInfo info;
    bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    backend->software_ = !known || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (backend->software_) {
        backend->alphaFormat_ = kSoftwareAlphaFormat;
        backend->opaqueFormat_ = kFramebufferFormat;
        backend->description_ = window ? softwareDescription() : "software, offscreen";
    } else {
        backend->alphaFormat_ = rendererTakes(renderer, kRgbaFormat) ? kRgbaFormat : kSoftwareAlphaFormat;
        backend->opaqueFormat_ = rendererTakes(renderer, kFramebufferFormat) ? kFramebufferFormat : backend->alphaFormat_;
        backend->description_ = known ? info.name : "unknown";
    }
    if (!why.empty()) backend->description_ += " (" + why + ")";
    return backend;
}

SdlRenderBackend* SdlRenderBackend::createOffscreen(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFramebufferFormat);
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
    SdlRenderBackend* backend = adopt(renderer, false, "");
    backend->surface_ = surface;
    return backend;
}

namespace {
// What the probe found: unknown until asked.
enum class GlProbe { Unknown, Software, Accelerated };
GlProbe g_glProbe = GlProbe::Unknown;

// Creates a hidden OpenGL window and asks the driver who draws.
bool probeOpenGlIsSoftware()
{
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return true; // no OpenGL at all
    bool software = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        software = !name || namesSoftwareRasteriser(reinterpret_cast<const char*>(name));
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

// The probe in a child process, so the GL driver it loads (tens of megabytes
// with a software rasteriser, which cannot be unloaded) never enters ours.
// Only while this process has no video of its own: the child must not share
// a display connection with us.
bool probeInChild(bool& software)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return false;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        bool cpu = SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || probeOpenGlIsSoftware();
        _exit(cpu ? kProbeSoftware : kProbeAccelerated);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
    if (WEXITSTATUS(status) != kProbeSoftware && WEXITSTATUS(status) != kProbeAccelerated) return false;
    software = WEXITSTATUS(status) == kProbeSoftware;
    return true;
}

#ifdef __linux__
// Every GPU driver this game can draw with opens a device node of the kernel's:
// a render or card node of the direct rendering manager, or NVIDIA's own.
bool gpuDeviceNodeExists()
{
    for (const char* node : {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0", "/dev/dri/card1",
                             "/dev/nvidiactl"})
        if (access(node, F_OK) == 0) return true;
    return false;
}
#else
bool gpuDeviceNodeExists() { return true; }
#endif
} // namespace

bool SdlRenderBackend::openGlIsSoftware()
{
    if (g_glProbe == GlProbe::Unknown) {
        // Without a GPU device OpenGL can only be drawn on the CPU: nothing to
        // ask, and no GL driver loaded anywhere (llvmpipe alone is larger than
        // the whole game).
        bool software = true;
        if (gpuDeviceNodeExists() && !probeInChild(software)) software = probeOpenGlIsSoftware();
        g_glProbe = software ? GlProbe::Software : GlProbe::Accelerated;
    }
    return g_glProbe == GlProbe::Software;
}

SdlRenderBackend* SdlRenderBackend::createForWindow(SDL_Window* window)
{
    // Batching stays on even when a driver is forced through the hint.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = nullptr;
    std::string why;
    if (forced && *forced) {
        if (SDL_strcasecmp(forced, "software") == 0) presentFramebufferDirectly();
        renderer = SDL_CreateRenderer(window, -1, 0);
        why = "chosen by SDL_RENDER_DRIVER";
    } else if (openGlIsSoftware()) {
        // Drawing into GL on the CPU and then copying out again costs twice
        // what SDL's own software renderer does.
        presentFramebufferDirectly();
        renderer = SDL_CreateRenderer(window, softwareDriverIndex(), 0);
        why = "no GPU: OpenGL here is a software rasteriser or missing";
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        log("renderer: cannot create a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    return adopt(renderer, true, why);
}

SdlRenderBackend::~SdlRenderBackend()
{
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

BackendTexture SdlRenderBackend::createTexture(int width, int height, const uint8_t* rgba)
{
    return upload(width, height, rgba, alphaFormat_);
}

BackendTexture SdlRenderBackend::createOpaqueTexture(int width, int height, const uint8_t* rgba)
{
    return upload(width, height, rgba, opaqueFormat_);
}

BackendTexture SdlRenderBackend::upload(int width, int height, const uint8_t* rgba, uint32_t format)
{
    // The software renderer's textures are plain surfaces: converting straight
    // into one needs no second copy of the pixels.
    int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format, access, width, height);
    if (!tex) {
        log("renderer: cannot create a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    if (!rgba) return tex;
    const int rgbaPitch = width * 4;
    bool ok = false;
    if (format == kRgbaFormat) {
        ok = SDL_UpdateTexture(tex, nullptr, rgba, rgbaPitch) == 0;
    } else if (software_) {
        void* pixels = nullptr;
        int pitch = 0;
        ok = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0 &&
             SDL_ConvertPixels(width, height, kRgbaFormat, rgba, rgbaPitch, format, pixels, pitch) == 0;
        SDL_UnlockTexture(tex);
    } else {
        std::vector<uint8_t> converted(static_cast<std::size_t>(rgbaPitch) * static_cast<std::size_t>(height));
        ok = SDL_ConvertPixels(width, height, kRgbaFormat, rgba, rgbaPitch, format, converted.data(), rgbaPitch) == 0 &&
             SDL_UpdateTexture(tex, nullptr, converted.data(), rgbaPitch) == 0;
    }
    if (!ok) log("renderer: cannot fill a %dx%d texture: %s", width, height, SDL_GetError());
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
    if (tex) {
        SDL_SetTextureBlendMode(tex, sdlMode);
        SDL_SetTextureScaleMode(tex, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, sdlMode);
    }
    if (software_ && tex) {
        // Quads SDL rasterises take the texture's own modulation for their
        // state: keep it plain, so they leave a plain texture's mapping alone.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (software_ && tex && adaptForSoftware(tex, vertices, vertexCount, indices, indexCount)) {
        vertices = scratchVertices_.data();
        vertexCount = static_cast<int>(scratchVertices_.size());
        indices = scratchIndices_.data();
        indexCount = static_cast<int>(scratchIndices_.size());
    }
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

void SdlRenderBackend::geometryForSdl(BackendTexture texture, const RenderVertex* vertices, int vertexCount,
                                      const int* indices, int indexCount, std::vector<RenderVertex>& outVertices,
                                      std::vector<int>& outIndices)
{
    if (software_ && texture && adaptForSoftware(texture, vertices, vertexCount, indices, indexCount)) {
        outVertices = scratchVertices_;
        outIndices = scratchIndices_;
        return;
    }
    outVertices.assign(vertices, vertices + vertexCount);
    outIndices.assign(indices, indices + indexCount);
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
// - a rectangle copy truncates its position and size to whole pixels one by
//   one, so a sprite at a fractional position comes out a pixel short and is
//   then stretched (and, near the edge of the screen, stretched through a
//   temporary surface allocated for that one copy).
// - a rectangle whose texture runs against the screen (flipped) is copied
//   through two temporary surfaces allocated for that one copy.
// Turned and flipped rectangles are therefore sent as unshared triangles (SDL only
// recognises rectangles by shared corners), every quad the rasteriser draws
// has its far texture edges moved out by one texel, and every rectangle SDL
// copies has its corners moved to the pixel edges a GPU would fill up to, so
// the copy is exact, and the headless frames show what a window shows.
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

// The texture runs against the screen (a flipped or mirrored sprite): SDL
// copies that through temporary surfaces it allocates for every copy.
bool textureMirrored(const RenderVertex* v, const int* q)
{
    const RenderVertex &a = v[q[0]], &b = v[q[1]], &c = v[q[2]];
    return (b.x - a.x) * (b.u - a.u) < 0 || (c.y - a.y) * (c.v - a.v) < 0;
}

// A copy SDL makes without modulating or stretching: white, opaque, one texel a pixel.
bool copiedPlain(const RenderVertex* v, const int* q, int texWidth, int texHeight)
{
    const RenderVertex &a = v[q[0]], &d = v[q[5]];
    const Color4B white(255, 255, 255, 255);
    return a.color == white && std::fabs(std::fabs(d.x - a.x) - std::fabs(d.u - a.u) * texWidth) < 0.5f &&
           std::fabs(std::fabs(d.y - a.y) - std::fabs(d.v - a.v) * texHeight) < 0.5f;
}

// Marks a texture SDL has copied plain: its other quads go through the
// rasteriser, since every copy between plain and modulated (or stretched)
// states makes SDL rebuild the texture's blit mapping, allocating as it does.
char kCopiedPlainTag;

bool offPixelGrid(const RenderVertex* v, const int* q)
{
    for (int k : {q[0], q[1], q[2], q[5]})
        if (v[k].x != std::floor(v[k].x) || v[k].y != std::floor(v[k].y)) return true;
    return false;
}

// The pixel edge a GPU fills from: pixels whose centres lie inside the quad.
float pixelEdge(float at) { return std::ceil(at - 0.5f); }

// Moves the corners on the far texture edge (largest coordinate) one texel
// out, as far as the texture reaches.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// A quarter texel into the texel meant: SDL truncates texture coordinates
// times the texture size, and on a texture whose size is not a power of two
// (tightly packed atlases) x / size * size can land just below x.
constexpr float kTexelNudge = 0.25f;

void onTexelEdges(RenderVertex* corners[4], float RenderVertex::*coord, int size)
{
    const float texels = static_cast<float>(size);
    for (int k = 0; k < 4; ++k) {
        long t = std::lround(corners[k]->*coord * texels);
        if (t < size) corners[k]->*coord = (static_cast<float>(t) + kTexelNudge) / texels;
    }
}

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
// The visible part of a rectangle SDL copies, in pixels: x0 <= x < x1, y0 <= y < y1.
struct Visible {
    float x0, y0, x1, y1;
};

bool reachesOutside(const RenderVertex* v, const int* q, const Visible& visible)
{
    for (int k : {q[0], q[1], q[2], q[5]})
        if (v[k].x < visible.x0 || v[k].x > visible.x1 || v[k].y < visible.y0 || v[k].y > visible.y1) return true;
    return false;
}

// Cuts a rectangle SDL copies down to what shows, its texture coordinates
// with it. SDL's own clipping of a stretched copy works out the source
// rectangle past the picture's first row when much of the copy lies off the
// screen (a boss's explosion scaled up at the screen's edge) and reads memory
// before the pixels, which crashes. The texture runs along the axes of an
// upright copy, so u follows x and v follows y.
void clipAxis(RenderVertex* corners[4], float RenderVertex::*pos, float RenderVertex::*coord, float lo, float hi)
{
    const RenderVertex *first = corners[0], *last = corners[0];
    for (int k = 1; k < 4; ++k) {
        if (corners[k]->*pos < first->*pos) first = corners[k];
        if (corners[k]->*pos > last->*pos) last = corners[k];
    }
    const float from = first->*pos, to = last->*pos;
    if (!(to > from) || (from >= lo && to <= hi)) return;
    const float coordFrom = first->*coord, perPixel = (last->*coord - coordFrom) / (to - from);
    for (int k = 0; k < 4; ++k) {
        const float at = std::clamp(corners[k]->*pos, lo, std::max(lo, hi));
        corners[k]->*coord = coordFrom + (at - from) * perPixel;
        corners[k]->*pos = at;
    }
}
} // namespace

bool SdlRenderBackend::adaptForSoftware(BackendTexture texture, const RenderVertex* v, int vertexCount,
                                        const int* indices, int indexCount)
{
    auto* tex = static_cast<SDL_Texture*>(texture);
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    const bool inexact = !powerOfTwo(w) || !powerOfTwo(h);
    int outW = 0, outH = 0;
    outputSize(outW, outH);
    Visible visible{0, 0, static_cast<float>(outW), static_cast<float>(outH)};
    if (clipOn_) {
        visible.x0 = std::max(visible.x0, static_cast<float>(clipX_));
        visible.y0 = std::max(visible.y0, static_cast<float>(clipY_));
        visible.x1 = std::min(visible.x1, static_cast<float>(clipX_ + clipW_));
        visible.y1 = std::min(visible.y1, static_cast<float>(clipY_ + clipH_));
    }
    // Most batches are upright sprites that SDL copies correctly: check first, copy only when needed.
    bool keepPlain = SDL_GetTextureUserData(tex) == &kCopiedPlainTag, any = inexact;
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        const int* q = indices + i;
        if (!isQuad(q)) continue;
        bool rectangle = copiedAsRectangle(v, q) && !textureTurned(v, q) && !textureMirrored(v, q);
        bool plain = rectangle && copiedPlain(v, q, w, h);
        keepPlain = keepPlain || plain;
        any = any || !rectangle || offPixelGrid(v, q) || (keepPlain && !plain) || reachesOutside(v, q, visible);
    }
    if (keepPlain) SDL_SetTextureUserData(tex, &kCopiedPlainTag);
    if (!any) return false;

    scratchVertices_.assign(v, v + vertexCount);
    scratchIndices_.assign(indices, indices + indexCount);
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        int* q = &scratchIndices_[static_cast<std::size_t>(i)];
        if (!isQuad(q)) continue;
        bool rectangle = copiedAsRectangle(v, q);
        bool copied = rectangle && !textureTurned(v, q) && !textureMirrored(v, q) &&
                      (!keepPlain || copiedPlain(v, q, w, h));
        RenderVertex* corners[4] = {&scratchVertices_[static_cast<std::size_t>(q[0])],
                                    &scratchVertices_[static_cast<std::size_t>(q[1])],
                                    &scratchVertices_[static_cast<std::size_t>(q[2])],
                                    &scratchVertices_[static_cast<std::size_t>(q[5])]};
        if (inexact) {
            onTexelEdges(corners, &RenderVertex::u, w);
            onTexelEdges(corners, &RenderVertex::v, h);
        }
        if (copied) {
            for (RenderVertex* c : corners) {
                c->x = pixelEdge(c->x);
                c->y = pixelEdge(c->y);
            }
            clipAxis(corners, &RenderVertex::x, &RenderVertex::u, visible.x0, visible.x1);
            clipAxis(corners, &RenderVertex::y, &RenderVertex::v, visible.y0, visible.y1);
            continue;
        }
        if (rectangle && !textureTurned(v, q) && reachesOutside(v, q, visible)) {
            clipAxis(corners, &RenderVertex::x, &RenderVertex::u, visible.x0, visible.x1);
            clipAxis(corners, &RenderVertex::y, &RenderVertex::v, visible.y0, visible.y1);
        }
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
    clipOn_ = enabled;
    clipX_ = x;
    clipY_ = y;
    clipW_ = width;
    clipH_ = height;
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
        return SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels, surface_->pitch,
                                 kRgbaFormat, rgba.data(), width * 4) == 0;
    }
    return SDL_RenderReadPixels(renderer_, nullptr, kRgbaFormat, rgba.data(), width * 4) == 0;
}

bool encodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& png, std::string& error)
{
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < rowBytes * static_cast<std::size_t>(height)) {
        error = "no picture of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Asked first for the size, then written into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), static_cast<png_int_32>(rowBytes), nullptr)) {
        error = image.message;
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), static_cast<png_int_32>(rowBytes), nullptr)) {
        error = image.message;
        png.clear();
        return false;
    }
    png.resize(size);
    return true;
}

bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    std::vector<uint8_t> png;
    std::string error;
    if (!encodePng(rgba, width, height, png, error)) {
        log("screenshot: cannot encode \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) log("screenshot: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
    return ok;
}

} // namespace engine
