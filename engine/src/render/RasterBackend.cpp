/*
 * Draws frames on the CPU into 32-bit pixels, held either in an array of its own (offscreen) or in
 * memory lent by a window target. Textures are converted once, when created, into the layouts the
 * span code reads. A frame starts in beginFrame, which fetches the window's memory again and only
 * notes the clear colour; the first draw, endFrame or readPixels then settles that clear.
 * drawGeometry hands the triangles to raster::drawTriangles, and endFrame shows the result. Null
 * target pixels mean there is nothing to draw into.
 */
#include "engine/render/RasterBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "platform/FrameTarget.h"
#include "platform/WindowFramebuffer.h"
#include "platform/WindowSurface.h"
#include "platform/X11Present.h"
#include "render/RasterGeometry.h"
#include "render/RasterPixels.h"

namespace engine {

namespace {
// Larger textures or frames than this are refused: texel coordinates are
// 16.16 fixed point in 32 bits, and nothing the game loads comes near.
constexpr int kMaxSide = 16384;

// 16384 texels in 16.16 are 2^30, which fits an int32_t, and 16384 x 16384 x 4 bytes are 2^30 too.
// Callers check this before they cast to size_t and multiply, so negative sides never get that
// far.
bool sizeAllowed(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

// Untextured geometry draws in its vertex colours.
const raster::Texture& whiteTexture()
{
    // Being uniform, it is drawn as a plain fill, so the texture coordinates of untextured
    // vertices do not matter.
    static const raster::Texture white{1, 1, true, true, false, {0xFF, 0xFF, 0xFF, 0xFF}};
    return white;
}

} // namespace

RasterBackend::RasterBackend() : frame_(std::make_unique<raster::Frame>()) {}

// Defined where raster::Frame is a complete type, which unique_ptr needs to delete it.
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
    // The target points into `own`, so `own` must not be resized while the target is in use.
    t.pixels = backend->frame_->own.data();
    // The pitch counts pixels, not bytes: rows are reached by adding y * pitch to a uint32_t
    // pointer.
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
    backend->chooseTarget();
    if (!backend->attachWindow()) {
        log("renderer: the window has no framebuffer to draw into: %s", SDL_GetError());
        delete backend;
        return nullptr;
    }
    backend->description_ = "raster, framebuffer " + backend->windowTarget_->description();
    if (!why.empty()) backend->description_ += " (" + why + ")";
    return backend;
}

void RasterBackend::chooseTarget()
{
    std::string why;
    windowTarget_ = X11Present::open(window_, why);
    // True while the window surface is still in reserve; attachWindow may fall back to it once.
    surfaceLeft_ = windowTarget_ != nullptr;
    if (!windowTarget_ && !why.empty()) log("renderer: frames go through SDL's window surface: %s", why.c_str());
    if (!windowTarget_) windowTarget_ = std::make_unique<WindowSurface>(window_);
}

bool RasterBackend::attachWindow()
{
    const FrameMemory memory = windowTarget_->frameToDraw(kMaxSide);
    if (!memory.pixels && surfaceLeft_) {
        log("renderer: frames go through SDL's window surface from now on");
        windowTarget_ = std::make_unique<WindowSurface>(window_);
        surfaceLeft_ = false;
        // Recurses one level at most, since surfaceLeft_ is now false.
        return attachWindow();
    }
    raster::Target& t = frame_->target;
    t.pixels = memory.pixels;
    t.pitch = memory.pitch;
    t.width = memory.width;
    t.height = memory.height;
    // The memory may have another size than last frame, so the clip is worked out again from the
    // rectangle last asked for.
    applyClip();
    return t.pixels != nullptr;
}

BackendTexture RasterBackend::createTexture(int width, int height, const uint8_t* rgba)
{
    // A refused size goes on with an empty buffer, so that adoptTexture does the logging and
    // returns null.
    if (!sizeAllowed(width, height)) return adoptTexture(width, height, PixelBytes());
    PixelBytes pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (rgba) std::memcpy(pixels.data(), rgba, pixels.size());
    return adoptTexture(width, height, std::move(pixels));
}

BackendTexture RasterBackend::adoptTexture(int width, int height, PixelBytes&& rgba)
{
    if (!sizeAllowed(width, height)) {
        log("renderer: cannot create a %dx%d texture (at most %d pixels a side)", width, height, kMaxSide);
        return nullptr;
    }
    picturesChanged_ = true;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A short buffer is filled up with transparent texels and a long one cut, so the loop below
    // stays inside it.
    rgba.resize(count * 4, 0);
    // Each texel is premultiplied where it lies: four bytes in, one word of four bytes out.
    for (uint8_t* p = rgba.data(); p != rgba.data() + count * 4; p += 4) {
        const uint32_t texel = raster::premultiply(p[0], p[1], p[2], p[3]);
        std::memcpy(p, &texel, sizeof texel);
    }
    auto* tex = new raster::Texture();
    tex->width = width;
    tex->height = height;
    tex->texels = std::move(rgba);
    const uint32_t* first = tex->first<raster::Argb32>();
    const uint32_t* last = first + count;
    // A uniform texture is drawn as a fill; an opaque one lets a copy skip undoing the
    // premultiplication.
    tex->uniform = std::all_of(first, last, [first](uint32_t t) { return t == *first; });
    tex->opaque = std::all_of(first, last, [](uint32_t t) { return t >> 24 == 255; });
    return tex;
}

BackendTexture RasterBackend::createOpaqueTexture(int width, int height, const uint8_t* rgba)
{
    // Without pixels to pack, createTexture takes over: null data gives a transparent four-byte
    // texture, a bad size gives null.
    if (!rgba || !sizeAllowed(width, height)) return createTexture(width, height, rgba);
    picturesChanged_ = true;
    auto* tex = new raster::Texture();
    tex->width = width;
    tex->height = height;
    tex->opaque = tex->packed = true;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    constexpr std::size_t kWord = sizeof(uint32_t);
    // Rounded up to whole 32-bit words, spare bytes included: 13 bytes become 16, and 16 stay 16.
    tex->texels.resize((count * raster::Rgb24::kStep + raster::Rgb24::kSpare + kWord - 1) / kWord * kWord, 0);
    uint8_t* out = tex->texels.data();
    tex->uniform = true;
    for (std::size_t i = 0; i < count; ++i, out += raster::Rgb24::kStep) {
        const uint8_t* p = rgba + 4 * i;
        // Blue goes first, the order of the low three bytes of a 0xAARRGGBB word in little-endian
        // memory. The source alpha is dropped.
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
    // Red 255, green 128, blue 0 become 0x00FF8000; the clear's alpha is not kept.
    clearColour_ = static_cast<uint32_t>(clear.r) << 16 | static_cast<uint32_t>(clear.g) << 8 | clear.b;
}

void RasterBackend::clearNow()
{
    clearPending_ = false;
    raster::Target& t = frame_->target;
    if (!t.pixels) return;
    for (int y = 0; y < t.height; ++y) {
        uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
        // memset repeats a single byte, so it serves only for black; other colours are filled word
        // by word.
        if (clearColour_ == 0) std::memset(row, 0, static_cast<std::size_t>(t.width) * sizeof(uint32_t));
        else std::fill_n(row, t.width, clearColour_);
    }
}

void RasterBackend::drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices,
                                 int vertexCount, const int* indices, int indexCount)
{
    if (clearPending_) {
        // Only a copy may stand in for the clear, since the blending modes read the pixels
        // beneath. coversTarget also says no while the clip is narrower than the frame.
        const bool covered = mode == BlendMode::None &&
                             raster::coversTarget(frame_->target, vertices, vertexCount, indices, indexCount);
        if (covered) clearPending_ = false;
        else clearNow();
    }
    // createTexture returns null for a refused size, so drawing with that handle shows the bare
    // vertex colours.
    const raster::Texture& tex = texture ? *static_cast<const raster::Texture*>(texture) : whiteTexture();
    raster::drawTriangles(frame_->target, tex, mode, vertices, vertexCount, indices, indexCount);
}

void RasterBackend::endFrame()
{
    // A frame without any draw still has to show its clear colour.
    if (clearPending_) clearNow();
    if (!windowTarget_ || !frame_->target.pixels) return;
    windowTarget_->show(picturesChanged_);
    picturesChanged_ = false;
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

// Turns the requested rectangle into half-open bounds inside the target. With a width of 100, x =
// -10 and width 50 give [0, 40).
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
    // The left bound is the lower limit here, so the span can be empty but not reversed: x = 120
    // in a width of 100 gives [100, 100).
    t.clipX1 = std::clamp(clipX_ + std::max(0, clipW_), t.clipX0, t.width);
    t.clipY1 = std::clamp(clipY_ + std::max(0, clipH_), t.clipY0, t.height);
}

bool RasterBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height)
{
    // Otherwise a read before the first draw would return what the memory held before the clear.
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
            // The top byte of a frame pixel is not a usable alpha (a clear leaves it 0), so the
            // result is made opaque.
            out[3] = 255;
        }
    }
    return true;
}

} // namespace engine
