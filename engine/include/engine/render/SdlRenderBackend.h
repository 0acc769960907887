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
// the same pixels. The offscreen kind can read its frame back for screenshots.
class SdlRenderBackend : public RenderBackend {
public:
    /// A software renderer on a surface of `width` x `height` pixels; null on failure.
    static SdlRenderBackend* createOffscreen(int width, int height);
    /// A renderer for `window`; null on failure.
    static SdlRenderBackend* createForWindow(SDL_Window* window);
    ~SdlRenderBackend() override;

    BackendTexture createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(BackendTexture texture) override;
    void beginFrame(Color4B clear) override;
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    void setClipRect(bool enabled, int x, int y, int width, int height) override;
    void endFrame() override;
    void outputSize(int& width, int& height) const override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    SdlRenderBackend() = default;
    /// Rewrites a batch for SDL's software renderer into the scratch buffers
    /// where it would otherwise draw wrongly; false when it draws right as it is.
    bool adaptForSoftware(BackendTexture texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                          int indexCount);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen target, or null for a window
    bool present_ = false;
    bool software_ = false; // SDL's software renderer copies axis-aligned quads as rectangles
    std::vector<RenderVertex> scratchVertices_;
    std::vector<int> scratchIndices_;
};

/// Writes RGBA rows (top to bottom) to a PNG file; false with a log line on failure.
bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

} // namespace engine
