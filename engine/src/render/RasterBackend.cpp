#include "engine/render/RasterBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "render/RasterGeometry.h"
#include "render/RasterPixels.h"
#include "render/WindowFramebuffer.h"
#include "render/X11Present.h"

namespace engine {

namespace {
// Larger textures or frames than this are refused: texel coordinates are
// 16.16 fixed point in 32 bits, and nothing the game loads comes near.
constexpr int kMaxSide = 16384;
// The framebuffer's layout for SDL: 32-bit 0xXXRRGGBB.
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_RGB888;

bool sizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Untextured geometry draws in its vertex colours.
const raster::Texture& whiteTexture()
{
    static const raster::Texture white{1, 1, true, true, false, {0xFFFFFFFFu}};
    return white;
}

/// True when the surface's pixels are ours as they are: 32 bits, red, green, blue from the top, the
/// top byte unused (our framebuffer leaves it undefined).
bool drawableAsIs(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
           f->Amask == 0 && s->pitch % 4 == 0;
}
// A surface that takes its bytes red first (the browser's canvas): swapping
// red and blue in one plain loop, which the compiler widens, costs a small
// part of SDL's general conversion. The unused byte is made opaque, so the
// canvas can take the surface's memory as it is. False for any other surface.
bool swapRedAndBlue(const raster::Target& t, SDL_Surface* s)
{
    if (s->format->format != SDL_PIXELFORMAT_XBGR8888 || s->w != t.width || s->h != t.height || s->pitch % 4 != 0)
        return false;
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* from = t.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch);
        for (int x = 0; x < t.width; ++x) {
            const uint32_t v = from[x];
            to[x] = 0xFF000000u | (v & 0x0000FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
    }
    return true;
}
} // namespace

RasterBackend::RasterBackend() : frame_(std::make_unique<raster::Frame>()) {}

RasterBackend::~RasterBackend() = default;

RasterBackend* RasterBackend::createOffscreen(int width, int height)
{
    if (!sizeAllowed(width, height)) {
        log("renderer: no %dx%d offscreen frame (at most %d pixels a side)", width, height, kMaxSide);
        return nullptr;
    }
    auto* backend = new RasterBackend();
    backend->frame_->own.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    raster::Target& t = backend->frame_->target;
    t.pixels = backend->frame_->own.data();
    t.pitch = t.width = width;
    t.height = height;
    backend->applyClip();
    backend->description_ = "raster, offscreen";
    return backend;
}

RasterBackend* RasterBackend::createForWindow(SDL_Window* window, const std::string& why)
{
    if (!window) return nullptr;
    presentFramebufferDirectly();
    auto* backend = new RasterBackend();
    backend->window_ = window;
    backend->attachPresenter();
    if (!backend->attachWindow()) {
        log("renderer: the window has no framebuffer to draw into: %s", SDL_GetError());
        delete backend;
        return nullptr;
    }
    backend->description_ = "raster, framebuffer " + (backend->presenter_ ? backend->presenter_->path() : framebufferPath());
    if (backend->convert_) backend->description_ += " (converted to the window's pixel format)";
    if (!why.empty()) backend->description_ += " (" + why + ")";
    return backend;
}

void RasterBackend::attachPresenter()
{
    std::string why;
    presenter_ = X11Present::open(window_, why);
    if (!presenter_ && !why.empty()) log("renderer: frames go through SDL's window surface: %s", why.c_str());
}

bool RasterBackend::attachPresented()
{
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    uint32_t* pixels = sizeAllowed(w, h) ? presenter_->frameToDraw(w, h) : nullptr;
    if (!pixels) return false;
    raster::Target& t = frame_->target;
    t.pixels = pixels;
    t.pitch = t.width = w;
    t.height = h;
    applyClip();
    return true;
}

bool RasterBackend::attachWindow()
{
    if (presenter_) {
        if (attachPresented()) return true;
        log("renderer: frames go through SDL's window surface from now on");
        presenter_.reset();
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    raster::Target& t = frame_->target;
    if (!s || !sizeAllowed(s->w, s->h)) {
        surface_ = nullptr;
        t.pixels = nullptr;
        t.width = t.height = 0;
        applyClip();
        return false;
    }
    const bool same = s == surface_ && s->w == t.width && s->h == t.height &&
                      (convert_ || s->pixels == static_cast<void*>(t.pixels));
    if (same) return true;
    // A new framebuffer (the first, or the window was resized): SDL has made it, we point at it.
    surface_ = s;
    convert_ = !drawableAsIs(s);
    if (convert_) {
        frame_->own.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0u);
        t.pixels = frame_->own.data();
        t.pitch = s->w;
    } else {
        raster::PixelStore().swap(frame_->own);
        t.pixels = static_cast<uint32_t*>(s->pixels);
        t.pitch = s->pitch / 4;
    }
    t.width = s->w;
    t.height = s->h;
    applyClip();
    return true;
}

BackendTexture RasterBackend::createTexture(int width, int height, const uint8_t* rgba)
{
    if (!sizeAllowed(width, height)) {
        log("renderer: cannot create a %dx%d texture (at most %d pixels a side)", width, height, kMaxSide);
        return nullptr;
    }
    picturesChanged_ = true;
    auto* tex = new raster::Texture();
    tex->width = width;
    tex->height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    tex->texels.resize(count, 0);
    if (rgba)
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t* p = rgba + 4 * i;
            tex->texels[i] = raster::premultiply(p[0], p[1], p[2], p[3]);
        }
    const uint32_t first = tex->texels[0];
    tex->uniform = std::all_of(tex->texels.begin(), tex->texels.end(), [first](uint32_t t) { return t == first; });
    tex->opaque = std::all_of(tex->texels.begin(), tex->texels.end(), [](uint32_t t) { return t >> 24 == 255; });
    return tex;
}

