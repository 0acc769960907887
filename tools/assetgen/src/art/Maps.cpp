#include "art/Maps.h"

#include <cmath>
#include <functional>
#include <vector>

#include "art/Common.h"
#include "core/Atlas.h"
#include "core/Noise.h"
#include "core/Rng.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

constexpr int kW = 480, kH = 800;
// Noise cells of 50 points: 16 cells down the map, so it repeats every 800.
constexpr double kCell = 50.0;
constexpr int kPeriod = static_cast<int>(kH / kCell);

double ramp(double a, double b, double v) { return std::clamp((v - a) / (b - a), 0.0, 1.0); }

// Periodic noise over the map: x is free, y wraps every 800 points. The y
// scale is snapped so that a whole number of cells fits the map height.
struct NoiseAt {
    const Noise& n;
    static int periodFor(double sy) { return std::max(1, static_cast<int>(std::lround(kPeriod * sy))); }
    double fbm(double x, double y, double sx, double sy, int oct, double gain = 0.5) const
    {
        int py = periodFor(sy);
        return n.fbm(x / kCell * sx, y / kCell * py / kPeriod, 0, py, oct, gain);
    }
    double ridged(double x, double y, double sx, double sy, int oct) const
    {
        int py = periodFor(sy);
        return n.ridged(x / kCell * sx, y / kCell * py / kPeriod, 0, py, oct);
    }
};

Color sea(double x, double y)
{
    static const Noise n(0x5EA);
    NoiseAt N{n};
    double depth = N.fbm(x, y, 0.25, 0.25, 3);
    double swell = N.fbm(x, y, 1 * 0.5, 1, 4);
    double crest = N.ridged(x, y, 2 * 0.35, 2 * 1.6, 3);
    double sparkle = std::pow(std::max(0.0, N.fbm(x, y, 4, 4, 2)), 3);
    // Whitecaps: only where a crest is sharp and the wind noise is high.
    double wind = std::max(0.0, N.fbm(x + 1300, y, 0.6, 0.6, 2));
    double caps = std::pow(crest, 14) * smooth((wind - 0.25) / 0.3);
    Color deep = Color::hex(0x0c2644).mix(Color::hex(0x12385c), 0.5 + 0.5 * depth);
    Color mid = Color::hex(0x174466).mix(Color::hex(0x1c5070), 0.5 + 0.5 * depth);
    Color c = deep.mix(mid, 0.5 + 0.5 * swell);
    c = c.mix(Color::hex(0x3f6f8e), std::pow(crest, 6) * 0.55);
    c = c.mix(Color::hex(0x8fb4c8), sparkle * 0.35);
    c = c.mix(Color::hex(0xb8d0dc), caps * 0.45);
    return c;
}

// Shore distance profile for the coast: land hugs both edges.
double coastShore(double x, double y, const NoiseAt& N)
{
    double wob = N.fbm(0, y, 0.5, 0.5, 3) * 55 + N.fbm(100, y, 2, 2, 2) * 12;
    double left = 95 + wob, right = kW - 95 + N.fbm(300, y, 0.5, 0.5, 3) * 55;
    return std::min(x - left, right - x); // >0 water, <0 land
}

Color coast(double x, double y)
{
    static const Noise n(0xC0A5);
    NoiseAt N{n};
    double d = coastShore(x, y, N);
    Color water = sea(x, y).mix(Color::hex(0x1d6a78), ramp(60, 0, d) * 0.7);
    if (d > 0) {
        double foam = std::pow(ramp(14, 0, d), 2) * (0.6 + 0.4 * N.fbm(x, y, 4, 4, 2));
        return water.mix(Color::hex(0xa8c8c8), foam * 0.55);
    }
    double inland = -d;
    double grass = N.fbm(x, y, 1.5, 1.5, 4);
    Color sand = Color::hex(0x9c8a62).mix(Color::hex(0x85764f), 0.5 + 0.5 * N.fbm(x, y, 3, 3, 2));
    Color green = Color::hex(0x2f5430).mix(Color::hex(0x44683a), 0.5 + 0.5 * grass);
    Color forest = Color::hex(0x1f3b24);
    Color land = sand.mix(green, ramp(8, 26, inland));
    land = land.mix(forest, ramp(0.1, 0.5, grass) * ramp(30, 60, inland) * 0.8);
    return land;
}

