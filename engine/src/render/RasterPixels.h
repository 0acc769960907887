#pragma once
// The pixels our software rasteriser works on. The framebuffer is 32-bit
// 0xXXRRGGBB, the layout of a desktop window's framebuffer (X11 at depth 24,
// SDL's dummy display), so a finished frame goes to the window unconverted;
// its top byte is left undefined (nothing reads it).
// Textures use the same layout with alpha in the top byte, premultiplied, so
// blending is a multiply-add per channel and a transparent texel is 0.
// Opaque pictures (the backgrounds, the glow sheets) keep three bytes a
// texel, blue, green, red, and read back as the same 32-bit texels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/PageAllocator.h"

namespace engine::raster {

/// A frame's pixels.
using PixelStore = std::vector<uint32_t, PageAllocator<uint32_t>>;
/// A texture's texels as bytes, read as its layout says: the memory an Image decodes into.
using TexelStore = std::vector<uint8_t, PageAllocator<uint8_t>>;

// How a texture's texels lie in memory. `Ptr` points at a texel, `kStep` is
// how many of its units one texel takes, `read` gives the 0xAARRGGBB texel.
/// Four bytes a texel: premultiplied 0xAARRGGBB.
struct Argb32 {
    using Ptr = const uint32_t*;
    static constexpr int kStep = 1;
    static uint32_t read(Ptr p) { return *p; }
};
/// Three bytes a texel, blue, green, red, of an opaque picture. Texels are read
/// as whole words, four at a time as sixteen bytes (the store keeps kSpare
/// bytes after the last texel for that), and their alpha set.
struct Rgb24 {
    using Ptr = const uint8_t*;
    static constexpr int kStep = 3;
    static constexpr int kSpare = 4;
    static uint32_t read(Ptr p)
    {
        uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return word | 0xFF000000u;
    }
};

/// A texture, rows top to bottom, in premultiplied 0xAARRGGBB texels or, when `packed`, in Rgb24.
struct Texture {
    int width = 0, height = 0;
    bool uniform = false; // every texel the same (the white texture, solid pictures): drawn as a fill
    bool opaque = false;  // every texel's alpha 255: premultiplied and straight colours agree
    bool packed = false;  // three bytes a texel (opaque pictures only)
    TexelStore texels;

    /// The first texel, read as `Layout` lays them out.
    template <class Layout>
    typename Layout::Ptr first() const { return reinterpret_cast<typename Layout::Ptr>(texels.data()); }
    /// The texel at index i (row * width + column), whatever the layout.
    uint32_t at(std::ptrdiff_t i) const
    {
        return packed ? Rgb24::read(first<Rgb24>() + i * Rgb24::kStep) : first<Argb32>()[i];
    }
};

/// Where a batch draws: pixel rows of `pitch` pixels, and the clip rectangle
/// (already inside the frame), half-open.
struct Target {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

/// The pixels a backend draws into and, when it keeps its own, their storage.
struct Frame {
    Target target;
    PixelStore own; // the offscreen frame (a window's frame target holds its own memory)
};

/// Each of the four bytes of `p` times `k` (0..256) / 256, truncated.
inline uint32_t scaleBytes(uint32_t p, uint32_t k)
{
    uint32_t rb = (((p & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
    return rb | ag;
}

/// A premultiplied texel over `dst`: src + dst * (1 - src alpha).
inline uint32_t over(uint32_t dst, uint32_t src)
{
    return src + scaleBytes(dst, 256 - (src >> 24));
}

/// Adds the colour channels of `src` to `dst`, each stopping at 255.
inline uint32_t addSaturated(uint32_t dst, uint32_t src)
{
    uint32_t rb = (dst & 0x00FF00FFu) + (src & 0x00FF00FFu);
    uint32_t g = (dst & 0x0000FF00u) + (src & 0x0000FF00u);
    // A lane that carried into the bit above it fills with ones.
    uint32_t rbCarry = rb & 0x01000100u, gCarry = g & 0x00010000u;
    rb = (rb | (rbCarry - (rbCarry >> 8))) & 0x00FF00FFu;
    g = (g | (gCarry - (gCarry >> 8))) & 0x0000FF00u;
    return rb | g;
}

/// A premultiplied texel's straight colour, alpha 255: what an opaque copy of a see-through texel writes
/// (the colour of a fully clear texel is gone once premultiplied: black).
inline uint32_t straightened(uint32_t t)
{
    const uint32_t a = t >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0xFF000000u : t;
    auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return 0xFF000000u | un((t >> 16) & 0xFFu) << 16 | un((t >> 8) & 0xFFu) << 8 | un(t & 0xFFu);
}

/// Straight RGBA bytes to one premultiplied texel.
inline uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

} // namespace engine::raster
