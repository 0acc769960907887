#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/PageAllocator.h"
#include "platform/FrameTarget.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Shows frames through SDL's window surface, wherever SDL gives a window one.
// A surface whose layout is ours is drawn into as it is; any other is drawn
// apart and converted at the frame's end (in the browser, handed to the
// canvas as a WebGL texture, or red and blue swapped and put in a 2D canvas).
class WindowSurface : public FrameTarget {
public:
    explicit WindowSurface(SDL_Window* window);

    /// The window's current surface (a new one after a resize), or a buffer converted into it.
    FrameMemory frameToDraw(int maxSide) override;
    /// Converts the frame where needed and updates the window's surface.
    void show(bool picturesChanged) override;
    /// The framebuffer's path to the display, and whether frames are converted.
    std::string description() const override;

private:
    /// Points at `s`, a new surface: drawn into as it is, or apart when its layout is not ours.
    void adopt(SDL_Surface* s);
    /// Puts the frame drawn apart into the surface in its layout (a log line if SDL cannot).
    void convert();
#ifdef __EMSCRIPTEN__
    /// Hands the frame to the page's canvas (WebGL, else 2D); false when neither takes it.
    bool presentInPage();
    enum class PagePresent { WebGl, Canvas2d };
    PagePresent pagePresent_ = PagePresent::Canvas2d; // chosen when the window is taken
#endif

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr; // the window's framebuffer
    bool convert_ = false;           // its layout is not ours: drawn apart and converted at the frame's end
    std::vector<uint32_t, PageAllocator<uint32_t>> apart_; // the frame drawn apart, when converted
    FrameMemory frame_;
};

} // namespace engine
