#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Color.h"

namespace assetgen {

// A cairo image surface (premultiplied ARGB32) that owns its pixels.
class Surface {
public:
    Surface() = default;
    /// A transparent surface of w x h pixels.
    Surface(int w, int h);
    /// Takes over a cairo surface reference.
    static Surface adopt(cairo_surface_t* s);

    bool valid() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* get() const { return surface_.get(); }

    /// Pixel access; flush/markDirty bracket direct writes around cairo drawing.
    std::uint32_t* pixels();
    const std::uint32_t* pixels() const;
    int stride() const { return stride_; }
    void flush() const;
    void markDirty();

    /// Straight RGBA of one pixel (alpha 0 gives black).
    Color at(int x, int y) const;

    /// Writes a PNG (straight alpha); false when the file cannot be written.
    bool savePng(const std::string& path) const;
    /// Writes a JPEG after flattening onto `background`.
    bool saveJpeg(const std::string& path, int quality, const Color& background) const;
    /// Loads a PNG or JPEG; an invalid surface when the file cannot be read.
    static Surface load(const std::string& path);

private:
    std::shared_ptr<cairo_surface_t> surface_;
    int width_ = 0, height_ = 0, stride_ = 0;
};

// A drawing context on a surface; destroyed with the object.
class Context {
public:
    explicit Context(Surface& s);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    cairo_t* get() const { return cr_; }
    operator cairo_t*() const { return cr_; }

private:
    cairo_t* cr_;
};

/// Gaussian-like blur (three box passes) of every channel, in place.
void blur(Surface& s, double radius);
/// A surface of the same size holding `colour` where `src` is opaque,
/// blurred by `radius`, with alpha scaled by `strength` (may exceed 1).
Surface glowFrom(const Surface& src, double radius, const Color& colour, double strength);
/// Paints `src` onto `dst` with its top-left corner at (x, y).
void paintOnto(Surface& dst, const Surface& src, double x, double y, double alpha = 1.0,
               cairo_operator_t op = CAIRO_OPERATOR_OVER);
/// Scales every pixel's alpha (and premultiplied colour) by k.
void fadeAlpha(Surface& s, double k);
/// A copy scaled to w x h with good filtering.
Surface resized(const Surface& s, int w, int h);
/// The smallest rectangle holding all pixels with alpha above `threshold`.
struct PixelBox { int x = 0, y = 0, w = 0, h = 0; };
PixelBox opaqueBounds(const Surface& s, int threshold = 0);
/// The bounds of the pixels that add light when drawn additively: a premultiplied
// channel above `threshold` (alpha alone adds nothing once flattened onto black).
PixelBox litBounds(const Surface& s, int threshold = 0);
/// True when both surfaces have the same size and the very same pixels.
bool samePixels(const Surface& a, const Surface& b);

} // namespace assetgen
