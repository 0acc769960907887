#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace testing_support {

// A render backend that keeps every draw call of the last frame, so tests can
// check how many calls a scene costs, where the batches split and in which
// order things were drawn. Textures are numbered handles with their size.
class RecordingBackend : public engine::RenderBackend {
public:
    struct DrawCall {
        engine::BackendTexture texture;
        engine::BlendMode mode;
        int vertexCount;
        int indexCount;
        std::vector<engine::RenderVertex> vertices; // the vertices the indices use
        std::vector<int> indices;
        int quadCount() const { return indexCount / 6; }
        /// Vertex `corner` (0 bl, 1 br, 2 tl, 3 tr) of quad `quad`.
        const engine::RenderVertex& corner(int quad, int corner) const { return vertices[4 * quad + corner]; }
    };

    explicit RecordingBackend(int width = 480, int height = 800) : width_(width), height_(height) {}

    engine::BackendTexture createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(engine::BackendTexture texture) override;
    void beginFrame(engine::Color4B clear) override;
    void drawGeometry(engine::BackendTexture texture, engine::BlendMode mode, const engine::RenderVertex* vertices,
                      int vertexCount, const int* indices, int indexCount) override;
    void endFrame() override { ++framesEnded_; }
    void outputSize(int& width, int& height) const override;
    void setClipRect(bool enabled, int x, int y, int width, int height) override { clip_ = {enabled, x, y, width, height}; }

    /// The drawing limit in force now.
    struct Clip {
        bool enabled;
        int x, y, width, height;
    };
    const Clip& clip() const { return clip_; }

    /// Changes the output size (a resized window).
    void resize(int width, int height) { width_ = width; height_ = height; }
    /// Draw calls since the last beginFrame.
    const std::vector<DrawCall>& calls() const { return calls_; }
    /// All quads of the frame in drawing order, flattened: centre of each quad in pixels.
    std::vector<engine::RenderVertex> quadCentres() const;
    int texturesAlive() const { return created_ - destroyed_; }
    int texturesCreated() const { return created_; }
    int framesEnded() const { return framesEnded_; }
    /// Size of a texture this backend made (0 x 0 for an unknown handle).
    void textureSize(engine::BackendTexture texture, int& width, int& height) const;

private:
    struct TextureInfo {
        int width, height;
        bool alive;
    };
    int width_, height_;
    Clip clip_{false, 0, 0, 0, 0};
    std::vector<DrawCall> calls_;
    std::vector<TextureInfo> textures_; // handle n is textures_[n - 1]
    int created_ = 0, destroyed_ = 0, framesEnded_ = 0;
};

} // namespace testing_support
