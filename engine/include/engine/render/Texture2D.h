#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Renderer;
struct Image;

// Pixels uploaded to the renderer's backend. One texture pixel is one design
// point. Counted: sprites and frames that show it keep it alive. The texture
// keeps no copy of the pixels: the caller may free them once it is made.
class Texture2D : public Ref {
public:
    /// Uploads an image; null (with a log line) when the backend refuses it.
    static Texture2D* createWithImage(const Image& image, Renderer* renderer = nullptr);
    /// The same, the texture taking the image's memory over where the backend can (`image` is left empty).
    static Texture2D* createWithImage(Image&& image, Renderer* renderer = nullptr);
    static Texture2D* createWithPixels(int width, int height, const uint8_t* rgba, Renderer* renderer = nullptr);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    BackendTexture backendHandle() const { return handle_; }
    /// True when every pixel has full alpha (JPEG pictures, backgrounds): drawn without blending.
    bool isOpaque() const { return opaque_; }
    /// The cache key it was loaded under ("" for textures made in code).
    const std::string& getKey() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

private:
    Texture2D() = default;
    static Texture2D* wrap(BackendTexture handle, int width, int height, bool opaque, Renderer* renderer);
    ~Texture2D() override;

    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    BackendTexture handle_ = nullptr;
    RenderBackend* backend_ = nullptr;
    std::string key_;
};

} // namespace engine