Color desert(double x, double y)
{
    static const Noise n(0xDE5E);
    NoiseAt N{n};
    // Long dune crests running across the screen, lit from the top left.
    double warp = N.fbm(x, y, 0.5, 0.5, 2) * 25;
    double h = N.fbm(x + (warp) / 0.35, y, 0.5 * 0.35, 0.5 * 0.9, 4, 0.45);
    double hUp = N.fbm(x + (warp) / 0.35, y - 3, 0.5 * 0.35, 0.5 * 0.9, 4, 0.45);
    double slope = (h - hUp) * 18;
    // 70 ripples down the map, so the pattern repeats with it.
    double ripples = 0.5 + 0.5 * std::sin(y * (2 * M_PI * 70 / kH) + x * 0.12 + N.fbm(x, y, 2, 2, 2) * 14);
    Color base = Color::hex(0x8a6c44).mix(Color::hex(0xa5835a), 0.5 + 0.5 * h);
    Color c = base.mix(Color::hex(0x5e4428), std::clamp(-slope, 0.0, 1.0) * 0.6);
    c = c.mix(Color::hex(0xb89870), std::clamp(slope, 0.0, 1.0) * 0.4);
    c = c.mix(Color::hex(0x7a5e3c), ripples * 0.12);
    // A few dark rock outcrops.
    double rock = N.ridged(x + 300, y, 1, 1, 3);
    c = c.mix(Color::hex(0x4a3828), std::pow(std::max(0.0, rock - 0.75) / 0.25, 2) * 0.3);
    return c.scaled(0.78);
}

// Mesa country: terraced rock lit from the top left, a dry riverbed between.
double mesaHeight(double x, double y, const NoiseAt& N)
{
    double h = 0.5 + 0.5 * N.fbm(x, y, 0.5 * 0.8, 0.5, 4, 0.5);
    double t = h * 5;
    double step = std::floor(t), frac = t - step;
    return (step + smooth((frac - 0.7) / 0.3)) / 5; // flat terraces with steep risers
}

Color canyon(double x, double y)
{
    static const Noise n(0xCA7);
    NoiseAt N{n};
    double h = mesaHeight(x, y, N);
    double light = (h - mesaHeight(x - 2, y - 2, N)) * 14; // >0 faces the light
    double grain = N.fbm(x, y, 4, 4, 2);
    Color low = Color::hex(0x5a3424), high = Color::hex(0x9a6444);
    Color c = low.mix(high, h);
    c = c.mix(Color::hex(0xc08a62), std::clamp(light, 0.0, 1.0) * 0.5);
    c = c.mix(Color::hex(0x2a160e), std::clamp(-light, 0.0, 1.0) * 0.6);
    c = c.mix(Color::hex(0x6a4a34), 0.15 + 0.1 * grain);
    // The riverbed keeps to the lowest ground.
    double river = std::fabs(x - 240 - N.fbm(0, y, 0.5, 0.5, 3) * 140) / 26.0;
    c = c.mix(Color::hex(0x4e463c), ramp(1.0, 0.3, river) * 0.75);
    return c.scaled(0.82);
}

Color clouds(double x, double y)
{
    static const Noise n(0xC10D);
    NoiseAt N{n};
    double cover = N.fbm(x, y, 0.5, 0.5, 5, 0.55);
    double puff = N.fbm(x + 500, y, 1, 1, 4);
    Color sky = Color::hex(0x2a5c8c).mix(Color::hex(0x3a72a4), 0.5 + 0.5 * puff);
    double cl = ramp(-0.15, 0.45, cover);
    Color cloud = Color::hex(0x9fb4c8).mix(Color::hex(0xd0dce6), ramp(0.2, 0.7, puff + cover));
    Color c = sky.mix(cloud, cl * 0.85);
    // Shadows under the thicker clouds.
    c = c.darker(ramp(0.3, 0.7, N.fbm(x - 8, y + 10, 0.5, 0.5, 4, 0.55)) * 0.15);
    return c.scaled(0.85);
}

Color storm(double x, double y)
{
    static const Noise n(0x570F);
    NoiseAt N{n};
    double cover = N.fbm(x, y, 0.5, 0.5, 5, 0.6);
    double glow = std::pow(std::max(0.0, N.fbm(x + 900, y, 0.5, 0.5, 3)), 2);
    Color base = Color::hex(0x1c1a38).mix(Color::hex(0x35305a), ramp(-0.4, 0.6, cover));
    Color c = base.mix(Color::hex(0x6a5aa0), glow * 0.6);
    c = c.mix(Color::hex(0x0e0c20), ramp(0.1, -0.5, cover) * 0.6);
    return c;
}

