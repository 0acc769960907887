/*
 * Turns four-byte pixels into backend textures, each wrapped in an autoreleased Texture2D. A moved
 * image with some transparency hands its pixel buffer to the backend, while other input goes
 * through createWithPixels. Both routes end in wrap, and the destructor gives the handle back to
 * the backend stored there.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
bool allOpaque(const uint8_t* rgba, std::size_t pixels)
{
    // Alpha is the fourth byte of a pixel, so pixel 1 is tested at byte 7.
    for (std::size_t i = 0; i < pixels; ++i)
        if (rgba[4 * i + 3] != 255) return false;
    return true;
}
} // namespace

Texture2D* Texture2D::createWithImage(const Image& image, Renderer* renderer)
{
    return createWithPixels(image.width, image.height, image.pixels.data(), renderer);
}

Texture2D* Texture2D::createWithImage(Image&& image, Renderer* renderer)
{
    if (!renderer) renderer = Renderer::current();
    // A negative side counts as 0, so the cast cannot make it huge; createWithPixels then logs the
    // image and returns null.
    const std::size_t count = static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0));
    // Opaque pictures are packed to three bytes a texel, which is a copy anyway.
    if (count == 0 || image.pixels.size() < 4 * count || allOpaque(image.pixels.data(), count))
        return createWithImage(static_cast<const Image&>(image), renderer);
    BackendTexture handle = renderer->backend()->adoptTexture(image.width, image.height, std::move(image.pixels));
    // Read before the reset below, which empties the caller's image even when the backend returned
    // no handle.
    const int width = image.width, height = image.height;
    image = Image{};
    return handle ? wrap(handle, width, height, false, renderer) : nullptr;
}

Texture2D* Texture2D::wrap(BackendTexture handle, int width, int height, bool opaque, Renderer* renderer)
{
    auto* t = new Texture2D();
    t->opaque_ = opaque;
    t->width_ = width;
    t->height_ = height;
    t->handle_ = handle;
    t->backend_ = renderer->backend();
    // The caller must retain the texture to keep it.
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithPixels(int width, int height, const uint8_t* rgba, Renderer* renderer)
{
    if (!renderer) renderer = Renderer::current();
    if (width <= 0 || height <= 0) {
        log("Texture2D: empty image");
        return nullptr;
    }
    // Null pixels count as not opaque and go to createTexture.
    bool opaque = rgba && allOpaque(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    RenderBackend* backend = renderer->backend();
    BackendTexture handle = opaque ? backend->createOpaqueTexture(width, height, rgba)
                                   : backend->createTexture(width, height, rgba);
    return handle ? wrap(handle, width, height, opaque, renderer) : nullptr;
}

Texture2D::~Texture2D()
{
    if (backend_ && handle_) backend_->destroyTexture(handle_);
}

} // namespace engine
