#include "render/RasterSpans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define WS_RASTER_SSSE3 1
#endif

namespace engine::raster {

void copyWidenedPortable(uint32_t* d, const uint8_t* p, int n)
{
    int i = 0;
#if WS_RASTER_SSE2
    constexpr int kRound = 16;
    for (; i + kRound <= n; i += kRound, p += kRound * Rgb24::kStep) {
        store4(d + i, widen4(p));
        store4(d + i + 4, widen4(p + 4 * Rgb24::kStep));
        store4(d + i + 8, widen4(p + 8 * Rgb24::kStep));
        store4(d + i + 12, widen4(p + 12 * Rgb24::kStep));
    }
#endif
    for (; i < n; ++i, p += Rgb24::kStep) d[i] = Rgb24::read(p);
}

#if WS_RASTER_SSSE3
namespace {

// Sixteen texels are 48 bytes, three loads; texels 4-7 and 8-11 straddle two of them.
constexpr int kShuffleRound = 16;

/// The shuffle that spreads four three-byte texels starting at byte `at` of a register into four pixels
/// (a lane of -1 zeroes the top byte, filled with opaque alpha after).
#define WS_SPREAD(at)                                                                                              \
    _mm_setr_epi8(at, at + 1, at + 2, -1, at + 3, at + 4, at + 5, -1, at + 6, at + 7, at + 8, -1, at + 9, at + 10,   \
                  at + 11, -1)

} // namespace

__attribute__((target("ssse3"))) void copyWidenedShuffled(uint32_t* d, const uint8_t* p, int n)
{
    const __m128i first = WS_SPREAD(0), last = WS_SPREAD(4);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + kShuffleRound <= n; i += kShuffleRound, p += kShuffleRound * Rgb24::kStep) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        // Texels 4-7 are bytes 12-23 of the round, 8-11 bytes 24-35: one register each, lined up first.
        const __m128i ab = _mm_alignr_epi8(b, a, 12), bc = _mm_alignr_epi8(c, b, 8);
        auto* out = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(a, first), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(ab, first), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(bc, first), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(c, last), opaque));
    }
    copyWidenedPortable(d + i, p, n - i);
}

#undef WS_SPREAD

bool canShuffleBytes() { return __builtin_cpu_supports("ssse3"); }
#else
void copyWidenedShuffled(uint32_t* d, const uint8_t* p, int n) { copyWidenedPortable(d, p, n); }
bool canShuffleBytes() { return false; }
#endif

void copyWidened(uint32_t* d, const uint8_t* p, int n)
{
    // Asked once: the answer cannot change while the program runs.
    static const auto chosen = canShuffleBytes() ? copyWidenedShuffled : copyWidenedPortable;
    chosen(d, p, n);
}

} // namespace engine::raster
