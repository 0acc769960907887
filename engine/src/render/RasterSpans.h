#pragma once
// The inner loops of the software rasteriser: one row of one quad at a time,
// specialised at compile time by blend mode, by how the quad's colour
// modulates the texture, and by how the row reads the texture (a fill, a
// straight run of texels, a stretched run, or a turned walk through the
// texture). Texel coordinates are 16.16 fixed point, already clamped so the
// walk never leaves the quad's own texels.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/RasterPixels.h"

namespace engine::raster {

// How the quad's colour modulates a premultiplied texel.
struct White {
    uint32_t operator()(uint32_t t) const { return t; }
};
/// Full colour, partial opacity: every byte scales alike (premultiplied).
struct Fade {
    uint32_t k; // opacity + 1
    uint32_t operator()(uint32_t t) const { return scaleBytes(t, k); }
};
/// Any colour: each channel scales by its own factor (already times opacity).
struct Tint {
    uint32_t kr, kg, kb, ka; // factor + 1, 1..256
    uint32_t operator()(uint32_t t) const
    {
        return ((t >> 24) * ka >> 8) << 24 | (((t >> 16) & 0xFFu) * kr >> 8) << 16 |
               (((t >> 8) & 0xFFu) * kg >> 8) << 8 | ((t & 0xFFu) * kb >> 8);
    }
};

// How a modulated texel lands on the framebuffer.
/// Opaque runs: the texel replaces the pixel.
struct Copy {
    static void put(uint32_t& d, uint32_t s) { d = s | kOpaqueBits; }
};
/// Straight alpha (premultiplied here): src + dst * (1 - alpha); clear texels leave the pixel.
struct Over {
    static void put(uint32_t& d, uint32_t s)
    {
        uint32_t a = s >> 24;
        if (a == 0) return;
        d = a == 255 ? s : over(d, s);
    }
};
/// Additive glow: dst + src * alpha, each channel stopping at white.
struct Add {
    static void put(uint32_t& d, uint32_t s)
    {
        if (s & 0x00FFFFFFu) d = addSaturated(d, s);
    }
};

// One row, for each way of reading the texture.
template <class Blend, class Mod>
struct Spans {
    /// The same (modulated) texel all along: solid quads, lines, colour layers.
    static void fill(uint32_t* d, int n, uint32_t c)
    {
        for (int i = 0; i < n; ++i) Blend::put(d[i], c);
    }
    /// One texel a pixel, left to right: upright sprites at their own size.
    static void direct(uint32_t* d, int n, const uint32_t* src, Mod m)
    {
        for (int i = 0; i < n; ++i) Blend::put(d[i], m(src[i]));
    }
    /// One texture row, stepped by `du` (stretched, shrunk or mirrored upright sprites).
    static void row(uint32_t* d, int n, const uint32_t* src, int32_t u, int32_t du, Mod m)
    {
        for (int i = 0; i < n; ++i, u += du) Blend::put(d[i], m(src[u >> 16]));
    }
    /// Across the texture in both directions (turned sprites, atlas frames stored turned).
    static void affine(uint32_t* d, int n, const uint32_t* tex, int pitch, int32_t u, int32_t v, int32_t du,
                       int32_t dv, Mod m)
    {
        for (int i = 0; i < n; ++i, u += du, v += dv)
            Blend::put(d[i], m(tex[static_cast<std::ptrdiff_t>(v >> 16) * pitch + (u >> 16)]));
    }
};

// Opaque copies of a picture at its own size are memory copies (the full-screen backgrounds).
template <>
inline void Spans<Copy, White>::direct(uint32_t* d, int n, const uint32_t* src, White)
{
    std::memcpy(d, src, static_cast<std::size_t>(n) * sizeof(uint32_t));
}

template <>
inline void Spans<Copy, White>::fill(uint32_t* d, int n, uint32_t c)
{
    c |= kOpaqueBits;
    for (int i = 0; i < n; ++i) d[i] = c;
}

// A fill of one colour decides once whether it covers, blends or leaves the pixels.
template <>
inline void Spans<Over, White>::fill(uint32_t* d, int n, uint32_t c)
{
    uint32_t a = c >> 24;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < n; ++i) d[i] = c;
        return;
    }
    const uint32_t keep = 256 - a;
    for (int i = 0; i < n; ++i) d[i] = c + scaleBytes(d[i], keep);
}

} // namespace engine::raster
