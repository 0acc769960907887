#include "platform/WindowSurface.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/Log.h"
#include "platform/WindowFramebuffer.h"

namespace engine {

namespace {
// The frame's layout for SDL: 32-bit 0xXXRRGGBB.
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_RGB888;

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
bool swapRedAndBlue(const FrameMemory& t, SDL_Surface* s)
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

WindowSurface::WindowSurface(SDL_Window* window) : window_(window) {}

FrameMemory WindowSurface::frameToDraw(int maxSide)
{
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0 || s->w > maxSide || s->h > maxSide) {
        surface_ = nullptr;
        frame_ = FrameMemory();
        return frame_;
    }
    const bool same = s == surface_ && s->w == frame_.width && s->h == frame_.height &&
                      (convert_ || s->pixels == static_cast<void*>(frame_.pixels));
    if (!same) adopt(s);
    return frame_;
}

void WindowSurface::adopt(SDL_Surface* s)
{
    // A new framebuffer (the first, or the window was resized): SDL has made it, we point at it.
    surface_ = s;
    convert_ = !drawableAsIs(s);
    if (convert_) {
        apart_.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0u);
        frame_.pixels = apart_.data();
        frame_.pitch = s->w;
    } else {
        decltype(apart_)().swap(apart_);
        frame_.pixels = static_cast<uint32_t*>(s->pixels);
        frame_.pitch = s->pitch / 4;
    }
    frame_.width = s->w;
    frame_.height = s->h;
}

void WindowSurface::show(bool)
{
    if (!surface_ || !frame_.pixels) return;
#ifdef __EMSCRIPTEN__
    // SDL copies a frame into the canvas pixel by pixel in JavaScript; the
    // swapped frame is already the canvas's bytes, handed over in one call.
    if (convert_ && swapRedAndBlue(frame_, surface_)) {
        EM_ASM({
            var canvas = Module['canvas'];
            var ctx = canvas.wingstormContext || (canvas.wingstormContext = canvas.getContext('2d'));
            ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2), 0, 0);
        }, surface_->pixels, surface_->w, surface_->h);
        return;
    }
#endif
    if (convert_) convert();
    if (SDL_UpdateWindowSurface(window_) != 0) {
        static bool reported = false;
        if (!reported) log("renderer: cannot show the frame: %s", SDL_GetError());
        reported = true;
    }
}

void WindowSurface::convert()
{
    if (swapRedAndBlue(frame_, surface_)) return;
    if (SDL_ConvertPixels(frame_.width, frame_.height, kFrameFormat, frame_.pixels, frame_.pitch * 4,
                          surface_->format->format, surface_->pixels, surface_->pitch) != 0)
        log("renderer: cannot convert the frame for the window: %s", SDL_GetError());
}

std::string WindowSurface::description() const
{
    return framebufferPath() + (convert_ ? " (converted to the window's pixel format)" : "");
}

} // namespace engine
