#pragma once
// The inner loops of the software rasteriser: one row of one quad at a time,
// specialised at compile time by blend mode, by how the quad's colour
// modulates the texture, and by how the row reads the texture (a straight
// run of texels, a stretched run, or a turned walk through the texture; a
// quad of one colour is a fill). Texel coordinates are 16.16 fixed point,
// already kept inside the quad's own texels by the caller.
//
// Where SSE2 is there (every x86-64), four pixels go at a time; the scalar
// form does the very same arithmetic, so a pixel's value never depends on
// where in its row it falls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#define WS_RASTER_SSE2 1
#endif

#include "render/RasterPixels.h"

// The per-pixel steps below must melt into their row loops: a call every four pixels costs as much as the blend.
#define WS_RASTER_INLINE inline __attribute__((always_inline))

namespace engine::raster {

#if WS_RASTER_SSE2
using Quad4 = __m128i;

inline Quad4 load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(uint32_t* p, Quad4 v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

/// Each byte of four pixels times its 16-bit factor in `lo` (pixels 0, 1) and `hi` (2, 3), / 256.
WS_RASTER_INLINE Quad4 scaleBytes4(Quad4 p, Quad4 lo, Quad4 hi)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), lo), 8);
    __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), hi), 8);
    return _mm_packus_epi16(a, b);
}

/// Four premultiplied texels over four pixels.
WS_RASTER_INLINE Quad4 over4(Quad4 dst, Quad4 src)
{
    __m128i keep = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(src, 24));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16)); // in both halves of each pixel
    return _mm_add_epi8(src, scaleBytes4(dst, _mm_unpacklo_epi32(keep, keep), _mm_unpackhi_epi32(keep, keep)));
}
#endif

/// Asks the cache for `n` elements from `p` on (the rows of a sprite lie far apart in its atlas, too
/// far for the hardware to guess the next).
template <class T>
inline void prefetchRun(const T* p, int n)
{
    constexpr int kLine = 64 / sizeof(T);
    for (int i = 0; i < n; i += kLine) __builtin_prefetch(p + i);
    __builtin_prefetch(p + n - 1);
}

// How the quad's colour modulates a premultiplied texel.
struct White {
    uint32_t operator()(uint32_t t) const { return t; }
#if WS_RASTER_SSE2
    Quad4 four(Quad4 t) const { return t; }
#endif
};

/// Full colour, partial opacity: every byte scales alike (premultiplied).
struct Fade {
    uint32_t k; // opacity + 1
    uint32_t operator()(uint32_t t) const { return scaleBytes(t, k); }
#if WS_RASTER_SSE2
    Quad4 four(Quad4 t) const
    {
        const __m128i f = _mm_set1_epi16(static_cast<short>(k));
        return scaleBytes4(t, f, f);
    }
#endif
};

/// Any colour: each channel scales by its own factor (already times opacity).
struct Tint {
    uint32_t kr, kg, kb, ka; // factor + 1, 1..256
    uint32_t operator()(uint32_t t) const
    {
        return ((t >> 24) * ka >> 8) << 24 | (((t >> 16) & 0xFFu) * kr >> 8) << 16 |
               (((t >> 8) & 0xFFu) * kg >> 8) << 8 | ((t & 0xFFu) * kb >> 8);
    }
#if WS_RASTER_SSE2
    Quad4 four(Quad4 t) const
    {
        const auto s = [](uint32_t v) { return static_cast<short>(v); };
        const __m128i f = _mm_setr_epi16(s(kb), s(kg), s(kr), s(ka), s(kb), s(kg), s(kr), s(ka));
        return scaleBytes4(t, f, f);
    }
#endif
};

/// An opaque copy of a see-through picture (rare: the renderer copies only
/// opaque ones): the texel's straight colour, then the modulation `m`.
template <class Mod>
struct Straightened {
    Mod m;
    uint32_t operator()(uint32_t t) const { return m(straightened(t)); }
#if WS_RASTER_SSE2
    Quad4 four(Quad4 t) const
    {
        alignas(16) uint32_t lanes[4];
        store4(lanes, t);
        for (uint32_t& lane : lanes) lane = (*this)(lane);
        return load4(lanes);
    }
#endif
};

// How a modulated texel lands on the framebuffer.
/// Opaque runs: the texel replaces the pixel.
struct Copy {
    static void put(uint32_t& d, uint32_t s) { d = s; }
#if WS_RASTER_SSE2
    static void put4(uint32_t* d, Quad4 s) { store4(d, s); }
#endif
};

/// Straight alpha (premultiplied here): src + dst * (1 - alpha); clear texels leave the pixel.
struct Over {
    WS_RASTER_INLINE static void put(uint32_t& d, uint32_t s)
    {
        uint32_t a = s >> 24;
        if (a == 0) return;
        d = a == 255 ? s : over(d, s);
    }
#if WS_RASTER_SSE2
    WS_RASTER_INLINE static void put4(uint32_t* d, Quad4 s)
    {
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) return;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
            store4(d, s);
            return;
        }
        store4(d, over4(load4(d), s));
    }
#endif
};

