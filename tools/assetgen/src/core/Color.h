#pragma once
#include <algorithm>
#include <cstdint>

namespace assetgen {

// A straight (not premultiplied) colour with components in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    /// 0xRRGGBB with an optional alpha.
    static constexpr Color hex(std::uint32_t rgb, double alpha = 1)
    {
        return Color(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
    }
    Color withAlpha(double alpha) const { return Color(r, g, b, alpha); }
    /// Mixes towards `o` by t (0 keeps this colour).
    Color mix(const Color& o, double t) const
    {
        return Color(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
    }
    /// Scales the brightness; above 1 brightens towards white-ish saturation.
    Color scaled(double k) const
    {
        return Color(std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0), a);
    }
    Color lighter(double t) const { return mix(Color(1, 1, 1, a), t); }
    Color darker(double t) const { return mix(Color(0, 0, 0, a), t); }
};

} // namespace assetgen
