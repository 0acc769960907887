#include "art/Planes.h"

#include <cmath>
#include <vector>

#include "art/Common.h"
#include "core/Atlas.h"
#include "core/Noise.h"
#include "core/Rng.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

constexpr double kCx = kPlaneW / 2.0;   // the plane's axis
constexpr double kNozzleY = kPlaneH - 8; // image row of the nozzles (node y 8)
constexpr double kNozzleDx = 13.5;       // nozzles at x 36 and 63

struct Livery {
    Color hull, hullShade, accent, trim, glass, glow;
};

const Livery kLiveries[3] = {
    // Falcon: white and blue, cyan energy.
    {Color::hex(0xeef3fa), Color::hex(0x8ea2bb), Color::hex(0x2a6cf0), Color::hex(0xc7d4e4), Color::hex(0x1b3a78),
     Color::hex(0x52e8ff)},
    // Viper: emerald with gold trim.
    {Color::hex(0x2fe0b0), Color::hex(0x0c6c68), Color::hex(0x0a4a52), Color::hex(0xffcf5a), Color::hex(0x0b2f3a),
     Color::hex(0xffe08a)},
    // Phantom: violet and lavender, cyan emitters.
    {Color::hex(0xa07bff), Color::hex(0x47289e), Color::hex(0xf1ecff), Color::hex(0xd9ccff), Color::hex(0x1c1050),
     Color::hex(0x7ff0ff)},
};

// How the roll shows: the wing on the low side looks shorter and darker.
struct Roll {
    double kLeft, kRight;     // span scale of each wing
    double shadeLeft, shadeRight;
    double shift;             // sideways shift of the spine highlight
};

Roll rollOf(double bank)
{
    double th = bank * 0.55;
    double c = std::cos(th), s = std::sin(th);
    return {c * (1 + 0.22 * s), c * (1 - 0.22 * s), std::max(0.0, -s) * 0.9, std::max(0.0, s) * 0.9, s * 3.0};
}

using Poly = std::vector<Pt>;

Poly lerp(const Poly& a, const Poly& b, double t)
{
    Poly o(a.size());
    for (size_t i = 0; i < a.size(); ++i) o[i] = {a[i].x + (b[i].x - a[i].x) * t, a[i].y + (b[i].y - a[i].y) * t};
    return o;
}

// Places a half shape (x measured outward from the axis) on one side.
Poly onSide(const Poly& half, int side, double k)
{
    Poly o(half.size());
    for (size_t i = 0; i < half.size(); ++i) o[i] = {kCx + side * half[i].x * k, half[i].y};
    return o;
}