BackendTexture RasterBackend::createOpaqueTexture(int width, int height, const uint8_t* rgba)
{
    if (!rgba || !sizeAllowed(width, height)) return createTexture(width, height, rgba);
    picturesChanged_ = true;
    auto* tex = new raster::Texture();
    tex->width = width;
    tex->height = height;
    tex->opaque = tex->packed = true;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    constexpr std::size_t kWord = sizeof(uint32_t);
    tex->texels.resize((count * raster::Rgb24::kStep + raster::Rgb24::kSpare + kWord - 1) / kWord, 0);
    auto* out = reinterpret_cast<uint8_t*>(tex->texels.data());
    tex->uniform = true;
    for (std::size_t i = 0; i < count; ++i, out += raster::Rgb24::kStep) {
        const uint8_t* p = rgba + 4 * i;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        if (p[0] != rgba[0] || p[1] != rgba[1] || p[2] != rgba[2]) tex->uniform = false;
    }
    return tex;
}

void RasterBackend::destroyTexture(BackendTexture texture)
{
    picturesChanged_ = true;
    delete static_cast<raster::Texture*>(texture);
}

void RasterBackend::beginFrame(Color4B clear)
{
    if (window_) attachWindow();
    // Left until the first draw: a full-screen background copied there covers it anyway.
    clearPending_ = true;
    clearColour_ = static_cast<uint32_t>(clear.r) << 16 | static_cast<uint32_t>(clear.g) << 8 | clear.b;
}

void RasterBackend::clearNow()
{
    clearPending_ = false;
    raster::Target& t = frame_->target;
    if (!t.pixels) return;
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        if (clearColour_ == 0) std::memset(row, 0, static_cast<std::size_t>(t.width) * sizeof(uint32_t));
        else std::fill_n(row, t.width, clearColour_);
    }
}

void RasterBackend::drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount)
{
    if (clearPending_) {
        const bool covered = mode == BlendMode::None &&
                             raster::coversTarget(frame_->target, vertices, vertexCount, indices, indexCount);
        if (covered) clearPending_ = false;
        else clearNow();
    }
    const raster::Texture& tex = texture ? *static_cast<const raster::Texture*>(texture) : whiteTexture();
    raster::drawTriangles(frame_->target, tex, mode, vertices, vertexCount, indices, indexCount);
}

void RasterBackend::endFrame()
{
    if (clearPending_) clearNow();
    if (presenter_ && frame_->target.pixels) {
        presenter_->show();
        if (picturesChanged_) presenter_->roundTrip();
        picturesChanged_ = false;
        return;
    }
    if (!window_ || !surface_ || !frame_->target.pixels) return;
    const raster::Target& t = frame_->target;
#ifdef __EMSCRIPTEN__
    // SDL copies a frame into the canvas pixel by pixel in JavaScript; the
    // swapped frame is already the canvas's bytes, handed over in one call.
    if (convert_ && swapRedAndBlue(t, surface_)) {
        EM_ASM({
            var canvas = Module['canvas'];
            var ctx = canvas.wingstormContext || (canvas.wingstormContext = canvas.getContext('2d'));
            ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2), 0, 0);
        }, surface_->pixels, surface_->w, surface_->h);
        return;
    }
#endif
    if (convert_ && !swapRedAndBlue(t, surface_) &&
        SDL_ConvertPixels(t.width, t.height, kFrameFormat, t.pixels, t.pitch * 4, surface_->format->format,
                          surface_->pixels, surface_->pitch) != 0) {
        log("renderer: cannot convert the frame for the window: %s", SDL_GetError());
    }
    if (SDL_UpdateWindowSurface(window_) != 0) {
        static bool reported = false;
        if (!reported) log("renderer: cannot show the frame: %s", SDL_GetError());
        reported = true;
    }
}

void RasterBackend::outputSize(int& width, int& height) const
{
    if (window_) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        return;
    }
    width = frame_->target.width;
    height = frame_->target.height;
}

void RasterBackend::setClipRect(bool enabled, int x, int y, int width, int height)
{
    clipped_ = enabled;
    clipX_ = x;
    clipY_ = y;
    clipW_ = width;
    clipH_ = height;
    applyClip();
}

void RasterBackend::applyClip()
{
    raster::Target& t = frame_->target;
    t.clipX0 = 0;
    t.clipY0 = 0;
    t.clipX1 = t.width;
    t.clipY1 = t.height;
    if (!clipped_) return;
    t.clipX0 = std::clamp(clipX_, 0, t.width);
    t.clipY0 = std::clamp(clipY_, 0, t.height);
    t.clipX1 = std::clamp(clipX_ + std::max(0, clipW_), t.clipX0, t.width);
    t.clipY1 = std::clamp(clipY_ + std::max(0, clipH_), t.clipY0, t.height);
}

bool RasterBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (clearPending_) clearNow();
    const raster::Target& t = frame_->target;
    width = t.width;
    height = t.height;
    if (!t.pixels) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t p = row[x];
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 255;
        }
    }
    return true;
}

} // namespace engine
