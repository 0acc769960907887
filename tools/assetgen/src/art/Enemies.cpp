/*
 * Draws the enemy ships, turrets, shot effects, pickups and notice letters with cairo and packs
 * them as frames of one atlas. A ship starts from a table of boxes and turret mounts in node
 * space; drawBody flips these to image space, classes each box by its proportions, then paints
 * beams, parts, engines, sockets and lights from back to front before the ink outline. Turret
 * frames and hull sockets take their radius from the same function, so they fit each other. Random
 * details come from generators local to one drawing, so no state passes between frames.
 * buildEnemies adds the frames and writes the atlas last.
 */
#include "art/Enemies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Common.h"
#include "core/Atlas.h"
#include "core/Rng.h"
#include "core/Text.h"

namespace assetgen {

namespace {

// ---------------------------------------------------------------- geometry
// Hit boxes and turret places in node space (origin bottom-left, y up), as
// the enemy code tests them. The frames are sized to hold them.
struct Box { double x, y, w, h; };

// A body's frame size in pixels, with boxes and mounts measured from the frame's bottom-left
// corner. The art is generated from these numbers, so changing a box reshapes the ship as drawn.
// Mount order matters too: mountRadius treats index 1 of a size 3 ship as the middle turret.
struct BodyShape {
    int w, h;
    std::vector<Box> boxes;
    std::vector<Pt> mounts; // turret places, node space
};

// Looks up the layout of one ship. The tables hold 9, 6, 5 and 4 types for sizes 0 to 3. A type
// outside its table is clamped to the nearest row, and a size other than 0, 1 or 2 takes the last
// table. Ships of size 0 have no mounts; the others have as many mounts as their size number.
BodyShape bodyShape(int type, int size)
{
    switch (size) {
    case 0: {
        // Static, so the vectors are built once, on the first call. The caller gets a copy and may
        // reorder its boxes without touching the table.
        static const BodyShape t0[9] = {
            {64, 64, {{10, 6, 44, 54}}, {}},
            {80, 70, {{35, 3, 10, 65}, {0, 45, 79, 15}}, {}},
            {80, 84, {{30, 15, 18, 66}, {0, 45, 79, 15}}, {}},
            {92, 88, {{3, 56, 88, 30}}, {}},
            {66, 72, {{29, 9, 13, 60}, {10, 56, 54, 11}}, {}},
            {72, 76, {{24, 13, 24, 60}, {4, 43, 66, 18}}, {}},
            {58, 60, {{11, 23, 46, 35}}, {}},
            {56, 78, {{15, 15, 24, 60}, {0, 56, 54, 12}}, {}},
            {62, 76, {{17, 16, 26, 57}, {0, 50, 60, 12}}, {}},
        };
        return t0[std::clamp(type, 0, 8)];
    }
    case 1: {
        static const BodyShape t1[6] = {
            {90, 126, {{10, 30, 15, 90}, {70, 30, 15, 90}, {0, 64, 88, 36}}, {{43, 85}}},
            {106, 132, {{40, 10, 25, 119}, {5, 72, 96, 40}}, {{52, 100}}},
            {88, 150, {{25, 21, 36, 126}, {4, 115, 80, 16}}, {{43, 75}}},
            {144, 96, {{57, 26, 33, 50}, {4, 38, 53, 54}, {80, 40, 60, 50}}, {{73, 58}}},
            {148, 80, {{62, 20, 22, 57}, {3, 60, 142, 11}}, {{72, 60}}},
            {124, 144, {{40, 50, 43, 90}, {5, 87, 114, 31}}, {{62, 117}}},
        };
        return t1[std::clamp(type, 0, 5)];
    }
    case 2: {
        static const BodyShape t2[5] = {
            {172, 196, {{10, 106, 153, 63}, {61, 63, 49, 128}}, {{18, 124}, {153, 124}}},
            {218, 128, {{83, 5, 52, 118}, {4, 78, 209, 30}}, {{59, 101}, {157, 101}}},
            {218, 124, {{9, 24, 60, 90}, {153, 30, 55, 90}, {60, 35, 100, 54}}, {{40, 30}, {180, 30}}},
            {214, 134,
             {{83, 30, 40, 100}, {44, 57, 45, 60}, {7, 85, 40, 34}, {120, 61, 50, 50}, {167, 90, 40, 30}},
             {{52, 82}, {157, 82}}},
            {250, 124, {{104, 43, 42, 78}, {44, 72, 163, 33}, {7, 85, 50, 28}, {204, 86, 40, 30}}, {{52, 90}, {198, 90}}},
        };
        return t2[std::clamp(type, 0, 4)];
    }
    default: {
        // Mounts run from left to right, and the second one gets the larger middle turret. Boxes
        // may overlap, because the parts are painted over each other.
        static const BodyShape t3[4] = {
            {284, 262,
             {{33, 19, 50, 55}, {2, 93, 60, 54}, {18, 149, 250, 32}, {105, 70, 80, 185}, {200, 48, 65, 25},
              {220, 76, 50, 85}},
             {{45, 157}, {142, 101}, {239, 157}}},
            {392, 230,
             {{160, 19, 75, 207}, {7, 134, 96, 27}, {37, 109, 123, 22}, {60, 73, 103, 33}, {230, 80, 111, 30},
              {318, 127, 65, 46}},
             {{74, 134}, {200, 80}, {318, 134}}},
            {408, 168, {{30, 64, 345, 93}, {128, 18, 153, 78}}, {{86, 99}, {204, 52}, {323, 99}}},
            {410, 182,
             {{136, 64, 136, 100}, {61, 67, 103, 66}, {18, 135, 63, 37}, {266, 73, 83, 60}, {339, 146, 58, 30}},
             {{103, 110}, {205, 53}, {301, 110}}},
        };
        return t3[std::clamp(type, 0, 3)];
    }
    }
}

// Turret anchors: the pivot as a fraction of the turret frame.
struct TurretShape { double ax, ay; double baseR; int barrels; };

// Gives the pivot, ring radius and barrel count of a turret. The anchor's y is measured from the
// bottom of the frame, so a value above 0.5 leaves more room below the pivot, where the barrels
// hang. The type indexes the tables directly, without the clamping of bodyShape: it must be below
// 6, 5 or 4 for sizes 1, 2 and 3.
TurretShape turretShape(int type, int size, bool outer)
{
    static const double a1[6][2] = {{0.5, 0.67}, {0.5, 0.75}, {0.5, 0.63}, {0.5, 0.69}, {0.52, 0.67}, {0.45, 0.69}};
    static const double a2[5][2] = {{0.56, 0.8}, {0.5, 0.66}, {0.5, 0.66}, {0.5, 0.73}, {0.5, 0.65}};
    static const double a3o[4][2] = {{0.52, 0.75}, {0.5, 0.68}, {0.5, 0.68}, {0.5, 0.68}};
    static const double a3m[4][2] = {{0.52, 0.75}, {0.52, 0.63}, {0.5, 0.62}, {0.52, 0.65}};
    if (size == 1) return {a1[type][0], a1[type][1], 13, 1};
    if (size == 2) return {a2[type][0], a2[type][1], 12, 2};
    // Only size 3 looks at `outer`: the side turrets have a 15 pixel ring and two barrels, the
    // middle one a 19 pixel ring and three.
    if (outer) return {a3o[type][0], a3o[type][1], 15, 2};
    return {a3m[type][0], a3m[type][1], 19, 3};
}

// Accent colours by kind: the lights match the hot colours of enemy fire.
const Color kAccents[9] = {Color::hex(0xffb020), Color::hex(0xff3344), Color::hex(0xff3fc0), Color::hex(0xff7a1a),
                           Color::hex(0xc04dff), Color::hex(0xffd230), Color::hex(0xff5a5a), Color::hex(0xff9a3a),
                           Color::hex(0xff4f9a)};
// Steel tints by size class: darker and heavier for the big ships.
const Color kSteel[4] = {Color::hex(0x56606c), Color::hex(0x4f5966), Color::hex(0x4b5360), Color::hex(0x444b57)};

// The shape class of a part, which picks both its outline and its surface details. SweptWing never
// comes from kindOf; drawBody puts it in place of Wing on ships of size 0.
enum class PartKind { Hull, Wing, Block, SweptWing };

// Sorts a box by its proportions, with 1.35 as the limit between long and roughly square. A 10 x
// 65 box is a Hull and a 79 x 15 box a Wing, while 44 x 54 stays a Block because 54 is less than
// 44 * 1.35 = 59.4.
PartKind kindOf(const Box& b)
{
    if (b.h >= b.w * 1.35) return PartKind::Hull;
    if (b.w >= b.h * 1.35) return PartKind::Wing;
    return PartKind::Block;
}

// A box in image space (y down).
struct Rect { double x, y, w, h; };
// Flips a box to image space. The box's height is subtracted as well, because a Rect starts at its
// top edge: {10, 6, 44, 54} in a frame 64 high gets y = 64 - 6 - 54 = 4.
Rect toImage(const Box& b, int H) { return {b.x, H - b.y - b.h, b.w, b.h}; }

// The outline of one part: hulls taper to the nose (image bottom, where the
// ships face), wings are swept with their tips towards the rear (image top).
void partPath(cairo_t* cr, const Rect& r, PartKind k)
{
    // Drops any earlier path and leaves the new outline current for the caller to fill, stroke or
    // clip. The same arguments give the same outline, so callers rebuild it after cairo has
    // consumed it.
    cairo_new_path(cr);
    if (k == PartKind::Hull) {
        // The rear corners are cut by 22% of the width, and the flat nose spans the middle 40%,
        // from 0.3 to 0.7.
        double t = r.w * 0.22;
        polygon(cr, {{r.x + t, r.y}, {r.x + r.w - t, r.y}, {r.x + r.w, r.y + r.h * 0.12}, {r.x + r.w, r.y + r.h * 0.62},
                     {r.x + r.w * 0.7, r.y + r.h}, {r.x + r.w * 0.3, r.y + r.h}, {r.x, r.y + r.h * 0.62},
                     {r.x, r.y + r.h * 0.12}});
    } else if (k == PartKind::SweptWing) {
        // A fighter's wing, swept back from the nose: tips towards the rear.
        double cx = r.x + r.w / 2;
        // The rear edge dips by a fifth of the height at the centre, and the front edge runs to a
        // point there, which gives the swept look.
        polygon(cr, {{r.x, r.y}, {r.x + r.w * 0.1, r.y}, {cx, r.y + r.h * 0.2}, {r.x + r.w * 0.9, r.y}, {r.x + r.w, r.y},
                     {r.x + r.w, r.y + r.h * 0.6}, {cx, r.y + r.h}, {r.x, r.y + r.h * 0.6}});
    } else if (k == PartKind::Wing) {
        // The slant is a tenth of the width, but at most 0.9 of the height, so long thin wings do
        // not get overlong points. For 142 x 11 the limits are 14.2 and 9.9, and 9.9 is used.
        double t = std::min(r.w * 0.1, r.h * 0.9);
        polygon(cr, {{r.x + t * 0.4, r.y}, {r.x + r.w - t * 0.4, r.y}, {r.x + r.w, r.y + r.h * 0.3},
                     {r.x + r.w, r.y + r.h * 0.55}, {r.x + r.w - t, r.y + r.h}, {r.x + t, r.y + r.h},
                     {r.x, r.y + r.h * 0.55}, {r.x, r.y + r.h * 0.3}});
    } else {
        // The corner cut follows the shorter side, so it stays at 45 degrees and never meets its
        // neighbour: a 44 x 54 block loses 7.92 pixels at each corner.
        double c = std::min(r.w, r.h) * 0.18;
        polygon(cr, {{r.x + c, r.y}, {r.x + r.w - c, r.y}, {r.x + r.w, r.y + c}, {r.x + r.w, r.y + r.h - c},
                     {r.x + r.w - c, r.y + r.h}, {r.x + c, r.y + r.h}, {r.x, r.y + r.h - c}, {r.x, r.y + c}});
    }
}

// Small surface details (hatches, vents, plates), so big hulls do not read as flat boxes.
void greebles(cairo_t* cr, const Rect& r, const Color& steel, Rng& rng)
{
    // One detail for each 900 square pixels, up to 14. A 44 x 54 part gets 2376 / 900 = 2, and a
    // part smaller than 900 square pixels stays plain.
    int n = static_cast<int>(r.w * r.h / 900);
    n = std::clamp(n, 0, 14);
    for (int i = 0; i < n; ++i) {
        double w = rng.range(4, std::min(16.0, r.w * 0.3)), h = rng.range(3, std::min(10.0, r.h * 0.25));
        // Details keep 4 pixels from the part's edges. On a part too small for that, the max stops
        // the upper bound from dropping below the lower one.
        double x = rng.range(r.x + 4, std::max(r.x + 4, r.x + r.w - w - 4));
        double y = rng.range(r.y + 4, std::max(r.y + 4, r.y + r.h - h - 4));
        bool light = rng.chance(0.5);
        cairo_new_path(cr);
        // Whole sizes on half-pixel positions put the edges on pixel centres, so the 0.8 wide
        // stroke stays within one row or column of pixels instead of blurring over two.
        cairo_rectangle(cr, std::round(x) + 0.5, std::round(y) + 0.5, std::round(w), std::round(h));
        setColor(cr, light ? steel.lighter(0.12) : steel.darker(0.25));
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink.withAlpha(0.45));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// Top-left light on the rims of a part: a bevel inside its outline.
void bevel(cairo_t* cr, const Rect& r, PartKind k)
{
    // The clip must not leak into later drawing on this context, hence the save and restore. The
    // path is built twice because cairo_clip consumes it.
    cairo_save(cr);
    partPath(cr, r, k);
    cairo_clip(cr);
    partPath(cr, r, k);
    setLinear(cr, r.x, r.y, r.x + r.w, r.y + r.h,
              {{0, Color(1, 1, 1, 0.32)}, {0.45, Color(1, 1, 1, 0.04)}, {0.55, Color(0, 0, 0, 0.05)}, {1, Color(0, 0, 0, 0.45)}});
    // The stroke is centred on the outline and the clip removes its outer half, so 3 of the 6
    // pixels show, all inside the part.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints one part in layers: steel gradient, ink edge, random details, the fittings of its kind,
// and the bevel on top. Each call draws from the ship's shared generator, so its details depend on
// the parts painted before it.
void drawPart(Surface& s, const Rect& r, PartKind k, const Color& steel, const Color& accent, Rng& rng)
{
    Context cr(s);
    partPath(cr, r, k);
    // Lit from the top left: a diagonal steel gradient.
    setLinear(cr, r.x, r.y, r.x + r.w * 0.6, r.y + r.h,
              {{0, steel.lighter(0.18)}, {0.5, steel}, {1, steel.darker(0.45)}});
    cairo_fill_preserve(cr);
    setColor(cr, palette::ink.withAlpha(0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // From here on everything is clipped to the outline. The fittings below are plain rectangles
    // over the bounding box, and without the clip they would stick out past the tapered corners.
    cairo_save(cr);
    partPath(cr, r, k);
    cairo_clip(cr);
    greebles(cr, r, steel, rng);
    if (k == PartKind::Hull) {
        // Spine ridge, vents, a row of lit windows and a nose stripe.
        double cx = r.x + r.w / 2;
        setLinear(cr, cx - r.w * 0.18, 0, cx + r.w * 0.18, 0,
                  {{0, steel.darker(0.2)}, {0.5, steel.lighter(0.35)}, {1, steel.darker(0.35)}});
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - r.w * 0.18, r.y + 4, r.w * 0.36, r.h - 8);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            double vy = r.y + r.h * 0.18 + i * 4;
            cairo_new_path(cr);
            cairo_move_to(cr, r.x + r.w * 0.2, vy);
            cairo_line_to(cr, r.x + r.w * 0.32, vy);
            cairo_move_to(cr, r.x + r.w * 0.68, vy);
            cairo_line_to(cr, r.x + r.w * 0.8, vy);
            setColor(cr, palette::ink.withAlpha(0.6));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // Windows need a hull more than 80 high and 24 wide. On a 36 x 126 hull the rows start
        // 47.88 below the top and step by 6 while under 78.12, which makes six rows of two, each
        // 10.8 from the centre line.
        if (r.h > 80 && r.w > 24) {
            for (double wy = r.y + r.h * 0.38; wy < r.y + r.h * 0.62; wy += 6) {
                for (int side = -1; side <= 1; side += 2) {
                    cairo_new_path(cr);
                    cairo_rectangle(cr, cx + side * r.w * 0.3 - 1.5, wy, 3, 2.5);
                    setColor(cr, accent.lighter(0.3).withAlpha(0.85));
                    cairo_fill(cr);
                }
            }
        }
        cairo_new_path(cr);
        cairo_rectangle(cr, r.x, r.y + r.h * 0.72, r.w, std::max(2.0, r.h * 0.05));
        setColor(cr, accent.darker(0.25).withAlpha(0.85));
        cairo_fill(cr);
    } else if (k == PartKind::Wing || k == PartKind::SweptWing) {
        // Panel seams and accent tips.
        int seams = std::max(1, static_cast<int>(r.w / 40));
        // Seams split the wing into equal panels about 40 pixels wide or wider. A 142 pixel wing
        // has 142 / 40 = 3 seams, 35.5 pixels apart; a narrow wing still gets one in the middle.
        for (int i = 1; i <= seams; ++i) {
            double sx = r.x + r.w * i / (seams + 1.0);
            cairo_new_path(cr);
            cairo_move_to(cr, sx, r.y + 2);
            cairo_line_to(cr, sx, r.y + r.h - 2);
            setColor(cr, palette::ink.withAlpha(0.45));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        // The coloured tips take 12% of the width at each end, capped at 14 pixels, so they stop
        // growing on wings wider than about 117.
        double tip = std::min(14.0, r.w * 0.12);
        setColor(cr, accent.darker(0.2).withAlpha(0.9));
        cairo_new_path(cr);
        cairo_rectangle(cr, r.x, r.y, tip, r.h);
        cairo_rectangle(cr, r.x + r.w - tip, r.y, tip, r.h);
        cairo_fill(cr);
        // Hazard chevrons next to the tips.
        for (int side = 0; side < 2; ++side) {
            // A pair of chevrons spans 8 pixels, so starting 10 pixels before the right tip leaves
            // the same 2 pixel gap there as on the left.
            double x0 = side == 0 ? r.x + tip + 2 : r.x + r.w - tip - 10;
            for (int c = 0; c < 2; ++c) {
                cairo_new_path(cr);
                double cxp = x0 + c * 4;
                polygon(cr, {{cxp, r.y + 2}, {cxp + 2, r.y + 2}, {cxp + 4, r.y + r.h / 2}, {cxp + 2, r.y + r.h - 2},
                             {cxp, r.y + r.h - 2}, {cxp + 2, r.y + r.h / 2}});
                setColor(cr, accent.withAlpha(0.35));
                cairo_fill(cr);
            }
        }
        setColor(cr, Color(1, 1, 1, 0.12));
        cairo_new_path(cr);
        cairo_rectangle(cr, r.x, r.y + r.h * 0.62, r.w, 1.5);
        cairo_fill(cr);
    } else {
        // Armour plate with rivets.
        cairo_new_path(cr);
        roundedRect(cr, r.x + r.w * 0.18, r.y + r.h * 0.18, r.w * 0.64, r.h * 0.64, 3);
        setLinear(cr, 0, r.y, 0, r.y + r.h, {{0, steel.darker(0.1)}, {1, steel.darker(0.4)}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink.withAlpha(0.5));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, r.x + r.w * 0.3, r.y + r.h * 0.45, r.w * 0.4, 2.5);
        setColor(cr, accent.withAlpha(0.7));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            // The two bits of i pick the corner: i % 2 chooses left or right and i / 2 top or
            // bottom, each 6 pixels in from the edge.
            double rx = r.x + (i % 2 ? r.w - 6 : 6), ry = r.y + (i / 2 ? r.h - 6 : 6);
            cairo_new_path(cr);
            cairo_arc(cr, rx, ry, 1.3, 0, 2 * M_PI);
            setColor(cr, steel.lighter(0.4));
            cairo_fill(cr);
        }
    }
    // The clip has to go before the bevel, which sets its own from the same outline.
    cairo_restore(cr);
    bevel(cr, r, k);
}

// Distance between two rectangles (0 when they touch or overlap).
double gapBetween(const Rect& a, const Rect& b)
{
    // At most one of the two differences is positive on each axis, and both are negative when the
    // spans overlap, so the 0 wins. Gaps of 3 across and 4 down give a distance of 5.
    double dx = std::max({0.0, a.x - (b.x + b.w), b.x - (a.x + a.w)});
    double dy = std::max({0.0, a.y - (b.y + b.h), b.y - (a.y + a.h)});
    return std::hypot(dx, dy);
}

// A structural beam joining two parts; drawn under them, so only the gap shows.
void strut(Surface& s, Pt a, Pt b, double width, const Color& steel)
{
    Context cr(s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    setColor(cr, palette::ink.withAlpha(0.7));
    cairo_set_line_width(cr, width + 2.4);
    // The ink line is 2.4 wider than the beam, which leaves a 1.2 pixel edge on each side once the
    // steel is stroked over it. The path is preserved so both strokes run along the same line.
    cairo_stroke_preserve(cr);
    setColor(cr, steel.darker(0.3));
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    // Two ribs along the beam.
    double len = std::hypot(b.x - a.x, b.y - a.y);
    // The ribs need a direction, and dividing by a length near zero would give none, so very short
    // beams go without.
    if (len < 1) return;
    // The unit normal of the beam. The ribs are shifted along it by a quarter of the width to
    // either side, one lightened and one darkened, which makes the beam look round at any angle.
    double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, a.x + nx * side * width * 0.25, a.y + ny * side * width * 0.25);
        cairo_line_to(cr, b.x + nx * side * width * 0.25, b.y + ny * side * width * 0.25);
        setColor(cr, steel.lighter(side < 0 ? 0.15 : -0.0).darker(side < 0 ? 0.0 : 0.45));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

Pt centreOf(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Joins every part to the structure grown from the largest one.
void connectParts(Surface& s, const std::vector<Rect>& parts, const Color& steel)
{
    // Grows one connected structure from parts[0], adding the nearest unjoined part each round, as
    // Prim's algorithm does for a minimum spanning tree. The caller must pass the largest part
    // first and call this before painting the parts, which then cover the beam ends. A single part
    // needs no beams.
    if (parts.size() < 2) return;
    std::vector<bool> joined(parts.size(), false);
    joined[0] = true;
    // Each round joins exactly one part, so size - 1 rounds connect them all. With at most six
    // boxes in a ship, the repeated search over all pairs costs little.
    for (size_t round = 1; round < parts.size(); ++round) {
        double best = 1e9;
        size_t from = 0, to = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (joined[i]) continue;
            for (size_t j = 0; j < parts.size(); ++j) {
                if (!joined[j]) continue;
                double g = gapBetween(parts[i], parts[j]);
                if (g < best) { best = g; from = i; to = j; }
            }
        }
        // Marked even when no beam is drawn; otherwise the next round would pick the same touching
        // pair again and the remaining parts would not be reached.
        joined[from] = true;
        // Parts that overlap or lie within a pixel of each other already look attached.
        if (best <= 1.0) continue;
        const Rect& a = parts[from];
        // The beam is half as wide as the newly joined part's shorter side, kept between 8 and 24
        // pixels: a 60 x 54 part would give 27 and gets 24.
        double w = std::clamp(std::min(a.w, a.h) * 0.5, 8.0, 24.0);
        strut(s, centreOf(a), centreOf(parts[to]), w, steel);
    }
}

// Edges count as inside. The first mount of the size 3, type 1 ship needs this: at (74, 134) it
// lies exactly on the lower edge of its box. The test uses the bounding rectangles, not the
// tapered outlines.
bool insideAny(const std::vector<Rect>& parts, double x, double y)
{
    for (const Rect& r : parts)
        if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return true;
    return false;
}

// Engines at the rear (top) of the hulls and wide parts.
void drawEngines(Surface& s, const std::vector<Rect>& parts, const std::vector<PartKind>& kinds, const Color& accent)
{
    Context cr(s);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect& r = parts[i];
        // Wings carry no engines; that leaves hulls, blocks and the added pod. `kinds` must match
        // `parts` index by index.
        if (kinds[i] == PartKind::Wing || kinds[i] == PartKind::SweptWing) continue;
        // Parts wider than 60 pixels get two nozzles at 30% and 70% of the width, narrower ones a
        // single nozzle in the centre.
        int n = r.w > 60 ? 2 : 1;
        for (int k = 0; k < n; ++k) {
            double ex = r.x + r.w * (n == 1 ? 0.5 : (k == 0 ? 0.3 : 0.7));
            double ew = std::min(14.0, r.w * 0.28);
            cairo_new_path(cr);
            roundedRect(cr, ex - ew / 2, r.y + 1, ew, 5, 2);
            setColor(cr, Color::hex(0x15181d));
            cairo_fill(cr);
            softDot(cr, ex, r.y + 3, ew * 0.75, accent.lighter(0.3).withAlpha(0.9), 0.25);
        }
    }
}

// Paints a turret socket as shrinking discs: a shadow at r + 3, a metal rim at r + 1.5 and a dark
// well at r - 1. The turret's own ring has radius r, so a turret centred here hides the well and
// leaves a thin rim around it.
void drawMount(Surface& s, double x, double y, double r, const Color& steel, const Color& accent)
{
    Context cr(s);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r + 3, 0, 2 * M_PI);
    setColor(cr, palette::ink.withAlpha(0.6));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r + 1.5, 0, 2 * M_PI);
    setLinear(cr, x - r, y - r, x + r, y + r, {{0, steel.lighter(0.3)}, {1, steel.darker(0.5)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r - 1, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x14171c));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r - 1, 0, 2 * M_PI);
    setColor(cr, accent.withAlpha(0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Socket radius for a mount, taken from turretShape so that hull and turret agree. Only size 3
// depends on the index: mount 1 is the middle one with 19, mounts 0 and 2 get 15.
double mountRadius(int type, int size, int index)
{
    if (size == 1) return turretShape(type, 1, false).baseR;
    if (size == 2) return turretShape(type, 2, true).baseR;
    return turretShape(type, 3, index != 1).baseR;
}

// Running lights in the accent colour along the silhouette.
void drawLights(Surface& s, const std::vector<Rect>& parts, const std::vector<PartKind>& kinds, const Color& accent)
{
    Context cr(s);
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect& r = parts[i];
        // Wings get a lamp 5 pixels in from each end and hulls an eye at 84% of their length.
        // Blocks match neither branch and stay unlit.
        if (kinds[i] == PartKind::Wing || kinds[i] == PartKind::SweptWing) {
            softDot(cr, r.x + 5, r.y + r.h * 0.45, 4, accent.lighter(0.4), 0.3);
            softDot(cr, r.x + r.w - 5, r.y + r.h * 0.45, 4, accent.lighter(0.4), 0.3);
        } else if (kinds[i] == PartKind::Hull) {
            // The "eye" near the nose.
            double cx = r.x + r.w / 2, ey = r.y + r.h * 0.84;
            cairo_new_path(cr);
            ellipse(cr, cx, ey, std::max(2.0, r.w * 0.16), 2.2);
            setColor(cr, accent.lighter(0.5));
            cairo_fill(cr);
            softDot(cr, cx, ey, std::max(5.0, r.w * 0.3), accent.withAlpha(0.6), 0.1);
        }
    }
}

// Builds a whole ship without its turrets, which are separate frames. `size` must be 0 to 3,
// because it indexes kSteel directly, while the type is clamped. The order of the drawing calls is
// the stacking order.
Surface drawBody(int type, int size)
{
    BodyShape body = bodyShape(type, size);
    const Color accent = kAccents[std::clamp(type, 0, 8)];
    const Color steel = kSteel[size].mix(accent, 0.06);
    // The seed text combines type and size, so type 3 of size 2 uses "body32". Each ship has its
    // own details, whatever was drawn before it.
    Rng rng(fmt("body%d", type * 10 + size));
    std::vector<Box> boxes = body.boxes;
    // Larger parts first, so the small ones sit on top with their own edges.
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.w * a.h > b.w * b.h; });
    std::vector<Rect> parts;
    std::vector<PartKind> kinds;
    for (const Box& b : boxes) {
        parts.push_back(toImage(b, body.h));
        PartKind k = kindOf(b);
        // Only the smallest ships get swept wings; larger ones keep the straighter outline.
        if (size == 0 && k == PartKind::Wing) k = PartKind::SweptWing;
        kinds.push_back(k);
    }
    // Small fighters without a hull get a central pod, so every ship has a nose.
    if (size == 0 && std::none_of(kinds.begin(), kinds.end(), [](PartKind k) { return k == PartKind::Hull; })) {
        // The pod takes the middle 30% of the width and leaves 2 pixels free at the front and
        // rear. In the 92 x 88 frame of type 3 it is 27.6 wide and 84 high. It is appended after
        // the sort, so it lies on top of the other parts and parts[0] stays the largest table box.
        double pw = body.w * 0.3;
        parts.push_back({body.w / 2.0 - pw / 2, 2, pw, body.h - 4.0});
        kinds.push_back(PartKind::Hull);
    }
    Surface s(body.w, body.h);
    // Beams go on the bare surface first, so the parts painted later hide the ends that run to
    // their centres.
    connectParts(s, parts, steel);
    // Mounts off the hull get a beam to the nearest part.
    for (size_t i = 0; i < body.mounts.size(); ++i) {
        // Mounts are in node space while the parts have already been flipped, so y must be flipped
        // before the two are compared.
        double mx = body.mounts[i].x, my = flipY(body.mounts[i].y, body.h);
        if (insideAny(parts, mx, my)) continue;
        size_t best = 0;
        double bd = 1e9;
        for (size_t k = 0; k < parts.size(); ++k) {
            double d = gapBetween(parts[k], {mx, my, 0, 0});
            if (d < bd) { bd = d; best = k; }
        }
        // The beam is as wide as the socket's ring. On type 3 of size 3 the middle mount at (205,
        // 53) lies 11 pixels off the nearest box, so a beam 2 * 19 = 38 pixels wide carries it.
        strut(s, {mx, my}, centreOf(parts[best]), 2 * mountRadius(type, size, static_cast<int>(i)), steel);
    }
    // Painted in sorted order with one shared generator. Changing the order would alter both the
    // overlaps and the random details of the parts.
    for (size_t i = 0; i < parts.size(); ++i) drawPart(s, parts[i], kinds[i], steel, accent, rng);
    drawEngines(s, parts, kinds, accent);
    for (size_t i = 0; i < body.mounts.size(); ++i)
        drawMount(s, body.mounts[i].x, flipY(body.mounts[i].y, body.h), mountRadius(type, size, static_cast<int>(i)),
                  steel, accent);
    drawLights(s, parts, kinds, accent);
    // The outline is drawn within the same frame size, so the table coordinates still fit the
    // finished picture.
    return outlined(s, palette::ink.withAlpha(0.85), 1.2);
}

// Draws a turret pointing down, sized so that the pivot lies at the anchor from turretShape. Type
// and size must be valid table rows, with size from 1 to 3. Barrels come first, so the ring and
// housing cover their roots.
Surface drawTurret(int type, int size, bool outer)
{
    TurretShape t = turretShape(type, size, outer);
    const double r = t.baseR;
    // The frame is the smallest that keeps the ring and a 2 pixel margin inside on the tighter
    // side of the pivot. For radius 13 and anchor (0.5, 0.67) the width is 15 / 0.5 = 30 and the
    // height 15 / 0.33 rounded up, 46; what remains below the ring is the barrel length.
    const int W = static_cast<int>(std::ceil((r + 2) / std::min(t.ax, 1 - t.ax)));
    const int H = static_cast<int>(std::ceil((r + 2) / (1 - t.ay)));
    // The anchor is measured from the bottom, hence 1 - ay. In the 46 pixel frame the pivot lies
    // at 0.33 * 46 = 15.18 from the top.
    const double px = t.ax * W, py = (1 - t.ay) * H; // pivot, image space
    const Color accent = kAccents[type];
    const Color steel = kSteel[size].lighter(0.12);
    Surface s(W, H);
    {
        Context cr(s);
        // Barrels from the pivot down to the muzzle at the bottom centre.
        double bw = t.barrels == 1 ? 6 : 4.5;
        for (int b = 0; b < t.barrels; ++b) {
            // Spreads the barrels evenly about the centre with 1.5 pixels between them. Three
            // barrels of 4.5 lie at -6, 0 and 6, two at -3 and 3, and a single one at 0.
            double off = (b - (t.barrels - 1) / 2.0) * (bw + 1.5);
            double bx = W / 2.0 + off;
            cairo_new_path(cr);
            cairo_rectangle(cr, bx - bw / 2, py, bw, H - py - 0.5);
            setLinear(cr, bx - bw / 2, 0, bx + bw / 2, 0,
                      {{0, steel.darker(0.5)}, {0.45, steel.lighter(0.3)}, {1, steel.darker(0.6)}});
            cairo_fill(cr);
            // Shroud near the housing and a muzzle brake at the tip.
            cairo_new_path(cr);
            // The shroud starts at 0.75 of the radius, just under the housing's lower edge at 0.8,
            // so no gap opens between them.
            cairo_rectangle(cr, bx - bw / 2 - 0.8, py + r * 0.75, bw + 1.6, std::min(8.0, (H - py) * 0.2));
            cairo_rectangle(cr, bx - bw / 2 - 0.8, H - 5, bw + 1.6, 4.5);
            setColor(cr, steel.darker(0.3));
            cairo_fill(cr);
        }
        // The rotating ring.
        cairo_new_path(cr);
        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
        setRadial(cr, px - r * 0.35, py - r * 0.35, r * 1.3, {{0, steel.lighter(0.3)}, {1, steel.darker(0.6)}});
        cairo_fill(cr);
        // The armoured housing over the gun roots, sloped towards the muzzle.
        cairo_new_path(cr);
        polygon(cr, {{px - r * 0.72, py - r * 0.55}, {px + r * 0.72, py - r * 0.55}, {px + r * 0.8, py + r * 0.35},
                     {px + r * 0.45, py + r * 0.8}, {px - r * 0.45, py + r * 0.8}, {px - r * 0.8, py + r * 0.35}});
        setLinear(cr, px - r, py - r, px + r, py + r, {{0, steel.lighter(0.35)}, {0.5, steel}, {1, steel.darker(0.45)}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink.withAlpha(0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Hatch lines and the sensor slit.
        cairo_new_path(cr);
        cairo_move_to(cr, px - r * 0.5, py - r * 0.25);
        cairo_line_to(cr, px + r * 0.5, py - r * 0.25);
        setColor(cr, palette::ink.withAlpha(0.4));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_new_path(cr);
        roundedRect(cr, px - r * 0.35, py + r * 0.3, r * 0.7, std::max(2.0, r * 0.16), 1);
        setColor(cr, accent.lighter(0.35));
        cairo_fill(cr);
        softDot(cr, px, py + r * 0.38, r * 0.55, accent.withAlpha(0.5), 0.2);
    }
    // The inner block has ended the context by now, so the finished drawing is what gets outlined,
    // and the frame keeps its size and pivot.
    return outlined(s, palette::ink.withAlpha(0.8), 1.0);
}

// The chain lightning's mine: a spiked sphere with a warning light.
Surface drawMine()
{
    const int N = 40;
    Surface s(N, N);
    {
        Context cr(s);
        const double c = N / 2.0;
        cairo_new_path(cr);
        // The spikes run from radius 12 to 18.5. The sphere painted next has radius 12.5 and hides
        // their roots, and 1.5 pixels remain to the frame edge for the outline.
        star(cr, c, c, 8, 12, 18.5, 0.2);
        setColor(cr, kSteel[1].darker(0.2));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 12.5, 0, 2 * M_PI);
        setRadial(cr, c - 4, c - 4, 16, {{0, kSteel[0].lighter(0.35)}, {1, kSteel[2].darker(0.5)}});
        cairo_fill(cr);
        softDot(cr, c, c, 9, Color::hex(0xff3344, 0.9), 0.35);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 3, 0, 2 * M_PI);
        setColor(cr, Color(1, 0.9, 0.9));
        cairo_fill(cr);
    }
    return outlined(s, palette::ink.withAlpha(0.85), 1.0);
}

// Muzzle flash, pointing right; the turret turns it downwards (anchor 0.34, 0.51).
Surface drawFlash(int i)
{
    // Draws one of five flash frames; `i` must be 0 to 4, as it indexes both tables. The origin of
    // the flash sits at the anchor: x = 0.34 * 50 = 17, and y = 0.49 * 28 = 13.72 from the top,
    // since the anchor counts from the bottom.
    const int W = 50, H = 28;
    const double bx = 0.34 * W, by = (1 - 0.51) * H;
    // The flash is largest in the second frame and then shrinks while it fades.
    const double sizes[5] = {0.55, 1.0, 0.9, 0.6, 0.35};
    const double alphas[5] = {1.0, 1.0, 0.85, 0.6, 0.35};
    Surface s(W, H);
    {
        Context cr(s);
        double k = sizes[i], a = alphas[i];
        softDot(cr, bx + 4, by, 11 * k + 3, Color::hex(0xff8a1f, 0.8 * a), 0.1);
        cairo_new_path(cr);
        cairo_move_to(cr, bx - 4, by - 6 * k);
        // At full size the tip lies at 17 + 31 + 2 = 50, exactly the frame's width, so a size
        // factor above 1 would be cut off.
        cairo_line_to(cr, bx + 31 * k + 2, by);
        cairo_line_to(cr, bx - 4, by + 6 * k);
        cairo_close_path(cr);
        setLinear(cr, bx, 0, bx + 32 * k, 0, {{0, Color(1, 1, 0.85, a)}, {1, Color::hex(0xff6a10, 0)}});
        cairo_fill(cr);
        // Side petals.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + 12 * k, by + side * 11 * k);
            cairo_line_to(cr, bx + 6 * k, by + side * 2);
            cairo_close_path(cr);
            setColor(cr, Color::hex(0xffc640, 0.8 * a));
            cairo_fill(cr);
        }
        softDot(cr, bx + 2, by, 6 * k + 1, Color(1, 1, 1, a), 0.3);
    }
    return s;
}

// The screen bomb's blast, drawn over the battlefield with normal blending.
Surface drawBlast(int i)
{
    // Draws one of 15 blast frames, with t running from 0 at the first to 1 at the last. The ring
    // and rays grow evenly, while the core follows a square root and does most of its growth
    // early.
    const int N = 256;
    const double c = N / 2.0, t = i / 14.0;
    Surface s(N, N);
    {
        Context cr(s);
        // Full strength up to frame 10, then a fifth less in each frame. The last one, 14, still
        // shows at 0.2, so the sequence does not end on an empty picture.
        double fade = i < 10 ? 1.0 : 1.0 - (i - 10) / 5.0;
        double core = 20 + 70 * std::sqrt(t);
        softDot(cr, c, c, core * 1.6, Color::hex(0x3ee8ff, 0.55 * fade), 0.0);
        softDot(cr, c, c, core, Color::hex(0xbff6ff, 0.9 * fade), 0.25);
        softDot(cr, c, c, core * 0.45, Color(1, 1, 1, fade), 0.4);
        // Expanding shock ring.
        double rr = 18 + 105 * t;
        // The ring's radius goes from 18 to 123, and its line thins from 7.5 to 1.5, so it stays
        // inside the 128 pixel half frame.
        cairo_new_path(cr);
        cairo_arc(cr, c, c, rr, 0, 2 * M_PI);
        setColor(cr, Color::hex(0xe8fcff, 0.9 * fade));
        cairo_set_line_width(cr, 6 * (1 - t) + 1.5);
        cairo_stroke(cr);
        // Rays.
        Rng rng(0xB1A57);
        // The generator restarts from the same seed in each frame, so a ray keeps its angle and
        // its share of the length, and only the common factor 30 + 95 * t makes it grow. A seed
        // that changed with `i` would make the rays jump about.
        for (int k = 0; k < 14; ++k) {
            double a = rng.range(0, 2 * M_PI), len = rng.range(0.6, 1.0) * (30 + 95 * t);
            cairo_new_path(cr);
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + std::cos(a - 0.05) * len, c + std::sin(a - 0.05) * len);
            cairo_line_to(cr, c + std::cos(a + 0.05) * len, c + std::sin(a + 0.05) * len);
            cairo_close_path(cr);
            setColor(cr, Color(1, 1, 1, 0.5 * fade));
            cairo_fill(cr);
        }
    }
    return s;
}

// The bomb's shock ring: its rim touches the frame edge, so the ring shown
// at any scale is exactly the radius the bomb clears (width x scale / 2).
constexpr int kRingSize = 240;
// A filled disc of radius 120 whose gradient leaves the centre clear, peaks at 97% of the radius
// and fades to nothing at the edge. Shrinking the disc or adding a margin would break the match
// between frame width and radius.
Surface drawRing()
{
    const double c = kRingSize / 2.0;
    Surface s(kRingSize, kRingSize);
    Context cr(s);
    setRadial(cr, c, c, c,
              {{0, Color::hex(0x3ee8ff, 0)}, {0.7, Color::hex(0x3ee8ff, 0.08)}, {0.9, Color::hex(0x8ff4ff, 0.45)},
               {0.97, Color(1, 1, 1, 0.95)}, {1.0, Color(1, 1, 1, 0)}});
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    cairo_fill(cr);
    return s;
}

// --------------------------------------------------------------- pickups
// Kinds: 0 coin, 1 power, 2 new record, 3 combo, 4 repair, 5 shield.
Surface drawCoin()
{
    const int N = 32;
    Surface s(N, N);
    {
        Context cr(s);
        const double c = N / 2.0;
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 14, 0, 2 * M_PI);
        // The gradient runs from 2 to 30, the top and bottom of the 14 pixel disc around 16, so
        // its full colour range falls on the coin.
        setLinear(cr, 0, 2, 0, 30, {{0, Color::hex(0xfff1a0)}, {0.5, Color::hex(0xffc21a)}, {1, Color::hex(0xc07800)}});
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 10.5, 0, 2 * M_PI);
        setColor(cr, Color::hex(0xd99000));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        star(cr, c, c + 0.5, 5, 3.4, 7.8);
        setLinear(cr, 0, 8, 0, 24, {{0, Color::hex(0xfffbe0)}, {1, Color::hex(0xffd24a)}});
        cairo_fill(cr);
        cairo_new_path(cr);
        ellipse(cr, c - 5, c - 7, 4, 2);
        setColor(cr, Color(1, 1, 1, 0.7));
        cairo_fill(cr);
    }
    return outlined(s, Color::hex(0x3a2200, 0.9), 1.0);
}

