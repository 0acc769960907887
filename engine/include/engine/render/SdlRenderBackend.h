#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Draws through an SDL renderer: either a window's renderer or a software
// renderer on an offscreen surface, which needs no display at all and draws
// the same pixels as the software renderer in a window (both targets use the
// pixel format of a desktop framebuffer, so the same blitters run). The
// offscreen kind can read its frame back for screenshots.
class SdlRenderBackend : public RenderBackend {
public:
    /// A software renderer on a surface of `width` x `height` pixels; null on failure.
    static SdlRenderBackend* createOffscreen(int width, int height);
    /// The cheapest renderer `window` offers: SDL's software renderer writing
    /// straight into the window's framebuffer when the only OpenGL is a
    /// software rasteriser (or there is none), the accelerated one with a real
    /// GPU. SDL_RENDER_DRIVER, when set, chooses instead. Null on failure.
    static SdlRenderBackend* createForWindow(SDL_Window* window);
    /// True when OpenGL here is drawn by the CPU (llvmpipe, softpipe, swrast)
    /// or missing. Asked once and remembered. With no GPU device node (Linux)
    /// the answer is yes without asking any driver; otherwise, asked before
    /// SDL's video starts, the probe runs in a child process, so no GL driver
    /// stays loaded here.
    static bool openGlIsSoftware();
    ~SdlRenderBackend() override;

    BackendTexture createTexture(int width, int height, const uint8_t* rgba) override;
    BackendTexture createOpaqueTexture(int width, int height, const uint8_t* rgba) override;
    /// Smooth only where a GPU filters: SDL's software renderer filters a
    /// stretched copy through temporary surfaces, at several times the cost.
    void setSmoothScaling(bool smooth) override { smooth_ = smooth && !software_; }
    std::string description() const override { return description_; }
    void destroyTexture(BackendTexture texture) override;
    void beginFrame(Color4B clear) override;
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    void setClipRect(bool enabled, int x, int y, int width, int height) override;
    void endFrame() override;
    void outputSize(int& width, int& height) const override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    /// True when SDL's software renderer draws (offscreen, or chosen for a window).
    bool isSoftware() const { return software_; }
    /// The vertices and indices this backend hands SDL for one draw call, after
    /// its corrections for the software renderer (benchmarks draw exactly these).
    void geometryForSdl(BackendTexture texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                        int indexCount, std::vector<RenderVertex>& outVertices, std::vector<int>& outIndices);

private:
    SdlRenderBackend() = default;
    /// Wraps an SDL renderer; `window` false for an offscreen surface.
    static SdlRenderBackend* adopt(SDL_Renderer* renderer, bool window, const std::string& why);
    /// A texture in `format`, filled from RGBA rows; null with a log line on failure.
    BackendTexture upload(int width, int height, const uint8_t* rgba, uint32_t format);
    /// Rewrites a batch for SDL's software renderer into the scratch buffers
    /// where it would otherwise draw wrongly; false when it draws right as it is.
    bool adaptForSoftware(BackendTexture texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                          int indexCount);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen target, or null for a window
    bool present_ = false;
    bool software_ = false; // SDL's software renderer copies axis-aligned quads as rectangles
    bool smooth_ = false;   // linear filtering, for output stretched away from the design size
    uint32_t alphaFormat_ = 0, opaqueFormat_ = 0;
    std::string description_;
    bool clipOn_ = false; // the clip rectangle set, which copies are cut to as well
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    std::vector<RenderVertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

/// Encodes RGBA rows (top to bottom) as a PNG file's bytes; false, with the
/// reason, when the picture cannot be encoded.
bool encodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& png, std::string& error);
/// Writes RGBA rows (top to bottom) to a PNG file; false with a log line on failure.
bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

} // namespace engine
