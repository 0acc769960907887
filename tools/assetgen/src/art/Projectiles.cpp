#include "art/Projectiles.h"

#include <algorithm>
#include <cmath>

#include "art/Common.h"
#include "core/Atlas.h"
#include "core/Rng.h"

namespace assetgen {

namespace {

// Draws `shape` (a path-building function) as a glowing bullet: a wide soft
// glow in `glow`, the body in `body`, and a white-hot core.
template <typename F>
Surface glowing(int w, int h, double glowRadius, const Color& glow, F&& shape)
{
    // The body gets its own surface first because the halo is derived from it. Callbacks keep a
    // few pixels clear at the border for that halo: orb, for one, stops 4 short with a glow radius
    // of 3.5.
    Surface s(w, h);
    {
        Context cr(s);
        shape(cr.get());
    }
    Surface g = glowFrom(s, glowRadius, glow, 1.3);
    paintOnto(g, s, 0, 0);
    return g;
}

// How enemy shots are drawn: the game's own look, or the clear one (heavier
// outline, larger white core) that the options screen offers.
struct EnemyStyle {
    double rimWidth;  // the dark outline, pixels
    double coreGrow;  // how much further out the white core reaches
};
constexpr EnemyStyle kGameStyle{2.6, 0.0};
constexpr EnemyStyle kClearStyle{3.0, 0.25};
EnemyStyle style = kGameStyle;

// Enemy shots carry a solid dark outline inside their glow and a white-hot
// inside: on bright ground (sand, clouds) the outline reads, on dark ground
// the inside does, and the player's shots, bright all through, never look
// like them, whatever the player's colour vision.
void darkRim(cairo_t* cr)
{
    setColor(cr, Color::hex(0x160006));
    cairo_set_line_width(cr, style.rimWidth);
    cairo_stroke(cr);
}

double core(double fraction) { return std::min(0.9, fraction + style.coreGrow); }

// An orb: rim colour outside, white core, slight top highlight.
Surface orb(int n, const Color& rim, const Color& mid, double coreFrac)
{
    const double c = n / 2.0, r = n / 2.0 - 4;
    return glowing(n, n, 3.5, rim, [&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        double white = core(coreFrac);
        setRadial(cr, c, c, r, {{0, Color(1, 1, 1)}, {white, Color(1, 1, 1)}, {std::min(0.97, white + 0.12), mid}, {1, rim}});
        cairo_fill_preserve(cr);
        darkRim(cr);
    });
}

// A pointed drop, nose at the bottom of the image (enemy art faces down).
Surface drop(int w, int h, const Color& rim, const Color& mid)
{
    return glowing(w, h, 3, rim, [&](cairo_t* cr) {
        const double c = w / 2.0;
        cairo_new_path(cr);
        cairo_move_to(cr, c, h - 3);
        cairo_curve_to(cr, c + w * 0.42, h * 0.55, c + w * 0.36, 4, c, 4);
        cairo_curve_to(cr, c - w * 0.36, 4, c - w * 0.42, h * 0.55, c, h - 3);
        cairo_close_path(cr);
        setLinear(cr, 0, 4, 0, h - 3, {{0, mid}, {std::max(0.1, 0.3 - style.coreGrow), Color(1, 1, 1)}, {1, Color(1, 1, 0.9)}});
        cairo_fill_preserve(cr);
        darkRim(cr);
    });
}

// A diamond lance, symmetric, for shots that fly either way.
Surface lance(int w, int h, const Color& rim, const Color& light, bool enemy)
{
    return glowing(w, h, 3, rim, [&](cairo_t* cr) {
        const double c = w / 2.0;
        cairo_new_path(cr);
        polygon(cr, {{c, 2}, {w - 3.0, h / 2.0}, {c, h - 2.0}, {3.0, h / 2.0}});
        if (enemy)
            setLinear(cr, 3, 0, w - 3, 0, {{0, light}, {0.2, Color(1, 1, 1)}, {0.8, Color(1, 1, 1)}, {1, light}});
        else
            setLinear(cr, 3, 0, w - 3, 0, {{0, rim}, {0.5, light}, {1, rim}});
        if (enemy) {
            cairo_fill_preserve(cr);
            darkRim(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        // The clear style's core is wider and reaches further toward the tips.
        const double half = 1.8 + (enemy ? 4 * style.coreGrow : 0), tip = 7 - (enemy ? 6 * style.coreGrow : 0);
        polygon(cr, {{c, tip}, {c + half, h / 2.0}, {c, h - tip}, {c - half, h / 2.0}});
        setColor(cr, Color(1, 1, 1));
        cairo_fill(cr);
    });
}

Surface needle(int w, int h, const Color& rim)
{
    return glowing(w, h, 3, rim, [&](cairo_t* cr) {
        const double c = w / 2.0;
        cairo_new_path(cr);
        roundedRect(cr, c - 2.2, 3, 4.4, h - 6, 2.2);
        setLinear(cr, 0, 3, 0, h - 3, {{0, Color(1, 1, 1)}, {0.6, Color::hex(0xd8fbff)}, {1, rim.withAlpha(0.2)}});
        cairo_fill(cr);
    });
}

// The hero's energy bolt: a bright head with a tail trailing down.
Surface bolt(int w, int h, const Color& rim, const Color& mid)
{
    return glowing(w, h, 4, rim, [&](cairo_t* cr) {
        const double c = w / 2.0, hr = w / 2.0 - 5;
        cairo_new_path(cr);
        // For w 26 the head has radius 8 around (13, 13). Cairo's y axis points down, so the arc
        // from pi to 2 pi passes over the top; the lines then taper to a tail 3 wide.
        cairo_move_to(cr, c - hr, hr + 5);
        cairo_arc(cr, c, hr + 5, hr, M_PI, 2 * M_PI);
        cairo_line_to(cr, c + 1.5, h - 3);
        cairo_line_to(cr, c - 1.5, h - 3);
        cairo_close_path(cr);
        setLinear(cr, 0, 5, 0, h - 3, {{0, Color(1, 1, 1)}, {0.3, mid}, {1, rim.withAlpha(0.1)}});
        cairo_fill(cr);
        softDot(cr, c, hr + 5, hr * 0.8, Color(1, 1, 1), 0.5);
    });
}

// Does not use glowing(): the missile gets a thin dark outline, and its exhaust is the only light.
// Parts are painted back to front, so the body covers the inner ends of the fins and the top of
// the exhaust.
Surface missile()
{
    const int W = 18, H = 42;
    Surface s(W, H);
    {
        Context cr(s);
        const double c = W / 2.0;
        // Exhaust.
        softDot(cr, c, H - 5, 6, Color::hex(0x9ff4ff, 0.9), 0.3);
        // Fins.
        cairo_new_path(cr);
        polygon(cr, {{c - 3, 24}, {1, 34}, {1, 37}, {c - 3, 33}});
        polygon(cr, {{c + 3, 24}, {W - 1.0, 34}, {W - 1.0, 37}, {c + 3, 33}});
        setColor(cr, palette::blue);
        cairo_fill(cr);
        // Body and nose.
        cairo_new_path(cr);
        cairo_move_to(cr, c, 2);
        cairo_curve_to(cr, c + 3.5, 6, c + 3.5, 10, c + 3.5, 12);
        cairo_line_to(cr, c + 3.5, 35);
        cairo_line_to(cr, c - 3.5, 35);
        cairo_line_to(cr, c - 3.5, 12);
        cairo_curve_to(cr, c - 3.5, 10, c - 3.5, 6, c, 2);
        cairo_close_path(cr);
        setLinear(cr, c - 3.5, 0, c + 3.5, 0, {{0, Color::hex(0x9fb0c4)}, {0.4, Color(1, 1, 1)}, {1, Color::hex(0x6f8098)}});
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, c - 3.5, 13, 7, 2.5);
        setColor(cr, palette::cyan);
        cairo_fill(cr);
    }
    return outlined(s, palette::ink.withAlpha(0.8), 0.9);
}

// The large straight shots (kinds 31 and 32): a tall lance with a wide
// wave near its base; their hit tests use a tall core box and a wide lower box.
Surface waveShot(int W, int H, double coreW, double waveW, double waveBottom, double waveTop, const Color& rim,
                 const Color& mid)
{
    return glowing(W, H, 6, rim, [&](cairo_t* cr) {
        const double c = W / 2.0;
        // Core lance (node y 40 up to near the top).
        cairo_new_path(cr);
        cairo_move_to(cr, c, 4);
        cairo_curve_to(cr, c + coreW * 0.6, H * 0.25, c + coreW * 0.5, H - waveBottom, c, H - waveBottom + 10);
        cairo_curve_to(cr, c - coreW * 0.5, H - waveBottom, c - coreW * 0.6, H * 0.25, c, 4);
        cairo_close_path(cr);
        setLinear(cr, 0, 4, 0, H - waveBottom, {{0, Color(1, 1, 1)}, {0.5, mid}, {1, rim.withAlpha(0.6)}});
        cairo_fill(cr);
        // The wave: a crescent across the lower part.
        const double yt = H - waveTop, yb = H - waveBottom;
        // waveBottom and waveTop count up from the bottom edge while cairo counts down from the
        // top, hence H minus each. Kind 31 (H 176, 40 and 80) gets yt 96 and yb 136, and its
        // crescent spans x 8 to 120.
        cairo_new_path(cr);
        cairo_move_to(cr, c - waveW / 2, yb);
        // A cubic gets three quarters of the way to a level pair of control points, so at its
        // middle kind 31's crescent runs from y 103 to 119.5.
        cairo_curve_to(cr, c - waveW * 0.3, yt - 4, c + waveW * 0.3, yt - 4, c + waveW / 2, yb);
        cairo_curve_to(cr, c + waveW * 0.25, yt + (yb - yt) * 0.45, c - waveW * 0.25, yt + (yb - yt) * 0.45, c - waveW / 2, yb);
        cairo_close_path(cr);
        setLinear(cr, 0, yt, 0, yb, {{0, Color(1, 1, 1, 0.95)}, {0.5, mid.withAlpha(0.9)}, {1, rim.withAlpha(0.3)}});
        cairo_fill(cr);
        softDot(cr, c, yt + 6, coreW * 0.7, Color(1, 1, 1, 0.9), 0.4);
    });
}

Surface shuriken(int n, const Color& rim, const Color& mid)
{
    const double c = n / 2.0;
    return glowing(n, n, 3, rim, [&](cairo_t* cr) {
        cairo_new_path(cr);
        star(cr, c, c, 4, n * (0.14 + 0.3 * style.coreGrow), n / 2.0 - 3, 0.3);
        setRadial(cr, c, c, n / 2.0 - 3, {{0, Color(1, 1, 1)}, {core(0.55), Color(1, 1, 1)}, {1, mid}});
        cairo_fill_preserve(cr);
        darkRim(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, n * 0.12, 0, 2 * M_PI);
        setColor(cr, Color(1, 1, 1));
        cairo_fill(cr);
    });
}

Surface spark(int n, double rotation)
{
    const double c = n / 2.0;
    return glowing(n, n, 3, palette::hotPink, [&](cairo_t* cr) {
        Rng rng(static_cast<std::uint64_t>(rotation * 1000) + 7);
        for (int k = 0; k < 6; ++k) {
            double a = rotation + k * M_PI / 3 + rng.range(-0.2, 0.2), len = rng.range(0.6, 1.0) * (n / 2.0 - 2);
            cairo_new_path(cr);
            cairo_move_to(cr, c, c);
            double mx = c + std::cos(a + 0.3) * len * 0.5, my = c + std::sin(a + 0.3) * len * 0.5;
            cairo_line_to(cr, mx, my);
            cairo_line_to(cr, c + std::cos(a) * len, c + std::sin(a) * len);
            // The rays are part of the glow, see-through; the solid heart below is the shot.
            setColor(cr, Color::hex(0xffd0ea, 0.7));
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        // A solid, dark-edged white heart, so the spark reads as a shot on any ground.
        const double r = n * (0.2 + 0.2 * style.coreGrow);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        setRadial(cr, c, c, r, {{0, Color(1, 1, 1)}, {core(0.6), Color(1, 1, 1)}, {1, Color::hex(0xffd0ea)}});
        cairo_fill_preserve(cr);
        darkRim(cr);
    });
}

// Lock-on impact sparks: a starburst of thin rays.
Surface burst(int seed)
{
    const int N = 80;
    const double c = N / 2.0;
    return glowing(N, N, 4, palette::cyan, [&](cairo_t* cr) {
        Rng rng(seed);
        int rays = seed == 1 ? 10 : 7;
        for (int k = 0; k < rays; ++k) {
            double a = 2 * M_PI * k / rays + rng.range(-0.25, 0.25), len = rng.range(0.55, 1.0) * (c - 4);
            double wdt = rng.range(0.06, 0.12);
            cairo_new_path(cr);
            // A ray is a thin triangle whose base lies on a circle of radius 4 and is at most
            // about 1 wide. The soft dot painted last hides where the bases meet.
            cairo_move_to(cr, c + std::cos(a - wdt) * 4, c + std::sin(a - wdt) * 4);
            cairo_line_to(cr, c + std::cos(a) * len, c + std::sin(a) * len);
            cairo_line_to(cr, c + std::cos(a + wdt) * 4, c + std::sin(a + wdt) * 4);
            cairo_close_path(cr);
            setColor(cr, Color::hex(0xe8fcff));
            cairo_fill(cr);
        }
        softDot(cr, c, c, 12, Color(1, 1, 1), 0.4);
    });
}

Surface streak(int w, int h, const Color& tint)
{
    Surface s(w, h);
    Context cr(s);
    const double c = w / 2.0;
    setLinear(cr, 0, 0, 0, h, {{0, tint.withAlpha(0)}, {0.35, tint.withAlpha(0.9)}, {0.7, Color(1, 1, 1, 1)}, {1, tint.withAlpha(0)}});
    cairo_new_path(cr);
    // A bright bar, 0.6 of the width, lies under a faint wash across the full width. Both
    // gradients are clear at y 0 and h, so neither shows a cut end.
    roundedRect(cr, c - w * 0.3, 0, w * 0.6, h, w * 0.3);
    cairo_fill(cr);
    setLinear(cr, 0, 0, 0, h, {{0, tint.withAlpha(0)}, {0.5, tint.withAlpha(0.35)}, {1, tint.withAlpha(0)}});
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    return s;
}

// One segment of plane 2's laser: 51 points tall and periodic along its
// length, so the stacked, scrolling segments form one seamless beam.
Surface laserSegment()
{
    const int W = 36, H = 51;
    Surface s(W, H);
    // Pixels are written directly below, so cairo must finish pending drawing first and be told of
    // the change afterwards with markDirty.
    s.flush();
    std::uint32_t* px = s.pixels();
    const int stride = s.stride() / 4;
    for (int y = 0; y < H; ++y) {
        // Row 51 would have phase 2 pi, the same as row 0, and both sines use whole multiples of
        // phase. A fractional multiple would show a seam at each joint.
        double phase = 2 * M_PI * y / H;
        double pulse = 0.5 + 0.5 * std::sin(phase);
        for (int x = 0; x < W; ++x) {
            double d = std::fabs(x + 0.5 - W / 2.0) / (W / 2.0);
            double width = 0.75 + 0.15 * std::sin(phase * 2 + 1.0);
            double edge = std::max(0.0, 1 - d / width);
            double core = std::max(0.0, 1 - d / (0.22 + 0.06 * pulse));
            double a = std::min(1.0, edge * edge * 0.9 + core);
            Color c = Color::hex(0x8a5cff).mix(Color::hex(0x7ff0ff), std::min(1.0, edge * 1.4)).mix(Color(1, 1, 1), core);
            std::uint32_t A = static_cast<std::uint32_t>(std::lround(a * 255));
            // Cairo's ARGB32 is premultiplied, so channels are scaled by the rounded alpha A, not
            // by 255. With a at 0.5, A is 128 and white stores 128 in each channel.
            auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * A)); };
            px[static_cast<size_t>(y) * stride + x] = (A << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    s.markDirty();
    return s;
}

} // namespace

// The kinds the enemy fires (Bull9 draws its kinds 6 and 7 with picture 13;
// 27 and 28 are the sparks the chain lightning throws).
constexpr int kEnemyBulletKinds[] = {4, 5, 6, 9, 10, 13, 27, 28};

Surface bulletFrame(int kind)
{
    switch (kind) {
    case 0: return needle(12, 34, palette::cyan);
    case 1: return bolt(26, 46, palette::blue, palette::cyan);
    case 4: return orb(22, palette::hotPink, Color::hex(0xffc4e0), 0.55);
    case 5: return drop(16, 30, palette::hotOrange, Color::hex(0xffd8a0));
    case 6: return shuriken(28, Color::hex(0xff2dd0), Color::hex(0xffc8f6));
    case 7: return lance(12, 36, palette::blue, Color::hex(0xc8f0ff), false);
    case 8: return missile();
    case 9: return lance(14, 34, palette::hotRed, Color::hex(0xffc8bc), true);
    case 10: return orb(30, palette::hotOrange, Color::hex(0xffe4a0), 0.55);
    case 13: return orb(24, Color::hex(0xd62dff), Color::hex(0xffc4f6), 0.55);
    case 27: return spark(26, 0.0);
    case 28: return spark(26, 0.5);
    case 31: return waveShot(128, 176, 26, 112, 40, 80, palette::blue, palette::cyan);
    case 32: return waveShot(100, 140, 22, 66, 40, 90, Color::hex(0x8a5cff), Color::hex(0x7ff0ff));
    default: return orb(20, palette::hotRed, Color::hex(0xffa090), 0.35);
    }
}

void buildProjectiles(Output& out)
{
    Atlas atlas("bullet/gameBullet00", Atlas::Kind::Png);
    for (int kind : {0, 1, 4, 5, 6, 7, 8, 9, 10, 13, 27, 28, 31, 32}) atlas.add(fmt("b%d.png", kind), bulletFrame(kind));
    // The enemy's shots once more in the clear style, on the same canvas (the
    // same size, so hit boxes and play stay as they are).
    style = kClearStyle;
    for (int kind : kEnemyBulletKinds) atlas.add(fmt("b%d_clear.png", kind), bulletFrame(kind));
    style = kGameStyle;
    atlas.add("zidan2.png", streak(14, 64, palette::cyan));
    atlas.add("baodian1.png", burst(1));
    atlas.add("baodian2.png", burst(2));
    atlas.add("line.png", streak(6, 140, Color::hex(0xbff6ff)));
    atlas.add("dz3.png", laserSegment());
    atlas.write(out);
}

} // namespace assetgen