// Three shades and a letter for a pickup, shared by its icon and its overlay so that the two
// match.
struct IconLook { Color base, light, dark; const char* letter; };

// Kind 5 and any number not listed get the shield look. Kind 0 would end up there too, so both
// callers treat the coin separately.
IconLook iconLook(int kind)
{
    switch (kind) {
    case 1: return {Color::hex(0x2f7dff), Color::hex(0xa8d8ff), Color::hex(0x0a2a80), "P"};
    case 2: return {Color::hex(0xffc640), Color::hex(0xfff2b0), Color::hex(0x8a5a00), "B"};
    case 3: return {Color::hex(0xff9f1a), Color::hex(0xffe08a), Color::hex(0x8a3a00), "C"};
    case 4: return {Color::hex(0x25d160), Color::hex(0xb8ffcf), Color::hex(0x075a25), "+"};
    default: return {Color::hex(0x3ee8ff), Color::hex(0xd8fbff), Color::hex(0x0a5a78), "S"};
    }
}

// Draws the icon for kinds 1 to 5: a shape per kind, filled, glossed and edged, then a letter and
// an outline. The coin has its own function and must not be passed here.
Surface drawItemIcon(int kind)
{
    const bool small = kind == 5;
    const int W = small ? 33 : 50, H = small ? 34 : 54;
    const double cx = small ? 16.5 : 25, cy = small ? 17 : 27; // overlay centre (node space)
    // The centre is given in node space and flipped for drawing. It lies mid-frame in both sizes
    // (54 - 27 = 27 and 34 - 17 = 17), so the flip changes nothing until someone moves it.
    const double icy = H - cy;
    const IconLook lk = iconLook(kind);
    Surface s(W, H);
    {
        Context cr(s);
        double r = small ? 14.5 : 21;
        cairo_new_path(cr);
        if (kind == 5) {
            // A shield crest.
            cairo_move_to(cr, cx, icy - r);
            cairo_curve_to(cr, cx + r * 0.6, icy - r * 0.75, cx + r * 0.95, icy - r * 0.8, cx + r * 0.95, icy - r * 0.75);
            cairo_curve_to(cr, cx + r, icy + r * 0.2, cx + r * 0.5, icy + r * 0.8, cx, icy + r);
            cairo_curve_to(cr, cx - r * 0.5, icy + r * 0.8, cx - r, icy + r * 0.2, cx - r * 0.95, icy - r * 0.75);
            cairo_curve_to(cr, cx - r * 0.95, icy - r * 0.8, cx - r * 0.6, icy - r * 0.75, cx, icy - r);
            cairo_close_path(cr);
        } else if (kind == 4) {
            // A rounded repair cross.
            double a = r * 0.42;
            roundedRect(cr, cx - a, icy - r, 2 * a, 2 * r, a * 0.6);
            roundedRect(cr, cx - r, icy - a, 2 * r, 2 * a, a * 0.6);
        } else if (kind == 3) {
            star(cr, cx, icy, 6, r * 0.62, r, 0);
        } else {
            // A capsule.
            roundedRect(cr, cx - r, icy - r * 0.78, 2 * r, 2 * r * 0.78, r * 0.55);
        }
        // Filling and clipping consume the current path, and the shape is needed three times: for
        // the fill, the gloss clip and the edge. The copy is owned here and must be released with
        // cairo_path_destroy after its last use.
        cairo_path_t* shape = cairo_copy_path(cr);
        setLinear(cr, 0, icy - r, 0, icy + r, {{0, lk.light}, {0.5, lk.base}, {1, lk.dark}});
        cairo_fill(cr);
        // Glossy top highlight.
        cairo_save(cr);
        cairo_append_path(cr, shape);
        cairo_clip(cr);
        // Makes sure the gloss ellipse starts from an empty path. The clip then cuts it to the
        // icon's shape, and the restore below lifts the clip so the edge is stroked at full width.
        cairo_new_path(cr);
        ellipse(cr, cx, icy - r * 0.55, r * 0.85, r * 0.45);
        setColor(cr, Color(1, 1, 1, 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_append_path(cr, shape);
        setColor(cr, Color(1, 1, 1, 0.85));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_path_destroy(shape);
    }
    // Kind 4 gets no letter, since its cross is already the sign. For the others the text goes on
    // after the shape and before the outline.
    if (kind != 4) {
        TextStyle ts;
        ts.size = small ? 17 : 26;
        ts.top = Color(1, 1, 1);
        ts.bottom = lk.light;
        ts.outline = lk.dark;
        ts.outlineWidth = 2;
        drawTextCentered(s, lk.letter, ts, cx, icy + 0.5);
    }
    return outlined(s, palette::ink.withAlpha(0.9), 1.2);
}

// Draws the ring around a pickup. Each quarter turn holds an arc from 0.25 to 1.1 radians and a
// sparkle at 1.35, so the picture repeats every 90 degrees. Kind 5 has the smaller frame, 48
// pixels instead of 70, to go with its smaller icon.
Surface drawOverlay(int kind)
{
    const bool small = kind == 5;
    const int N = small ? 48 : 70;
    const double c = N / 2.0, r = small ? 20 : 30;
    // The coin's colours are given here because iconLook would return those of the shield for kind
    // 0. They repeat the three golds of drawCoin's disc, so change both together.
    const IconLook lk = kind == 0 ? IconLook{Color::hex(0xffc21a), Color::hex(0xfff1a0), Color::hex(0xc07800), ""}
                                  : iconLook(kind);
    Surface s(N, N);
    {
        Context cr(s);
        // Four arcs and four sparkles: reads as spinning at any angle.
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2;
            cairo_new_path(cr);
            cairo_arc(cr, c, c, r, a + 0.25, a + 1.1);
            setColor(cr, lk.light.withAlpha(0.9));
            cairo_set_line_width(cr, 2.0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            double sx = c + r * std::cos(a + 1.35), sy = c + r * std::sin(a + 1.35);
            cairo_new_path(cr);
            star(cr, sx, sy, 4, 1.0, small ? 4 : 5.5, 0);
            setColor(cr, Color(1, 1, 1, 0.95));
            cairo_fill(cr);
        }
    }
    // The glow is made from the finished arcs and sparkles, then the sharp originals are painted
    // over it. In the other order the glow would dull their edges.
    Surface g = glowFrom(s, 3, lk.base, 1.0);
    paintOnto(g, s, 0, 0);
    return g;
}

// --------------------------------------------------------------- notices
// Four letter pieces per item kind (kind - 1): power, record, combo, repair.
const char* const kNoticeWords[4] = {"POW!", "BEST", "+50!", "HEAL"};

// Draws one letter of a notice. `kind` counts from 0, so it is the pickup kind minus one, and both
// arguments must be 0 to 3: each word has exactly four characters. Kind 0 with index 3 gives the
// "!" of "POW!".
Surface drawNoticePiece(int kind, int index)
{
    const Color tops[4] = {Color::hex(0xe8f6ff), Color::hex(0xfff6c8), Color::hex(0xfff0c0), Color::hex(0xe8ffe8)};
    const Color bottoms[4] = {Color::hex(0x4fb0ff), Color::hex(0xffc640), Color::hex(0xff9f1a), Color::hex(0x3ad870)};
    const Color glows[4] = {Color::hex(0x2f7dff), Color::hex(0xff9a00), Color::hex(0xff6a00), Color::hex(0x10a040)};
    std::string letter(1, kNoticeWords[kind][index]);
    TextStyle ts;
    ts.size = 44;
    ts.italic = true;
    ts.top = tops[kind];
    ts.bottom = bottoms[kind];
    ts.outline = palette::ink;
    ts.outlineWidth = 3;
    ts.glow = glows[kind].withAlpha(0.8);
    ts.glowRadius = 5;
    Surface t = renderText(letter, ts);
    // Letters differ in width, but each piece gets the same 58 x 62 frame with the letter centred.
    // Rounding keeps the offset on whole pixels, so the text is not resampled: a 41 pixel letter
    // moves by 9, not 8.5.
    Surface s(58, 62);
    paintOnto(s, t, std::round((58 - t.width()) / 2.0), std::round((62 - t.height()) / 2.0));
    return s;
}

} // namespace

// Gives a single ship body without building the atlas. It is the same drawing as the frame stored
// there, without turrets.
Surface enemyBody(int enemyType, int sizeType) { return drawBody(enemyType, sizeType); }

// Sends the coin to its own function, as drawItemIcon has no look for kind 0. The atlas frames are
// made through this call too, so both uses stay alike.
Surface pickupIcon(int kind) { return kind == 0 ? drawCoin() : drawItemIcon(kind); }
Surface pickupOverlay(int kind) { return drawOverlay(kind); }

// Draws all frames and writes them as one PNG atlas. In ship names the digit after "t" is the size
// and the one after "p" the part: 0 for the body, 1 and 2 for turrets.
void buildEnemies(Output& out)
{
    Atlas atlas("enemy/enemyList", Atlas::Kind::Png);
    // The upper limits of these four loops must match the tables in bodyShape and turretShape.
    // Past the end, a body would repeat the last row through the clamp, but a turret would index
    // outside its table.
    for (int k = 0; k <= 8; ++k) atlas.add(fmt("e%dt0p0.png", k), drawBody(k, 0));
    for (int k = 0; k <= 5; ++k) {
        atlas.add(fmt("e%dt1p0.png", k), drawBody(k, 1));
        atlas.add(fmt("e%dt1p1.png", k), drawTurret(k, 1, false));
    }
    for (int k = 0; k <= 4; ++k) {
        atlas.add(fmt("e%dt2p0.png", k), drawBody(k, 2));
        atlas.add(fmt("e%dt2p1.png", k), drawTurret(k, 2, true));
    }
    for (int k = 0; k <= 3; ++k) {
        atlas.add(fmt("e%dt3p0.png", k), drawBody(k, 3));
        // For size 3, p1 is the middle turret with three barrels and p2 the outer one with two.
        // Sizes 1 and 2 have a single turret frame, and there the last argument makes no
        // difference.
        atlas.add(fmt("e%dt3p1.png", k), drawTurret(k, 3, false));
        atlas.add(fmt("e%dt3p2.png", k), drawTurret(k, 3, true));
    }
    atlas.add("e3b0.png", drawMine());
    for (int i = 0; i <= 4; ++i) atlas.add(fmt("b1e%d.png", i), drawFlash(i));
    for (int i = 0; i <= 14; ++i) atlas.add(fmt("b2e%d.png", i), drawBlast(i));
    atlas.add("b2e91.png", drawRing());
    // Each pickup has two frames, the icon and its ring, with the ring's name ending in "-1".
    for (int k = 0; k <= 5; ++k) {
        atlas.add(fmt("gameIcon%d.png", k), pickupIcon(k));
        atlas.add(fmt("gameIcon%d-1.png", k), pickupOverlay(k));
    }
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) atlas.add(fmt("t%di%d.png", k, i), drawNoticePiece(k, i));
    // Has to stay last, after all frames have been added.
    atlas.write(out);
}

} // namespace assetgen
