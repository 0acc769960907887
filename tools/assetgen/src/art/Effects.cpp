#include "art/Effects.h"

#include <cmath>

#include "art/Common.h"
#include "core/Atlas.h"
#include "core/Noise.h"
#include "core/Rng.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

// A fireball at time t (0 start .. 1 gone): a white flash with a shock ring
// and flying sparks, a lumpy fire cloud that blooms and cools through orange
// to red, then a short tail of dim smoke and embers.
Surface fireball(int n, double t, std::uint64_t seed, double heat = 1.0)
{
    Noise noise(seed);
    const double c = n / 2.0;
    const double grow = 1 - std::pow(1 - std::min(1.0, t * 1.5), 2.4); // fast bloom, then slow
    const double R = c * (0.22 + 0.66 * grow);
    const double cool = std::clamp((t - 0.1) / 0.55, 0.0, 1.0);
    const double fade = t < 0.5 ? 1.0 : std::max(0.0, 1 - (t - 0.5) / 0.5);
    Surface s = shade(n, n, [&](double x, double y) {
        double dx = x - c, dy = y - c;
        double dist = std::sqrt(dx * dx + dy * dy);
        double ang = std::atan2(dy, dx);
        // Lumpy rim: the radius wanders with the angle.
        double lump = noise.fbm(std::cos(ang) * 1.8 + 10, std::sin(ang) * 1.8 + t * 1.2, 0, 0, 3);
        double Rt = R * (1 + 0.28 * lump);
        double r = dist / Rt;
        double detail = noise.fbm(x / n * 7 + t * 1.7, y / n * 7 - t * 2.4, 0, 0, 4);
        double body = 1 - r + 0.35 * detail;
        Color out(0, 0, 0, 1);
        if (body > 0) {
            // The centre burns out first, leaving rolling flame at the rim.
            double hollow = cool * std::max(0.0, 1 - r * 1.4) * 0.9;
            double temp = std::clamp((body * 1.7 - cool * 1.0 - hollow + 0.25 * detail) * heat, 0.0, 1.0);
            Color fire = fireRamp(temp);
            Color smoke = Color::hex(0x3a302a).mix(Color::hex(0x5a4e46), 0.5 + 0.5 * detail);
            Color col = fire.mix(smoke, std::clamp(cool * 1.3 - temp * 1.2, 0.0, 0.9));
            double intensity = std::min(1.0, body * 2.5) * fade * (0.3 + 0.7 * std::max(temp, 0.22));
            out = Color(col.r * intensity, col.g * intensity, col.b * intensity, 1.0);
        }
        // Shock ring in the first moments.
        if (t < 0.3) {
            double rr = c * (0.25 + 2.4 * t);
            double ring = std::exp(-std::pow((dist - rr) / (2.0 + 6 * t), 2)) * (1 - t / 0.3) * 0.8;
            out = Color(out.r + ring, out.g + ring * 0.85, out.b + ring * 0.6, 1.0);
        }
        return Color(std::min(1.0, out.r), std::min(1.0, out.g), std::min(1.0, out.b), 1.0);
    });
    Context cr(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    Rng rng(seed * 31 + 7);
    if (t < 0.45) {
        // Sparks thrown out of the blast.
        for (int k = 0; k < 18; ++k) {
            double a = rng.range(0, 2 * M_PI), speed = rng.range(0.5, 1.0);
            double d0 = c * (0.15 + 1.3 * t * speed), d1 = d0 + c * (0.12 + 0.1 * speed) * (1 - t);
            double alpha = (1 - t / 0.45) * rng.range(0.5, 1.0);
            cairo_new_path(cr);
            cairo_move_to(cr, c + std::cos(a) * d0, c + std::sin(a) * d0);
            cairo_line_to(cr, c + std::cos(a) * d1, c + std::sin(a) * d1);
            setColor(cr, Color::hex(0xffe0a0, alpha));
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    if (t < 0.12) softDot(cr, c, c, c * (0.4 + 2 * t), Color(1, 1, 0.95, 1 - t / 0.12), 0.3);
    if (t > 0.45) {
        // Embers drifting in the smoke.
        for (int k = 0; k < 10; ++k) {
            double a = rng.range(0, 2 * M_PI), d = rng.range(0.2, 1.0) * R;
            softDot(cr, c + std::cos(a) * d, c + std::sin(a) * d, rng.range(1.5, 3.0),
                    Color::hex(0xff9a40, fade * rng.range(0.4, 0.9)), 0.3);
        }
    }
    return s;
}

// A hit spark: a star that flashes and shrinks (cool colours: the player's shots).
Surface hitSpark(int n, double t, const Color& tint)
{
    Surface s(n, n);
    Context cr(s);
    const double c = n / 2.0;
    double k = t < 0.3 ? 0.5 + t / 0.3 * 0.5 : 1.0 - (t - 0.3) / 0.7 * 0.8;
    double fade = t < 0.4 ? 1.0 : 1 - (t - 0.4) / 0.6;
    softDot(cr, c, c, c * k, tint.withAlpha(0.7 * fade), 0.0);
    cairo_new_path(cr);
    star(cr, c, c, 4, c * 0.08, c * 0.95 * k, t * 1.2);
    setColor(cr, Color(1, 1, 1, fade));
    cairo_fill(cr);
    softDot(cr, c, c, c * 0.35 * k, Color(1, 1, 1, fade), 0.4);
    return s;
}

// A ripple ring: a bright circle expanding and fading.
Surface ripple(int n, double t, const Color& tint)
{
    Surface s(n, n);
    Context cr(s);
    const double c = n / 2.0;
    double r = c * (0.2 + 0.75 * t), fade = 1 - t;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    setColor(cr, tint.withAlpha(fade));
    cairo_set_line_width(cr, 4 * (1 - t) + 1);
    cairo_stroke(cr);
    softDot(cr, c, c, r * 0.8, tint.withAlpha(0.3 * fade), 0.0);
    return s;
}

// The hero's shield bubble (also stretched into the hit flash).
Surface shield()
{
    const int N = 140;
    const double c = N / 2.0, R = c - 3;
    Noise noise(0x5E1D);
    return shade(N, N, [&](double x, double y) {
        double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy) / R;
        if (r > 1.0) return Color(0, 0, 0, 0);
        double rim = std::pow(r, 6);
        // A faint honeycomb.
        double hx = dx / 9.0, hy = dy / 7.8;
        double cell = std::fabs(std::sin(hx * M_PI) * std::sin(hy * M_PI + (static_cast<int>(std::floor(hx)) % 2) * M_PI / 2));
        double hex = std::pow(1 - cell, 8) * 0.25 * r;
        double shimmer = 0.05 * (noise.fbm(x / 30, y / 30, 0, 0, 3) + 1);
        double v = std::min(1.0, rim * 0.95 + hex + shimmer + (r > 0.96 ? (1 - r) * 20 : 0));
        Color col = Color::hex(0x2fa8ff).mix(Color::hex(0xd8fbff), rim);
        return Color(col.r * v, col.g * v, col.b * v, 1.0);
    });
}

// Type-100 flash: a four-point star with a glow.
Surface starFlash()
{
    const int N = 128;
    Surface s(N, N);
    Context cr(s);
    const double c = N / 2.0;
    softDot(cr, c, c, c, Color::hex(0xffc640, 0.55), 0.0);
    cairo_new_path(cr);
    star(cr, c, c, 4, 6, c - 2, 0);
    setRadial(cr, c, c, c - 2, {{0, Color(1, 1, 1)}, {0.4, Color::hex(0xfff0b0)}, {1, Color::hex(0xff8a1f, 0)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    star(cr, c, c, 4, 4, c * 0.55, M_PI / 4);
    setRadial(cr, c, c, c * 0.55, {{0, Color(1, 1, 1)}, {1, Color::hex(0xffd040, 0)}});
    cairo_fill(cr);
    softDot(cr, c, c, 16, Color(1, 1, 1), 0.4);
    return s;
}

// Smoke puff for the unused slots of the catalogue.
Surface puff(int n, double t)
{
    Noise noise(0x5A0CE + static_cast<std::uint64_t>(t * 100));
    const double c = n / 2.0;
    return shade(n, n, [&](double x, double y) {
        double dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy) / (c * (0.4 + 0.5 * t));
        double body = 1 - r + 0.4 * noise.fbm(x / 20, y / 20, 0, 0, 3);
        if (body <= 0) return Color(0, 0, 0, 0);
        double v = std::min(1.0, body * 1.5) * 0.45 * (1 - t);
        Color col = Color::hex(0xff9a40).mix(Color::hex(0x6a5a50), t);
        return Color(col.r * v, col.g * v, col.b * v, 1.0);
    });
}

} // namespace

void buildEffects(Output& out)
{
    Atlas atlas("bullet/gameBullet01", Atlas::Kind::AdditiveJpeg);
    const Color ice = Color::hex(0x7fe8ff);
    // 0..5: hit sparks (registry animation 4).
    for (int i = 0; i <= 5; ++i) atlas.add(fmt("e%d.png", i), hitSpark(64, i / 5.0, ice));
    // 6..14: ripples.
    for (int i = 6; i <= 14; ++i) atlas.add(fmt("e%d.png", i), ripple(96, (i - 6) / 8.0, ice));
    atlas.add("e15.png", shield());
    // 16..20: turret blown off (animation 6), a quick hot burst.
    for (int i = 16; i <= 20; ++i) atlas.add(fmt("e%d.png", i), fireball(128, 0.1 + (i - 16) * 0.2, 0xE16, 1.1));
    // 21..24: explosion puffs (animation 7).
    for (int i = 21; i <= 24; ++i) atlas.add(fmt("e%d.png", i), fireball(128, 0.08 + (i - 21) * 0.28, 0xE21));
    // 25..29: smoke.
    for (int i = 25; i <= 29; ++i) atlas.add(fmt("e%d.png", i), puff(112, (i - 25) / 5.0));
    // 30..35: the big flash (animation 0).
    for (int i = 30; i <= 35; ++i) atlas.add(fmt("e%d.png", i), fireball(160, 0.02 + (i - 30) * 0.19, 0xE30, 1.25));
    // bao1..28: the full explosion (animation 5): bloom, burn, smoke tail.
    for (int i = 1; i <= 28; ++i) atlas.add(fmt("bao%d.png", i), fireball(224, (i - 1) / 27.0, 0xBA0));
    atlas.add("hero1.png", starFlash());
    atlas.write(out);
}

} // namespace assetgen
