/*
 * Holds premultiplied 32-bit images for cairo to draw on, moves them to and from image files, and
 * works on their pixels directly for blurs, fades, bounds and comparisons. Drawing goes through a
 * Context. Code that touches the pixel words itself calls flush first, so that cairo's pending
 * drawing is in memory, and markDirty after writing, so that cairo does not rely on what it
 * cached. PNG files hold straight alpha, so load multiplies colour by alpha and cairo's PNG writer
 * divides it out again. A copied Surface shares its pixels with the one it was copied from.
 */
#include "core/Surface.h"

#include "core/PngSqueeze.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace assetgen {

namespace {
void destroySurface(cairo_surface_t* s) { cairo_surface_destroy(s); }

// One horizontal or vertical box pass over premultiplied pixels.
void boxPass(std::vector<float>& ch, int w, int h, int r, bool horizontal)
{
    if (r <= 0) return;
    // Results wait in a separate line because the running sum still needs the original value at i
    // - r after that position has been averaged.
    std::vector<float> line(static_cast<size_t>(std::max(w, h)));
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            i = std::clamp(i, 0, n - 1);
            return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
        };
        // Outside the surface counts as transparent, so glows fade at the edges.
        auto val = [&](int i) { return (i < 0 || i >= n) ? 0.0f : ch[idx(i)]; };
        // The sum starts with the 2r + 1 samples around pixel 0 and then slides, gaining one and
        // dropping one per step, so a wide blur costs little more than a narrow one. With r = 1, a
        // line of 0 90 0 has the sum 90 at each position and becomes 30 30 30.
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += val(i);
        for (int i = 0; i < n; ++i) {
            line[static_cast<size_t>(i)] = sum * inv;
            sum += val(i + r + 1) - val(i - r);
        }
        for (int i = 0; i < n; ++i) ch[idx(i)] = line[static_cast<size_t>(i)];
    }
}
} // namespace

// Sizes below 1 become 1, so width() and height() can be larger than what was asked for.
Surface::Surface(int w, int h)
{
    *this = adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)));
}

// The caller gives up its reference even on failure: cairo reports a failed creation as a surface
// in an error state, which is released here, and the result is then invalid. Size and stride are
// read back from cairo, which chooses the row length itself.
Surface Surface::adopt(cairo_surface_t* s)
{
    Surface out;
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        if (s) cairo_surface_destroy(s);
        return out;
    }
    out.surface_ = std::shared_ptr<cairo_surface_t>(s, destroySurface);
    out.width_ = cairo_image_surface_get_width(s);
    out.height_ = cairo_image_surface_get_height(s);
    out.stride_ = cairo_image_surface_get_stride(s);
    return out;
}

std::uint32_t* Surface::pixels()
{
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

const std::uint32_t* Surface::pixels() const
{
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

void Surface::flush() const { cairo_surface_flush(surface_.get()); }
void Surface::markDirty() { cairo_surface_mark_dirty(surface_.get()); }

// Divides the stored colour by alpha to undo the premultiplying: the pixel 0x80400000 holds alpha
// 128 and red 64, so red comes back as 0.5. Outside the image the answer is transparent black.
Color Surface::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0, 0, 0, 0);
    flush();
    std::uint32_t p = pixels()[static_cast<size_t>(y) * (stride_ / 4) + x];
    double a = ((p >> 24) & 0xff) / 255.0;
    if (a <= 0) return Color(0, 0, 0, 0);
    return Color(((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a);
}

namespace {
// Cairo hands over the PNG in pieces, in order; each is added to the vector that savePng passed as
// the closure.
cairo_status_t appendPng(void* out, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(out);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

// Cairo decides the pixels (straight alpha, as it rounds them); the file is
// the smallest encoding of exactly those pixels, as the page downloads them.
bool Surface::savePng(const std::string& path) const
{
    flush();
    std::vector<unsigned char> png;
    if (cairo_surface_write_to_png_stream(surface_.get(), appendPng, &png) != CAIRO_STATUS_SUCCESS) return false;
    png = smallestPng(png);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may only reach the disk here.
    return std::fclose(f) == 0 && ok;
}

bool Surface::saveJpeg(const std::string& path, int quality, const Color& background) const
{
    Surface flat(width_, height_);
    {
        // JPEG has no alpha, so the image is laid over a solid background; the background's own
        // alpha is not used. The block ends the context before the pixels are read.
        Context cr(flat);
        cairo_set_source_rgb(cr, background.r, background.g, background.b);
        cairo_paint(cr);
        cairo_set_source_surface(cr, surface_.get(), 0, 0);
        cairo_paint(cr);
    }
    flat.flush();
    // The SDL surface borrows flat's pixels without copying them, so flat has to outlive it. Both
    // formats keep alpha in the top byte of a native 32-bit word, so nothing needs converting.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flat.pixels(), width_, height_, 32, flat.stride(),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Surface Surface::load(const std::string& path)
{
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!conv) return {};
    Surface out(conv->w, conv->h);
    out.flush();
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                                 static_cast<size_t>(y) * conv->pitch);
        std::uint32_t* dst = out.pixels() + static_cast<size_t>(y) * (out.stride() / 4);
        for (int x = 0; x < conv->w; ++x) {
            std::uint32_t p = src[x];
            std::uint32_t a = p >> 24;
            // Premultiplies with rounding to nearest: colour 100 at alpha 128 gives (12800 + 127)
            // / 255 = 50. The result cannot exceed alpha, as cairo's format requires.
            auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            dst[x] = (a << 24) | (pm((p >> 16) & 0xff) << 16) | (pm((p >> 8) & 0xff) << 8) | pm(p & 0xff);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    out.markDirty();
    return out;
}

Context::Context(Surface& s) : cr_(cairo_create(s.get())) {}
Context::~Context() { cairo_destroy(cr_); }

void blur(Surface& s, double radius)
{
    if (radius < 0.5) return;
    const int w = s.width(), h = s.height();
    s.flush();
    std::uint32_t* px = s.pixels();
    const int stride = s.stride() / 4;
    // One float plane per byte of the pixel: blue, green, red, then alpha. Floats keep the
    // fractions through all the passes, so rounding happens once, at the end.
    std::vector<float> ch[4];
    for (auto& c : ch) c.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = px[static_cast<size_t>(y) * stride + x];
            for (int k = 0; k < 4; ++k) ch[k][static_cast<size_t>(y) * w + x] = static_cast<float>((p >> (8 * k)) & 0xff);
        }
    // Three box passes of this width approximate a gaussian of the given radius.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.58)));
    for (auto& c : ch)
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(c, w, h, r, true);
            boxPass(c, w, h, r, false);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            std::uint32_t a = static_cast<std::uint32_t>(std::clamp(std::lround(ch[3][i]), 0L, 255L));
            std::uint32_t out = a << 24;
            for (int k = 0; k < 3; ++k) {
                // Each channel is rounded by itself, so colour is capped at the rounded alpha to
                // stay valid premultiplied data. That is why alpha is worked out first.
                long v = std::clamp(std::lround(ch[k][i]), 0L, static_cast<long>(a));
                out |= static_cast<std::uint32_t>(v) << (8 * k);
            }
            px[static_cast<size_t>(y) * stride + x] = out;
        }
    s.markDirty();
}

// Only the alpha of src shapes the glow; its colours and the alpha of colour play no part. The
// result is no larger than src, so src needs an empty margin at least as wide as the glow, or the
// glow is cut off at the edge.
Surface glowFrom(const Surface& src, double radius, const Color& colour, double strength)
{
    Surface g(src.width(), src.height());
    {
        Context cr(g);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 1.0);
        cairo_mask_surface(cr, src.get(), 0, 0);
    }
    blur(g, radius);
    if (strength != 1.0) fadeAlpha(g, strength);
    return g;
}

void paintOnto(Surface& dst, const Surface& src, double x, double y, double alpha, cairo_operator_t op)
{
    Context cr(dst);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, src.get(), x, y);
    if (alpha >= 1.0) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
}

