#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace engine {

// One vertex as the backends receive it: position in output pixels (origin
// top-left), colour, texture coordinates normalised to 0..1.
struct RenderVertex {
    float x, y;
    Color4B color;
    float u, v;
};

/// The two blend modes the game draws with (others map to the nearest one).
enum class BlendMode { Alpha, Additive, None };

/// Opaque texture handle owned by a backend.
using BackendTexture = void*;

// The small contract under the renderer. A backend owns textures and draws
// indexed triangle lists; the renderer above it does the batching, so every
// drawGeometry call is one draw call. Tests plug in a recording backend.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Uploads straight (non-premultiplied) RGBA pixels, rows top to bottom.
    virtual BackendTexture createTexture(int width, int height, const uint8_t* rgba) = 0;
    /// Uploads pixels whose alpha is 255 throughout; a backend may keep them without an alpha channel.
    virtual BackendTexture createOpaqueTexture(int width, int height, const uint8_t* rgba)
    {
        return createTexture(width, height, rgba);
    }
    /// The same as createTexture() for `width` x `height` pixels in `rgba`, which
    /// the backend may take over to keep its texels in: decoding a large picture
    /// then never holds its pixels twice.
    virtual BackendTexture adoptTexture(int width, int height, PixelBytes&& rgba)
    {
        return createTexture(width, height, rgba.data());
    }
    virtual void destroyTexture(BackendTexture texture) = 0;
    /// Starts a frame cleared to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    /// Draws `indexCount` indices into `vertices` with one texture (may be null) and blend mode.
    virtual void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    /// Ends the frame and shows it where that applies.
    virtual void endFrame() = 0;
    /// Output size in pixels.
    virtual void outputSize(int& width, int& height) const = 0;
    /// Limits drawing to a rectangle of output pixels (origin top-left); `enabled` false lifts the limit.
    virtual void setClipRect(bool enabled, int x, int y, int width, int height) {}
    /// Filters textures when they are drawn stretched; off, every texel lands on whole pixels (1:1 output).
    virtual void setSmoothScaling(bool smooth) {}
    /// What draws the pixels, for statistics ("software, framebuffer to the display", "opengl", ...).
    virtual std::string description() const { return "none"; }
    /// Reads the last finished frame as RGBA rows top to bottom; false if the backend keeps no pixels.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) { return false; }
};

} // namespace engine
