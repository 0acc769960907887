#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// A frame's memory: `width` x `height` pixels of 0x00RRGGBB, `pitch` pixels a row (none when `pixels` is null).
struct FrameMemory {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Where the rasteriser's frames go in a window: the target hands out the
// memory a frame is drawn into and shows it once drawn. The X11 window with
// memory shared with the server, and SDL's window surface, are such targets.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    /// Memory for the next frame, the window's size now; no pixels if it has none (or larger than `maxSide` a side).
    virtual FrameMemory frameToDraw(int maxSide) = 0;
    /// Shows the frame drawn into the memory given last; `picturesChanged` marks a frame that loads anyway.
    virtual void show(bool picturesChanged) = 0;
    /// How the frames reach the display, for the renderer's description.
    virtual std::string description() const = 0;
};

} // namespace engine