void fadeAlpha(Surface& s, double k)
{
    s.flush();
    std::uint32_t* px = s.pixels();
    const int stride = s.stride() / 4;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t& p = px[static_cast<size_t>(y) * stride + x];
            // With k = 2, alpha 200 and a channel of 100, alpha would be 400, so scale is 255 /
            // 400 = 0.6375. The channel becomes 127.5 before rounding, still half of the capped
            // alpha of 255.
            double a = ((p >> 24) & 0xff) * k;
            double scale = a > 255 ? 255.0 / a : 1.0; // keep colour/alpha proportions when boosting
            a = std::min(a, 255.0);
            std::uint32_t out = static_cast<std::uint32_t>(std::lround(a)) << 24;
            for (int c = 0; c < 3; ++c) {
                double v = ((p >> (8 * c)) & 0xff) * k * scale;
                out |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, std::lround(a))) << (8 * c);
            }
            p = out;
        }
    s.markDirty();
}

Surface resized(const Surface& s, int w, int h)
{
    Surface out(w, h);
    Context cr(out);
    // The scale must be set before the source, because cairo fixes a source to the coordinates in
    // force when it is set. Shrinking 200 pixels to 50 scales by 0.25.
    cairo_scale(cr, static_cast<double>(w) / s.width(), static_cast<double>(h) / s.height());
    cairo_set_source_surface(cr, s.get(), 0, 0);
    // The filter belongs to the source pattern, so it can only be chosen once the source is in
    // place.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return out;
}

namespace {
// Grows a box around the pixels that keep accepts. Kept pixels at columns 3 and 7 give x = 3 and w
// = 5, both ends included.
template <typename Keep> PixelBox boundsOf(const Surface& s, Keep keep)
{
    s.flush();
    const std::uint32_t* px = s.pixels();
    const int stride = s.stride() / 4;
    int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (keep(px[static_cast<size_t>(y) * stride + x])) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
    // x1 is still -1 when no pixel was kept, and the box is then empty, with zero width and
    // height.
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
} // namespace

PixelBox opaqueBounds(const Surface& s, int threshold)
{
    return boundsOf(s, [threshold](std::uint32_t p) { return static_cast<int>(p >> 24) > threshold; });
}

PixelBox litBounds(const Surface& s, int threshold)
{
    return boundsOf(s, [threshold](std::uint32_t p) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return std::max(r, std::max(g, b)) > threshold;
    });
}

bool samePixels(const Surface& a, const Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    a.flush();
    b.flush();
    // Only the pixels of a row are compared: the strides may differ, and bytes past the width are
    // padding.
    const size_t rowBytes = static_cast<size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const unsigned char*>(a.pixels()) + static_cast<size_t>(y) * a.stride();
        const auto* rb = reinterpret_cast<const unsigned char*>(b.pixels()) + static_cast<size_t>(y) * b.stride();
        if (std::memcmp(ra, rb, rowBytes) != 0) return false;
    }
    return true;
}

} // namespace assetgen
