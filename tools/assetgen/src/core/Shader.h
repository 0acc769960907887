#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Color.h"
#include "core/Surface.h"

namespace assetgen {

/// Fills a new surface pixel by pixel from `fn(x, y)` returning a straight
/// colour with alpha; (x, y) are pixel centres.
template <typename F>
Surface shade(int w, int h, F&& fn)
{
    Surface s(w, h);
    s.flush();
    std::uint32_t* px = s.pixels();
    const int stride = s.stride() / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = fn(x + 0.5, y + 0.5);
            double a = std::clamp(c.a, 0.0, 1.0);
            std::uint32_t A = static_cast<std::uint32_t>(std::lround(a * 255));
            auto ch = [&](double v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(std::clamp(v, 0.0, 1.0) * A), 0L, static_cast<long>(A)));
            };
            px[static_cast<size_t>(y) * stride + x] = (A << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    s.markDirty();
    return s;
}

/// Colour ramp of fire by temperature 0 (cold, dark red) .. 1 (white hot).
inline Color fireRamp(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.25) return Color::hex(0x3a0800).mix(Color::hex(0xb02a00), t / 0.25);
    if (t < 0.5) return Color::hex(0xb02a00).mix(Color::hex(0xff7a10), (t - 0.25) / 0.25);
    if (t < 0.75) return Color::hex(0xff7a10).mix(Color::hex(0xffd040), (t - 0.5) / 0.25);
    return Color::hex(0xffd040).mix(Color::hex(0xfffbe8), (t - 0.75) / 0.25);
}

} // namespace assetgen
