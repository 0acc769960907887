/*
 * Helpers for the art builders: an outline made by stamping a sprite's alpha around a small
 * circle, printf-style name building and a clamped easing curve.
 */
#include "art/Common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

Surface outlined(const Surface& src, const Color& colour, double width)
{
    Surface out(src.width(), src.height());
    {
        Context cr(out);
        const int steps = 16;
        for (int i = 0; i < steps; ++i) {
            double a = 2 * M_PI * i / steps;
            setColor(cr, colour);
            cairo_mask_surface(cr, src.get(), width * std::cos(a), width * std::sin(a));
        }
    }
    // The source goes on last and covers the middle of the stamps, so only their rim shows.
    paintOnto(out, src, 0, 0);
    return out;
}

std::string fmt(const char* pattern, int a)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

std::string fmt(const char* pattern, int a, int b)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace assetgen