// Stars: sparse points from a hashed lattice, periodic in y.
double stars(double x, double y, std::uint64_t seed, double density)
{
    const int cell = 16;
    int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    double best = 0;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            int wy = ((gy % (kH / cell)) + kH / cell) % (kH / cell);
            Rng r(seed ^ (static_cast<std::uint64_t>(gx + 1000) * 73856093ull) ^ (static_cast<std::uint64_t>(wy) * 19349663ull));
            if (!r.chance(density)) continue;
            double sx = gx * cell + r.uniform() * cell, sy = gy * cell + r.uniform() * cell;
            double mag = r.range(0.3, 1.0), size = r.range(0.6, 1.6);
            double d = std::hypot(x - sx, y - sy) / size;
            best = std::max(best, mag * std::exp(-d * d));
        }
    return best;
}

// High above the clouds: a dark sky, thin cloud streaks far below, and
// aurora curtains hanging down the screen.
Color orbit(double x, double y)
{
    static const Noise n(0x0B17);
    NoiseAt N{n};
    Color c = Color::hex(0x060b1c).mix(Color::hex(0x0e1a36), 0.5 + 0.5 * N.fbm(x, y, 0.5, 0.5, 3));
    double streak = std::pow(std::max(0.0, N.fbm(x, y, 1 * 0.25, 1 * 2.5, 4)), 2);
    c = c.mix(Color::hex(0x3a4a6a), streak * 0.5);
    for (int k = 0; k < 2; ++k) {
        double path = 120 + k * 240 + N.fbm(k * 50.0, y, 0.5, 0.5 * 0.6, 3) * 110;
        double d = (x - path) / 34.0;
        double curtain = std::exp(-d * d) * (0.55 + 0.45 * N.fbm(x, y + k * 18.0, 3, 0.5, 3));
        c = c.mix(Color::hex(0x2fb89a), curtain * 0.3);
    }
    double s = stars(x, y, 0x57A6, 0.35);
    return c.mix(Color::hex(0xcfe0ff), s * 0.7);
}

Color space(double x, double y)
{
    static const Noise n(0x5ACE);
    NoiseAt N{n};
    double neb = N.fbm(x, y, 0.5, 0.5, 5, 0.55);
    double neb2 = N.fbm(x + 777, y, 1, 1, 4);
    Color c = Color::hex(0x05050f);
    c = c.mix(Color::hex(0x3a1a52), ramp(0.0, 0.7, neb) * 0.6);
    c = c.mix(Color::hex(0x0f4a58), ramp(0.1, 0.8, neb2) * 0.4);
    double s = stars(x, y, 0x5EED, 0.45);
    return c.mix(Color(1, 1, 1), s * 0.75);
}

using MapFn = std::function<Color(double, double)>;

// Maps 4|5 and 6|7 meet without a transition image, so each pair shares a
// band around its tile edge: map 5's bottom then meets map 4's top seamlessly.
Color withBand(const MapFn& base, const MapFn& band, double x, double y)
{
    double dist = std::min(y, kH - y);
    double w = 1 - smooth(dist / 90.0);
    if (w <= 0) return base(x, y);
    return base(x, y).mix(band(x, y), w);
}

MapFn mapFn(int m)
{
    switch (m) {
    case 0: return sea;
    case 1: return coast;
    case 2: return desert;
    case 3: return canyon;
    case 4: return [](double x, double y) { return withBand(clouds, storm, x, y); };
    case 5: return [](double x, double y) { return withBand(storm, storm, x, y); };
    case 6: return [](double x, double y) { return withBand(orbit, space, x, y); };
    default: return [](double x, double y) { return withBand(space, space, x, y); };
    }
}

