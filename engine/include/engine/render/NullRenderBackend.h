/*
 * Meets the backend contract with empty drawing calls, so the renderer above can batch and count
 * as usual; readPixels stays the inherited one and returns false.
 */
#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing: pure logic runs and tests. Textures are counted, not stored.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int width = 480, int height = 800) : width_(width), height_(height) {}
    // Increments before the cast, so the first handle is 1 rather than null; it is a bare number
    // and must not be dereferenced.
    BackendTexture createTexture(int, int, const uint8_t*) override { return reinterpret_cast<BackendTexture>(++nextHandle_); }
    void destroyTexture(BackendTexture) override {}
    void beginFrame(Color4B) override {}
    void drawGeometry(BackendTexture, BlendMode, const RenderVertex*, int, const int*, int) override {}
    void endFrame() override {}
    void outputSize(int& w, int& h) const override { w = width_; h = height_; }
    std::string description() const override { return "none (nothing is drawn)"; }

private:
    int width_, height_;
    // Destroying a texture does not lower this, so handles are not reused.
    uintptr_t nextHandle_ = 0;
};

} // namespace engine
