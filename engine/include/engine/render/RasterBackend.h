#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

namespace raster {
struct Frame;
}
class FrameTarget;

// Our own software rasteriser: draws the renderer's quads on the CPU into a
// 32-bit framebuffer, either its own (offscreen, for headless runs and
// screenshots) or a window's, which goes to the display as it is (no GPU, no
// SDL renderer in between): on X11 through memory shared with the server on a
// connection of our own that waits for no answer, elsewhere through SDL's
// window-surface update. Both draw the very same pixels.
//
// Pixels are filled as a GPU fills them (centres inside, left and top edges
// in), sampled nearest at the pixel centre, never reaching outside the quad's
// own texels. Textures are kept premultiplied in the framebuffer's layout.
// Drawing allocates nothing: a frame costs only the pixels it touches.
class RasterBackend : public RenderBackend {
public:
    /// Draws into a framebuffer of `width` x `height` pixels of its own; null (with a log line) if too large.
    static RasterBackend* createOffscreen(int width, int height);
    /// Draws into `window`'s framebuffer and shows it there at each frame's end;
    /// `why` (may be empty) is added to the description. Null with a log line on failure.
    static RasterBackend* createForWindow(SDL_Window* window, const std::string& why = "");
    ~RasterBackend() override;
    RasterBackend(const RasterBackend&) = delete;
    RasterBackend& operator=(const RasterBackend&) = delete;

    BackendTexture createTexture(int width, int height, const uint8_t* rgba) override;
    BackendTexture adoptTexture(int width, int height, PixelBytes&& rgba) override;
    /// Keeps the picture in three bytes a texel, read back as the same opaque texels.
    BackendTexture createOpaqueTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(BackendTexture texture) override;
    void beginFrame(Color4B clear) override;
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    /// Shows the frame in the window (offscreen: nothing to do).
    void endFrame() override;
    void outputSize(int& width, int& height) const override;
    void setClipRect(bool enabled, int x, int y, int width, int height) override;
    /// Ignored: every texture is sampled nearest, stretched or not.
    void setSmoothScaling(bool) override {}
    std::string description() const override { return description_; }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    RasterBackend();
    /// Points the target at the memory the window's frame target gives for the next frame (a new one after
    /// a resize), falling back from X11's to SDL's window surface; false if there is none.
    bool attachWindow();
    /// The window's frame target: on X11 a presenter of our own (a log line says why not when its setup
    /// fails), otherwise SDL's window surface.
    void chooseTarget();
    /// The clip rectangle inside the current frame.
    void applyClip();
    /// Fills the frame with the clear colour asked for at its start.
    void clearNow();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<FrameTarget> windowTarget_; // where a window's frames are drawn and shown
    bool surfaceLeft_ = false; // the target is X11's: SDL's window surface is left to fall back on
    std::unique_ptr<raster::Frame> frame_;
    bool clearPending_ = false;
    // A picture was made or dropped this frame: the frame loads anyway, so the presenter's round trip goes there.
    bool picturesChanged_ = false;
    uint32_t clearColour_ = 0;
    bool clipped_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    std::string description_;
};

} // namespace engine