// The transition image between map a (old, below) and a + 1 (new, above):
// its top row continues the new map, its bottom row the old one.
Surface transition(const Surface& oldMap, const Surface& newMap, int a)
{
    static const Noise n(0x7A45);
    oldMap.flush();
    newMap.flush();
    const std::uint32_t* op = oldMap.pixels();
    const std::uint32_t* np = newMap.pixels();
    const int stride = oldMap.stride() / 4;
    auto unpack = [](std::uint32_t p) {
        return Color(((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0);
    };
    return shade(kW, kH / 2, [&](double x, double y) {
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        Color nw = unpack(np[static_cast<size_t>(iy) * stride + ix]);
        Color od = unpack(op[static_cast<size_t>((iy + 400) % kH) * stride + ix]);
        // A ragged blend line with a veil of haze over it.
        double edge = (y / 400.0) + 0.18 * n.fbm(x / 90.0, y / 90.0, 0, 0, 4);
        double w = smooth((edge - 0.15) / 0.7);
        Color c = nw.mix(od, w);
        double veil = std::pow(std::max(0.0, 1 - std::fabs(y - 200) / 200.0), 2) * (0.5 + 0.5 * n.fbm(x / 60.0, y / 40.0, 0, 0, 4));
        Color haze = (a == 3) ? Color::hex(0xaabccc) : (a == 5 ? Color::hex(0x2a2a50) : Color::hex(0x8a9aa8));
        return c.mix(haze, veil * (a == 3 ? 0.6 : 0.3));
    });
}

// ----------------------------------------------------------- scenery
// Edge pieces for maps 0 and 1 (normal blending): variants 0 and 2 hug the
// left edge, 1 and 3 the right edge (the sprite's anchor sits on the edge).
Surface edgePiece(int map, int variant)
{
    const int W = 170, H = 230;
    const bool right = variant % 2 == 1;
    Noise n(0xED6E + map * 10 + variant);
    Rng rng(fmt("edge%d", map * 10 + variant));
    Surface s = shade(W, H, [&](double x, double y) {
        double ex = right ? W - x : x; // distance from the screen edge
        double cy = H / 2.0;
        // An island (map 0) or a headland (map 1) bulging from the edge.
        double reach = (map == 0 ? 105 : 140) * (0.75 + 0.25 * std::sin(variant * 1.7)) *
                       std::sqrt(std::max(0.0, 1 - std::pow((y - cy) / (H / 2.0 - 8), 2)));
        double wob = n.fbm(x / 40.0, y / 40.0, 0, 0, 4) * 26;
        double d = reach + wob - ex; // >0 land
        if (d < -22) return Color(0, 0, 0, 0);
        if (d < 0) {
            // Shallow water and surf around the land.
            double foam = std::pow(ramp(-7, 0, d), 2);
            Color shallow = Color::hex(0x2a7a84);
            return shallow.mix(Color::hex(0xc8dcdc), foam * 0.8).withAlpha(std::max(ramp(-22, 0, d) * 0.45, foam * 0.8));
        }
        double tone = n.fbm(x / 25.0 + 50, y / 25.0, 0, 0, 4);
        Color rock = Color::hex(0x6a665c).mix(Color::hex(0x8a8474), 0.5 + 0.5 * tone);
        Color sand = Color::hex(0xa89a70);
        Color green = Color::hex(0x2e5a30).mix(Color::hex(0x3f7038), 0.5 + 0.5 * n.fbm(x / 12.0, y / 12.0, 0, 0, 3));
        Color c = sand.mix(map == 0 ? green : rock, ramp(4, 16, d));
        if (map == 1) c = c.mix(green, ramp(22, 40, d) * 0.85);
        // Shade the side away from the light.
        double shadeK = ramp(0, 25, d) * 0.15;
        return c.darker(shadeK).scaled(0.8);
    });
    // Trees or rocks on top.
    Context cr(s);
    int count = map == 0 ? 9 : 12;
    for (int i = 0; i < count; ++i) {
        double ty = rng.range(50, H - 50), tx = rng.range(10, map == 0 ? 60 : 85);
        if (right) tx = W - tx;
        double r = rng.range(5, 10);
        setColor(cr, Color(0, 0, 0, 0.25));
        cairo_new_path(cr);
        cairo_arc(cr, tx + 3, ty + 4, r, 0, 2 * M_PI);
        cairo_fill(cr);
        setRadial(cr, tx - r * 0.3, ty - r * 0.3, r * 1.2, {{0, Color::hex(0x5f8a48)}, {1, Color::hex(0x1f3f22)}});
        cairo_new_path(cr);
        cairo_arc(cr, tx, ty, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return s;
}

// Luminous pieces for maps 2..7 (drawn additively, so black is nothing).
Surface glowPiece(int map, int variant)
{
    const int N = 200;
    Noise n(0x6E0 + map * 10 + variant);
    Rng rng(fmt("glow%d", map * 10 + variant));
    const double c = N / 2.0;
    Color tint;
    double strength;
    switch (map) {
    case 2: tint = Color::hex(0xc89a60); strength = 0.22; break; // drifting dust
    case 3: tint = Color::hex(0xb8c0c8); strength = 0.26; break; // mist over the rocks
    case 4: tint = Color::hex(0xe8f0ff); strength = 0.38; break; // clouds
    case 5: tint = Color::hex(0x9a7aff); strength = 0.3; break;  // lit storm clouds
    case 6: tint = Color::hex(0x9fd8ff); strength = 0.35; break; // starlight
    default: tint = Color::hex(0xd07aff); strength = 0.3; break; // nebula
    }
    Surface s = shade(N, N, [&](double x, double y) {
        double dx = (x - c) / c, dy = (y - c) / c;
        double r = std::sqrt(dx * dx * (map <= 4 ? 0.6 : 1.0) + dy * dy);
        double body = 1 - r + 0.55 * n.fbm(x / 45.0, y / 45.0, 0, 0, 5);
        if (body <= 0) return Color(0, 0, 0, 1);
        // Fade out well before the frame edge: additive sprites must not show their box.
        double edge = std::min(std::min(x, N - x), std::min(y, N - y));
        double detail = 0.5 + 0.5 * n.fbm(x / 14.0 + 40, y / 14.0, 0, 0, 3);
        double v = smooth(body / 0.7) * (0.5 + 0.5 * detail) * strength * smooth((edge - 4) / 30.0);
        return Color(tint.r * v, tint.g * v, tint.b * v, 1.0);
    });
    Context cr(s);
    if (map >= 6) {
        // A few bright stars, or a small glowing moon.
        for (int i = 0; i < 6; ++i) softDot(cr, rng.range(20, N - 20), rng.range(20, N - 20), rng.range(3, 7), Color(1, 1, 1, 0.8), 0.2);
        if (variant == 1) {
            setRadial(cr, c - 8, c - 8, 30, {{0, Color::hex(0x6a8ab0)}, {0.8, Color::hex(0x2a3a60)}, {1, Color(0, 0, 0, 0)}});
            cairo_new_path(cr);
            cairo_arc(cr, c, c, 26, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (map == 5 && variant == 2) {
        // A distant lightning bolt inside the cloud.
        cairo_new_path(cr);
        double x = c + 10, y = 30;
        cairo_move_to(cr, x, y);
        for (int i = 0; i < 6; ++i) {
            x += rng.range(-14, 14);
            y += rng.range(14, 24);
            cairo_line_to(cr, x, y);
        }
        setColor(cr, Color::hex(0xd8d0ff, 0.55));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    return s;
}

} // namespace

Surface mapPicture(int m)
{
    MapFn f = mapFn(m);
    return shade(kW, kH, [&](double x, double y) { return f(x, y); });
}

void buildMaps(Output& out)
{
    std::vector<Surface> maps;
    for (int m = 0; m < 8; ++m) {
        maps.push_back(mapPicture(m));
        out.jpeg(fmt("map/m%d.jpg", m), maps.back(), 88);
    }
    // Changes 4 -> 5 and 6 -> 7 show no transition image.
    for (int a : {0, 1, 2, 3, 5}) out.jpeg(fmt("map/m%d-%d.jpg", a, a + 1), transition(maps[a], maps[a + 1], a), 88);

    Atlas sheet0("map/sceneMap0", Atlas::Kind::Png);
    for (int m = 0; m <= 1; ++m)
        for (int v = 0; v < 4; ++v) sheet0.add(fmt("%dt%d.png", m, v), edgePiece(m, v));
    sheet0.write(out);
    for (int s = 1; s <= 3; ++s) {
        Atlas sheet(fmt("map/sceneMap%d", s), Atlas::Kind::AdditiveJpeg);
        for (int m = 2 * s; m <= 2 * s + 1; ++m)
            for (int v = 0; v < 4; ++v) sheet.add(fmt("%dt%d.png", m, v), glowPiece(m, v));
        sheet.write(out);
    }
}

} // namespace assetgen