/// Additive glow: dst + src * alpha, each channel stopping at white.
struct Add {
    static void put(uint32_t& d, uint32_t s) { d = addSaturated(d, s); }
#if WS_RASTER_SSE2
    WS_RASTER_INLINE static void put4(uint32_t* d, Quad4 s)
    {
        store4(d, _mm_adds_epu8(load4(d), s));
    }
#endif
};

// Where a row's texels come from, one or four at a time, in a texture laid out as `Layout`.
#if WS_RASTER_SSE2
/// Four texels, in order, from a source that finds them one at a time.
template <class Source>
Quad4 fourOneByOne(Source& source)
{
    uint32_t t0 = source.one(), t1 = source.one(), t2 = source.one(), t3 = source.one();
    return _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2), static_cast<int>(t3));
}

/// Four three-byte texels from `p` on as four opaque 0xFFRRGGBB texels (reads sixteen bytes).
WS_RASTER_INLINE Quad4 widen4(const uint8_t* p)
{
    const Quad4 v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const Quad4 ab = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const Quad4 cd = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    return _mm_or_si128(_mm_unpacklo_epi64(ab, cd), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

/// A straight run of texels (upright, one texel a pixel).
template <class Layout = Argb32>
struct Straight {
    typename Layout::Ptr p;
    uint32_t one()
    {
        uint32_t t = Layout::read(p);
        p += Layout::kStep;
        return t;
    }
#if WS_RASTER_SSE2
    Quad4 four()
    {
        Quad4 v;
        if constexpr (std::is_same<Layout, Argb32>::value) v = load4(p);
        else v = widen4(p);
        p += 4 * Layout::kStep;
        return v;
    }
#endif
};

/// One texture row stepped by du (stretched, shrunk or mirrored upright).
template <class Layout = Argb32>
struct Stepped {
    typename Layout::Ptr row;
    int32_t u, du;
    uint32_t one()
    {
        uint32_t t = Layout::read(row + static_cast<std::ptrdiff_t>(u >> 16) * Layout::kStep);
        u += du;
        return t;
    }
#if WS_RASTER_SSE2
    Quad4 four() { return fourOneByOne(*this); }
#endif
};

/// Across the texture in both directions (turned sprites, frames stored turned in their atlas).
template <class Layout = Argb32>
struct Walked {
    typename Layout::Ptr tex;
    std::ptrdiff_t pitch; // units a texture row
    int32_t u, v, du, dv;
    uint32_t one()
    {
        uint32_t t = Layout::read(tex + (v >> 16) * pitch + static_cast<std::ptrdiff_t>(u >> 16) * Layout::kStep);
        u += du;
        v += dv;
        return t;
    }
#if WS_RASTER_SSE2
    Quad4 four() { return fourOneByOne(*this); }
#endif
};

/// Fixed colour (already modulated): the fills.
struct Constant {
    uint32_t c;
    uint32_t one() const { return c; }
#if WS_RASTER_SSE2
    Quad4 four() const { return _mm_set1_epi32(static_cast<int>(c)); }
#endif
};

/// One row of n pixels from `src`, modulated by `mod`, blended by Blend.
template <class Blend, class Mod, class Source>
inline void span(uint32_t* d, int n, Source src, Mod mod)
{
    int i = 0;
#if WS_RASTER_SSE2
    for (; i + 4 <= n; i += 4) Blend::put4(d + i, mod.four(src.four()));
#endif
    for (; i < n; ++i) Blend::put(d[i], mod(src.one()));
}

/// Opaque copies of a picture at its own size are memory copies (the full-screen backgrounds).
template <>
inline void span<Copy, White, Straight<Argb32>>(uint32_t* d, int n, Straight<Argb32> src, White)
{
    std::memcpy(d, src.p, static_cast<std::size_t>(n) * sizeof(uint32_t));
}

/// Widens `n` three-byte texels from `p` on into opaque pixels at `d` (the sea behind a battle, a full
/// screen of them every frame). Where the processor can shuffle bytes (SSSE3, asked at run time) four
/// texels go in one shuffle; elsewhere, the browser's build included, the SSE2 or the scalar form below.
void copyWidened(uint32_t* d, const uint8_t* p, int n);

/// The forms copyWidened chooses from, each giving the very same pixels (the tests hold them equal).
void copyWidenedPortable(uint32_t* d, const uint8_t* p, int n);
void copyWidenedShuffled(uint32_t* d, const uint8_t* p, int n);
/// True when copyWidenedShuffled may run on this processor.
bool canShuffleBytes();

/// Opaque copies of a three-byte picture at its own size: the sea behind a battle.
template <>
inline void span<Copy, White, Straight<Rgb24>>(uint32_t* d, int n, Straight<Rgb24> src, White)
{
    copyWidened(d, src.p, n);
}

/// A fill of one colour decides once whether it covers, blends or leaves the pixels.
template <>
inline void span<Over, White, Constant>(uint32_t* d, int n, Constant src, White)
{
    const uint32_t a = src.c >> 24;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < n; ++i) d[i] = src.c;
        return;
    }
    int i = 0;
#if WS_RASTER_SSE2
    const Quad4 c4 = src.four();
    for (; i + 4 <= n; i += 4) store4(d + i, over4(load4(d + i), c4));
#endif
    for (; i < n; ++i) d[i] = over(d[i], src.c);
}

} // namespace engine::raster
