#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DesignFit.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Texture2D;

/// A textured quad in design points: corners bottom-left, bottom-right,
/// top-left, top-right, each with colour and texture coordinates (0..1).
struct QuadVertex {
    Vec2 pos;
    Color4B color;
    float u, v;
};
struct Quad {
    QuadVertex bl, br, tl, tr;
};

/// Per-frame counters.
struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
};

// Collects the quads of one frame in drawing order and hands each run of
// quads that share a texture and a blend mode to the backend in one call.
// Positions arrive in design points (origin bottom-left) and leave in output
// pixels (origin top-left), placed by the design screen's fit on the output
// (DesignFit: as large as fits whole, centred, the bars left in the clear
// colour); nothing is drawn on the bars.
class Renderer {
public:
    explicit Renderer(RenderBackend* backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend* backend() const { return backend_; }
    /// The design size the scene is laid out in (480 x 800 for the game).
    void setDesignSize(Size size);
    Size designSize() const { return design_; }
    /// Where the design screen sits on the output now.
    const DesignFit& fit() const { return fit_; }

    void beginFrame(Color4B clear = Color4B(0, 0, 0, 255));
    /// Appends one quad; a new texture or blend mode starts a new run. A run
    /// of an opaque texture, alpha-blended and all at full opacity, is drawn as a plain copy.
    void addQuad(const Texture2D* texture, BlendFunc blend, const Quad& quad);
    /// Appends a quad given in node space whose corners form an upright
    /// rectangle there (a sprite's): they go through `toWorld`, all in `color`.
    void addQuad(const Texture2D* texture, BlendFunc blend, const Quad& local, const AffineTransform& toWorld,
                 Color4B color);
    /// Appends a solid quad (lines, colour layers) drawn with the white texture.
    void addSolidQuad(BlendFunc blend, const Quad& quad);
    /// Sends the pending run to the backend.
    void flush();
    /// Flushes and finishes the frame; with `capture` the pixels are read first.
    void endFrame(std::vector<uint8_t>* capture = nullptr, int* width = nullptr, int* height = nullptr);

    /// Draws only inside `designRect` (intersected with the current limit) until the matching popClip.
    void pushClip(const Rect& designRect);
    void popClip();

    /// Multiplies every vertex alpha until reset (transitions fade whole scenes).
    void setGlobalAlpha(float alpha) { globalAlpha_ = alpha; }
    float globalAlpha() const { return globalAlpha_; }

    const RenderStats& lastFrameStats() const { return last_; }
    const RenderStats& currentStats() const { return current_; }

    /// The renderer textures are created on (the director's, or a null one).
    static Renderer* current();
    static void setCurrent(Renderer* renderer);

    /// Maps a blend pair to a backend mode; unusual pairs are logged once.
    static BlendMode modeFor(BlendFunc blend);
    /// The shared 1x1 white texture for solid drawing.
    const Texture2D* whiteTexture();

private:
    /// One corner in output pixels, with the global alpha applied.
    void writeVertex(RenderVertex& out, const QuadVertex& v) const;
    /// Room for one more quad in the current run (flushing first if it must change);
    /// `opaqueColour` when every corner is at full opacity.
    RenderVertex* appendQuad(const Texture2D* texture, BlendFunc blend, bool opaqueColour);

    RenderBackend* backend_;
    Size design_{480, 800};
    float toPixel_ = 1;
    DesignFit fit_;
    int outWidth_ = 480, outHeight_ = 800;
    bool letterboxed_ = false; // the fit leaves bars: drawing is always kept inside the design screen
    std::vector<RenderVertex> vertices_; // storage for the run; the first vertexCount_ are in use
    std::size_t vertexCount_ = 0;
    BlendFunc lastBlend_ = BlendFunc::alphaNonPremultiplied(); // runs share a blend: map it once
    BlendMode lastMode_ = BlendMode::Alpha;
    std::vector<int> indices_;
    const Texture2D* runTexture_ = nullptr;
    BlendMode runMode_ = BlendMode::Alpha;
    bool runOpaque_ = false; // the run's texture is opaque and every quad at full opacity
    int runQuads_ = 0;
    float globalAlpha_ = 1;
    RenderStats current_, last_;
    Texture2D* white_ = nullptr;
    std::vector<Rect> clips_; // design-space limits, innermost last
    void applyClip();
};

} // namespace engine