void fillPoly(cairo_t* cr, const Poly& p, const Color& top, const Color& bottom, double y0, double y1)
{
    cairo_new_path(cr);
    polygon(cr, p);
    setLinear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

// A wing on one side with its leading-edge band and an energy line.
void drawWing(cairo_t* cr, const Livery& lv, const Poly& half, const Poly& band, int side, double k, double shade,
              double energy)
{
    Poly w = onSide(half, side, k);
    Color top = lv.hull.darker(0.05 + shade * 0.35), bottom = lv.hullShade.darker(shade * 0.35);
    fillPoly(cr, w, top, bottom, half.front().y, half[2].y + 6);
    Poly b = onSide(band, side, k);
    fillPoly(cr, b, lv.accent.lighter(0.15).darker(shade * 0.3), lv.accent.darker(0.2 + shade * 0.3), band.front().y,
             band[2].y);
    // Panel line from root to tip.
    cairo_new_path(cr);
    cairo_move_to(cr, kCx + side * (half[0].x + 2) * k, (half[0].y + half.back().y) / 2 + 2);
    cairo_line_to(cr, kCx + side * (half[1].x - 4) * k, (half[1].y + half[2].y) / 2 + 1);
    setColor(cr, lv.hullShade.darker(0.35).withAlpha(0.55));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Energy line, brighter when charged.
    if (energy > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + side * (half[0].x + 3) * k, half.back().y - 4);
        cairo_line_to(cr, kCx + side * (half[2].x - 5) * k, half[2].y - 2);
        setColor(cr, lv.glow.withAlpha(std::min(1.0, 0.35 + energy)));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

void drawNacelles(cairo_t* cr, const Livery& lv, double y0, double width, const Roll& r)
{
    for (int side = -1; side <= 1; side += 2) {
        double x = kCx + side * kNozzleDx;
        double shade = side < 0 ? r.shadeLeft : r.shadeRight;
        cairo_new_path(cr);
        roundedRect(cr, x - width / 2, y0, width, kNozzleY - y0 + 1, width / 2);
        setLinear(cr, x - width / 2, 0, x + width / 2, 0,
                  {{0, lv.trim.darker(0.25 + shade * 0.3)}, {0.4, lv.trim.lighter(0.2).darker(shade * 0.3)},
                   {1, lv.hullShade.darker(0.2 + shade * 0.3)}});
        cairo_fill(cr);
        // Intake ring and nozzle.
        cairo_new_path(cr);
        ellipse(cr, x, y0 + 3, width / 2 - 1, 2);
        setColor(cr, lv.hullShade.darker(0.5));
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, x - width / 2 + 1, kNozzleY - 5, width - 2, 6, 2);
        setColor(cr, Color::hex(0x1a1f27));
        cairo_fill(cr);
        softDot(cr, x, kNozzleY - 1, width * 0.55, lv.glow.lighter(0.3).withAlpha(0.95), 0.25);
    }
}

void drawFuselage(cairo_t* cr, const Livery& lv, const Poly& half, const Roll& r, double topY, double botY)
{
    cairo_new_path(cr);
    mirroredPolygon(cr, kCx, half);
    double w = 12;
    setLinear(cr, kCx - w + r.shift, 0, kCx + w + r.shift, 0,
              {{0, lv.hullShade.darker(0.1)}, {0.42, lv.hull.lighter(0.3)}, {0.6, lv.hull}, {1, lv.hullShade.darker(0.3)}});
    cairo_fill(cr);
    // Panel seams across the fuselage.
    cairo_save(cr);
    cairo_new_path(cr);
    mirroredPolygon(cr, kCx, half);
    cairo_clip(cr);
    for (double y = topY + 26; y < botY - 8; y += 17) {
        cairo_new_path(cr);
        cairo_move_to(cr, kCx - 14, y);
        cairo_line_to(cr, kCx + 14, y);
        setColor(cr, lv.hullShade.darker(0.3).withAlpha(0.35));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Spine highlight.
    cairo_new_path(cr);
    cairo_move_to(cr, kCx + r.shift * 0.5, topY + 8);
    cairo_line_to(cr, kCx + r.shift * 0.5, botY - 10);
    setColor(cr, Color(1, 1, 1, 0.45));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void drawCanopy(cairo_t* cr, const Livery& lv, double cy, double rx, double ry, double shift)
{
    cairo_new_path(cr);
    ellipse(cr, kCx + shift * 0.3, cy, rx, ry);
    setLinear(cr, 0, cy - ry, 0, cy + ry, {{0, lv.glass.lighter(0.55)}, {0.5, lv.glass}, {1, lv.glass.darker(0.4)}});
    cairo_fill_preserve(cr);
    setColor(cr, lv.hullShade.darker(0.4));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipse(cr, kCx - rx * 0.35 + shift * 0.3, cy - ry * 0.35, rx * 0.3, ry * 0.4);
    setColor(cr, Color(1, 1, 1, 0.7));
    cairo_fill(cr);
}

void navLights(cairo_t* cr, double xl, double xr, double y)
{
    softDot(cr, xl, y, 3.2, Color::hex(0xff5060, 0.95), 0.3);
    softDot(cr, xr, y, 3.2, Color::hex(0x60ff90, 0.95), 0.3);
}

// Falcon: a delta fighter whose wings swing forward and grow twin cannons.
void drawFalcon(cairo_t* cr, double bank, double d, double p)
{
    const Livery& lv = kLiveries[0];
    Roll r = rollOf(bank);
    double energy = 0.2 + 0.4 * d + 0.6 * p;
    // Engines hang under the wings and show behind their trailing edge.
    drawNacelles(cr, lv, 60, 11, r);
    Poly wingA = {{9, 44}, {44, 82}, {47, 90}, {38, 93}, {10, 89}};
    Poly wingB = {{9, 40}, {47, 60}, {49, 70}, {40, 78}, {10, 85}};
    Poly bandA = {{9, 44}, {44, 82}, {45, 86}, {9, 50}};
    Poly bandB = {{9, 40}, {47, 60}, {48, 64}, {9, 46}};
    Poly wing = lerp(wingA, wingB, d), band = lerp(bandA, bandB, d);
    Poly stab = {{7, 98}, {23, 104}, {23, 109}, {7, 108}};
    for (int side = -1; side <= 1; side += 2) {
        double k = side < 0 ? r.kLeft : r.kRight;
        double shade = side < 0 ? r.shadeLeft : r.shadeRight;
        drawWing(cr, lv, wing, band, side, k, shade, energy);
        Poly s = onSide(stab, side, k);
        fillPoly(cr, s, lv.trim, lv.hullShade, 98, 109);
        if (d > 0.05) {
            // Canards slide out of the nose.
            Poly can = {{6, 26}, {6 + 14 * d, 32}, {6 + 14 * d, 36}, {6, 37}};
            fillPoly(cr, onSide(can, side, k), lv.accent.lighter(0.2), lv.accent.darker(0.2), 26, 37);
            // Cannon prongs along the wing roots.
            double px = kCx + side * 19 * k, top = 50 - 32 * d;
            cairo_new_path(cr);
            roundedRect(cr, px - 2.5, top, 5, 58 - top, 2);
            setLinear(cr, px - 2.5, 0, px + 2.5, 0, {{0, lv.trim}, {0.5, Color(1, 1, 1)}, {1, lv.hullShade}});
            cairo_fill(cr);
            softDot(cr, px, top + 1, 3 + 3 * d, lv.glow.withAlpha(0.5 + 0.5 * d), 0.3);
        }
    }
    Poly body = {{0, 2}, {3, 9}, {6, 20}, {8.5, 36}, {9.5, 56}, {9, 90}, {6, 104}, {3, 109}, {0, 109}};
    drawFuselage(cr, lv, body, r, 2, 109);
    // Blue nose stripe.
    cairo_new_path(cr);
    mirroredPolygon(cr, kCx, {{0, 44}, {8.8, 46}, {9.2, 52}, {0, 50}});
    setColor(cr, lv.accent);
    cairo_fill(cr);
    drawCanopy(cr, lv, 27, 4, 9, r.shift);
    navLights(cr, kCx - wing[2].x * r.kLeft + 2, kCx + wing[2].x * r.kRight - 2, wing[2].y - 2);
}

// Viper: forward-swept wings; the nose splits to show the lock-on lens.
void drawViper(cairo_t* cr, double bank, double d, double p)
{
    const Livery& lv = kLiveries[1];
    Roll r = rollOf(bank);
    double energy = 0.2 + 0.4 * d + 0.6 * p;
    // Engines hang under the wings and show behind their trailing edge.
    drawNacelles(cr, lv, 70, 11, r);
    Poly wingA = {{10, 74}, {44, 50}, {48, 56}, {46, 63}, {12, 88}};
    Poly wingB = {{10, 68}, {41, 30}, {48, 33}, {47, 46}, {14, 86}};
    Poly bandA = {{10, 74}, {44, 50}, {45, 54}, {10, 79}};
    Poly bandB = {{10, 68}, {41, 30}, {43, 34}, {10, 73}};
    Poly wing = lerp(wingA, wingB, d), band = lerp(bandA, bandB, d);
    Poly tail = {{8, 92}, {25, 97}, {25, 104}, {8, 105}};
    for (int side = -1; side <= 1; side += 2) {
        double k = side < 0 ? r.kLeft : r.kRight;
        double shade = side < 0 ? r.shadeLeft : r.shadeRight;
        drawWing(cr, lv, wing, band, side, k, shade, energy);
        fillPoly(cr, onSide(tail, side, k), lv.hull, lv.hullShade, 92, 105);
        // Gold wingtip fins.
        Poly fin = {{wing[2].x - 6, wing[2].y - 2}, {wing[2].x + 1, wing[2].y - 6}, {wing[2].x, wing[3].y + 2},
                    {wing[2].x - 6, wing[3].y}};
        fillPoly(cr, onSide(fin, side, k), lv.trim.lighter(0.3), lv.trim.darker(0.3), wing[2].y - 6, wing[3].y + 2);
    }
    Poly body = {{0, 12}, {5, 18}, {9, 32}, {11.5, 52}, {12, 80}, {10, 100}, {5, 109}, {0, 109}};
    drawFuselage(cr, lv, body, r, 12, 109);
    // The lens: hidden under the nose, bright once it opens.
    if (d > 0.02) softDot(cr, kCx, 20, 4 + 9 * d, lv.glow.withAlpha(0.35 + 0.6 * d + 0.2 * p), 0.35);
    for (int side = -1; side <= 1; side += 2) {
        // Each nose half swings out about its root beside the canopy.
        cairo_save(cr);
        cairo_translate(cr, kCx + side * 9, 34);
        cairo_rotate(cr, side * d * 0.5);
        cairo_new_path(cr);
        polygon(cr, {{-side * 9.0, -22}, {-side * 4.0, -16}, {0, -2}, {side * 0.5, 2}, {-side * 9.0, 2}});
        setLinear(cr, -10, 0, 10, 0, {{0, lv.hull.lighter(0.2)}, {1, lv.hullShade}});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (d > 0.02) softDot(cr, kCx, 20, 3 + 4 * d, Color(1, 1, 0.9, 0.5 + 0.5 * d), 0.3);
    // Gold cheek stripes.
    cairo_new_path(cr);
    mirroredPolygon(cr, kCx, {{0, 56}, {11.8, 58}, {12, 62}, {0, 60}});
    setColor(cr, lv.trim);
    cairo_fill(cr);
    drawCanopy(cr, lv, 44, 5, 8, r.shift);
    navLights(cr, kCx - wing[1].x * r.kLeft + 2, kCx + wing[1].x * r.kRight - 2, wing[1].y + 4);
}

// Phantom: a flying wing; its outer panels fold forward into a W with four emitters.
void drawPhantom(cairo_t* cr, double bank, double d, double p)
{
    const Livery& lv = kLiveries[2];
    Roll r = rollOf(bank);
    double energy = 0.3 + 0.4 * d + 0.6 * p;
    // Engines hang under the wings and show behind their trailing edge.
    drawNacelles(cr, lv, 66, 11, r);
    Poly wingA = {{6, 30}, {30, 54}, {47, 72}, {48, 81}, {40, 85}, {26, 81}, {14, 94}, {6, 94}};
    Poly wingB = {{6, 30}, {30, 46}, {46, 40}, {49, 50}, {42, 68}, {26, 76}, {14, 94}, {6, 94}};
    Poly bandA = {{6, 30}, {30, 54}, {30, 59}, {6, 36}};
    Poly bandB = {{6, 30}, {30, 46}, {30, 51}, {6, 36}};
    Poly wing = lerp(wingA, wingB, d), band = lerp(bandA, bandB, d);
    for (int side = -1; side <= 1; side += 2) {
        double k = side < 0 ? r.kLeft : r.kRight;
        double shade = side < 0 ? r.shadeLeft : r.shadeRight;
        Poly w = onSide(wing, side, k);
        fillPoly(cr, w, lv.hull.darker(shade * 0.35), lv.hullShade.darker(shade * 0.35), 30, 94);
        fillPoly(cr, onSide(band, side, k), lv.accent.darker(shade * 0.3), lv.trim.darker(0.2 + shade * 0.3), 30, 59);
        // Outer panel line where the wing folds.
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + side * wing[1].x * k, wing[1].y);
        cairo_line_to(cr, kCx + side * wing[5].x * k, wing[5].y);
        setColor(cr, lv.hullShade.darker(0.4).withAlpha(0.7));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        // Energy vein.
        cairo_new_path(cr);
        cairo_move_to(cr, kCx + side * 10 * k, 70);
        cairo_line_to(cr, kCx + side * (wing[3].x - 4) * k, wing[3].y - 2);
        setColor(cr, lv.glow.withAlpha(std::min(1.0, 0.3 + energy)));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Twin fins.
        Poly fin = {{18, 78}, {21, 76}, {24, 96}, {20, 98}};
        fillPoly(cr, onSide(fin, side, k), lv.trim, lv.hullShade, 76, 98);
        // Emitter pods: tips always, inner pair when deformed.
        double tx = kCx + side * (wing[3].x - 3) * k, ty = wing[3].y - 3;
        softDot(cr, tx, ty, 3 + 3 * d + 2 * p, lv.glow.withAlpha(0.6 + 0.4 * d), 0.3);
        if (d > 0.05) {
            double ix = kCx + side * 30 * k, iy = wing[1].y + 2;
            cairo_new_path(cr);
            roundedRect(cr, ix - 2.5, iy - 6 * d, 5, 10, 2);
            setColor(cr, lv.accent);
            cairo_fill(cr);
            softDot(cr, ix, iy - 6 * d, 2 + 4 * d, lv.glow.withAlpha(0.9 * d), 0.3);
        }
    }
    Poly body = {{0, 4}, {4, 14}, {7, 34}, {8, 70}, {7, 100}, {4, 108}, {0, 108}};
    drawFuselage(cr, lv, body, r, 4, 108);
    drawCanopy(cr, lv, 30, 4, 10, r.shift);
    navLights(cr, kCx - wing[3].x * r.kLeft + 3, kCx + wing[3].x * r.kRight - 3, wing[3].y + 4);
}

// Banks come in eighths of the full bank, so the rows pass through a small
// set of poses and the atlas keeps each pose once however often it recurs.
constexpr double kBankSteps = 8;

double bankStep(double bank) { return std::round(bank * kBankSteps) / kBankSteps; }

// Row 0 timeline: transform (0..15), bank left (..23) and back (..31),
// charge pulse (..43, rising and falling through the same glows),
// bank right (..51), hold (52) and level out (..60).
void row0Pose(int n, double& bank, double& deform, double& pulse)
{
    constexpr int kPulseSteps = 12;
    bank = 0; pulse = 0; deform = 1;
    if (n <= 15) deform = smooth(n / 15.0);
    else if (n <= 23) bank = -(n - 15) / kBankSteps;
    else if (n <= 31) bank = -1 + (n - 23) / kBankSteps;
    else if (n < 43) pulse = std::sin(M_PI * std::min(n - 31, 43 - n) / kPulseSteps);
    else if (n <= 52) bank = std::min(1.0, (n - 43) / kBankSteps);
    else bank = 1 - (n - 52) / kBankSteps;
}

double row1Bank(int k)
{
    if (k <= 8) return -k / kBankSteps;
    if (k <= 36) return bankStep(-1 + 2.0 * (k - 8) / 29.0);
    return (45 - k) / kBankSteps;
}

// The glow worn over the hero: engine and cockpit light, pulsing.
Surface glowFrame(int i)
{
    Surface s(kPlaneW, kPlaneH);
    Context cr(s);
    double k = 0.55 + 0.15 * i;
    for (int side = -1; side <= 1; side += 2)
        softDot(cr, kCx + side * kNozzleDx, kNozzleY, 7 + 2.5 * i, Color::hex(0x9ff4ff, 0.55 * k), 0.2);
    softDot(cr, kCx, kNozzleY + 2, 18 + 3 * i, Color::hex(0x3ee8ff, 0.18 * k), 0.0);
    softDot(cr, kCx, 30, 6 + i, Color(1, 1, 1, 0.22 * k), 0.2);
    return s;
}

// The super-attack aura: 220 x 300, hung by its top centre at (40, 170) of
// the hero, so the plane sits at (119.5, 110) of the frame.
constexpr int kAuraW = 220, kAuraH = 300;
constexpr double kAuraPx = 119.5, kAuraPy = 110;

// Behind the plane: blue flames licking back from a white-hot core, pulled
// into a long tail as the plane races forward.
Surface auraBack(int i)
{
    Noise noise(0xA11A);
    const double ph = 2 * M_PI * i / 7.0;
    return shade(kAuraW, kAuraH, [&](double x, double y) {
        double dx = x - kAuraPx, dy = y - kAuraPy;
        double tail = std::max(0.0, dy) / (kAuraH - kAuraPy); // 0 at the plane, 1 at the bottom
        double halfW = 66 * (1 - 0.6 * tail) + 6;
        double reachUp = 78;
        double ex = dx / halfW, ey = dy < 0 ? dy / reachUp : dy / (kAuraH - kAuraPy - 6);
        double r = std::sqrt(ex * ex + ey * ey);
        // Flame tongues: noise stretched along the flight, scrolling down.
        double tongues = noise.fbm(x / 16.0 + std::cos(ph) * 0.8, y / 46.0 - i * 0.55 + std::sin(ph) * 0.8, 0, 0, 4);
        double f = 1 - r + 0.45 * tongues * (0.4 + tail);
        if (f <= 0) return Color(0, 0, 0, 0);
        double core = std::exp(-(dx * dx + dy * dy * 0.6) / (2 * 38.0 * 38.0));
        double heat = std::clamp(f * 1.05 + core * 0.3 + 0.2 * tongues, 0.0, 1.0);
        Color c = Color::hex(0x1030c0).mix(Color::hex(0x2f8cff), smooth(heat / 0.45)).mix(Color::hex(0x7fe8ff), smooth((heat - 0.4) / 0.4));
        c = c.mix(Color(1, 1, 1), smooth((heat - 0.9) / 0.1) * 0.8);
        double a = smooth(f / 0.3) * (0.28 + 0.5 * heat) * (1 - 0.5 * tail);
        return c.withAlpha(a);
    });
}

Surface auraFront(int i)
{
    Surface s(kAuraW, kAuraH);
    {
        Context cr(s);
        double ph = 2 * M_PI * i / 7.0;
        // A shimmering shield ring around the plane.
        for (int k = 0; k < 3; ++k) {
            double rr = 62 + 4 * std::sin(ph + k * 2.1);
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, kAuraPx, kAuraPy);
            cairo_scale(cr, 1.0, 1.12);
            cairo_arc(cr, 0, 0, rr, ph + k * 2.1, ph + k * 2.1 + 1.9);
            cairo_restore(cr);
            setColor(cr, Color::hex(0xbff6ff, 0.55));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
        // Speed streaks trailing behind.
        Rng rng(0xB51 + i);
        for (int k = 0; k < 9; ++k) {
            double x = kAuraPx + rng.range(-48, 48);
            double y0 = kAuraPy + 40 + rng.range(0, 60), len = rng.range(40, 110);
            setLinear(cr, 0, y0, 0, y0 + len, {{0, Color::hex(0xe8fcff, 0.7)}, {1, Color::hex(0x3ee8ff, 0)}});
            cairo_new_path(cr);
            cairo_move_to(cr, x, y0);
            cairo_line_to(cr, x, y0 + len);
            cairo_set_line_width(cr, rng.range(1.0, 2.4));
            cairo_stroke(cr);
        }
    }
    Surface g = glowFrom(s, 4, Color::hex(0x3ee8ff), 0.9);
    paintOnto(g, s, 0, 0);
    return g;
}

} // namespace

void drawPlaneShape(cairo_t* cr, int plane, double bank, double deform, double pulse)
{
    if (plane == 0) drawFalcon(cr, bank, deform, pulse);
    else if (plane == 1) drawViper(cr, bank, deform, pulse);
    else drawPhantom(cr, bank, deform, pulse);
}

void drawNozzleGlow(cairo_t* cr, int plane)
{
    for (int side = -1; side <= 1; side += 2)
        softDot(cr, kCx + side * kNozzleDx, kNozzleY, 5, kLiveries[plane].glow.lighter(0.5).withAlpha(0.9), 0.35);
}

Surface planePicture(int plane, double bank, double deform, double pulse, double scale)
{
    const int W = static_cast<int>(std::lround(kPlaneW * scale)), H = static_cast<int>(std::lround(kPlaneH * scale));
    Surface s(W, H);
    {
        Context cr(s);
        cairo_scale(cr, scale, scale);
        drawPlaneShape(cr, plane, bank, deform, pulse);
    }
    Surface o = outlined(s, palette::ink.withAlpha(0.9), 1.1 * scale);
    // Emissive glow of the nozzles over the outline.
    Context cr(o);
    cairo_scale(cr, scale, scale);
    drawNozzleGlow(cr, plane);
    return o;
}

Surface planeRow0(int plane, int n)
{
    double b, d, p;
    row0Pose(n, b, d, p);
    return planePicture(plane, b, d, p);
}

Surface planeRow1(int plane, int n) { return planePicture(plane, row1Bank(n), 0, 0); }

void buildPlanes(Output& out)
{
    for (int plane = 0; plane < 3; ++plane) {
        Atlas atlas(fmt("game/play%d", plane), Atlas::Kind::Png);
        for (int n = 0; n <= 60; ++n) atlas.add(fmt("p_%d_0_%d.png", plane, n), planeRow0(plane, n));
        for (int n = 1; n <= 44; ++n) atlas.add(fmt("p_%d_1_%d.png", plane, n), planeRow1(plane, n));
        if (plane == 0) {
            for (int i = 1; i <= 4; ++i) atlas.add(fmt("playLf%d.png", i), glowFrame(i));
            for (int i = 1; i <= 7; ++i) {
                atlas.add(fmt("bs_1_%d.png", i), auraFront(i));
                atlas.add(fmt("bs_%d.png", i), auraBack(i));
            }
        }
        atlas.write(out);
    }
}

} // namespace assetgen
