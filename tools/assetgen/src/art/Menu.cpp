/*
 * Draws the menu's pictures and packs them for the game. buildMenu drives the work: it writes the
 * options pictures and the money digits as loose files, then fills three atlases one after
 * another, each opened, given its pictures and written inside its own block. The helpers in the
 * unnamed namespace return finished surfaces and share only constant tables, whose index is also
 * the number in the picture's name. Composite pictures are built back to front: Cairo shapes
 * inside a short-lived context, then text and icons pasted on top.
 */
#include "art/Menu.h"

#include <cmath>
#include <string>

#include "art/Common.h"
#include "art/Enemies.h"
#include "art/Maps.h"
#include "art/Planes.h"
#include "art/Screens.h"
#include "art/UiKit.h"
#include "core/Atlas.h"
#include "core/Noise.h"
#include "core/Paint.h"
#include "core/Rng.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

using ui::Tone;

// Title page: a dusk sky over the sea with the three planes climbing.
Surface titleBackground()
{
    const int W = 480, H = 800;
    Noise n(0x717E);
    // Both halves are worked out per pixel from y: sky above the horizon row, sea below it. Each
    // half has its own t from 0 to 1, so moving the horizon rescales both gradients.
    Surface s = shade(W, H, [&](double x, double y) {
        const double horizon = 560;
        if (y < horizon) {
            double t = y / horizon;
            // The sixth power holds the orange close to the horizon: halfway up (y 280) its share
            // is 0.5^6, about 0.02, while at y 504 (t 0.9) it is about 0.53.
            Color sky = Color::hex(0x07102a).mix(Color::hex(0x1c3a78), t).mix(Color::hex(0xe07a4a), std::pow(t, 6));
            double cl = n.fbm(x / 160.0, y / 50.0, 0, 0, 5, 0.55);
            // Clouds are strongest at y 470 and fall off as a bell curve, down to about 0.37 of
            // full strength 70 rows away. The clamp on the next line keeps the noise a valid mix
            // share before the band scales it.
            double band = std::exp(-std::pow((y - 470) / 70.0, 2));
            sky = sky.mix(Color::hex(0xf0a070).mix(Color::hex(0x40305a), 1 - t), std::clamp(cl * 1.4 + 0.1, 0.0, 1.0) * band * 0.7);
            return sky;
        }
        double t = (y - horizon) / (H - horizon);
        Color sea = Color::hex(0x3a3050).mix(Color::hex(0x0a1a34), std::pow(t, 0.6));
        // Negative noise is cut to 0 before squaring, or the troughs would sparkle as brightly as
        // the crests. Dividing y by 6 but x by 30 stretches the glints into flat ripples, and the
        // bell curve gathers them in a column around x 240, under the sun.
        double glint = std::pow(std::max(0.0, n.fbm(x / 30.0, y / 6.0, 0, 0, 3)), 2) * std::exp(-std::pow((x - 240) / 120.0, 2));
        return sea.mix(Color::hex(0xffb080), glint * (1 - t) * 0.8);
    });
    // The sun on the horizon.
    {
        Context cr(s);
        // A wide faint halo first, then the small bright disc over it. The centre repeats the
        // shader's glint column (240) and horizon (560), so these numbers have to move together.
        softDot(cr, 240, 560, 160, Color::hex(0xffa060, 0.45), 0.0);
        softDot(cr, 240, 560, 46, Color::hex(0xffe0a0, 0.9), 0.5);
    }
    Rng rng(0x7171);
    {
        Context cr(s);
        // Stars stay above y 300, well clear of the cloud band centred on y 470.
        for (int i = 0; i < 60; ++i) softDot(cr, rng.range(0, W), rng.range(0, 300), rng.range(1, 2.5), Color(1, 1, 1, rng.range(0.3, 0.8)), 0.3);
    }
    // Planes with contrails.
    struct P { int plane; double x, y, scale, bank; };
    // High enough that "TAP TO START" (y 620 from the top) and the bottom bar
    // stay clear of them; only the fading contrails run down behind the text.
    const P planes[3] = {{1, 240, 360, 1.8, 0}, {0, 110, 440, 1.3, -0.3}, {2, 370, 430, 1.3, 0.3}};
    const double trail = 240;
    for (const P& p : planes) {
        // The deform and pulse arguments are 0, so the planes show their basic shape. The picture
        // is made before the trails because its height is needed to find the nozzles.
        Surface big = planePicture(p.plane, p.bank, 0, 0, p.scale);
        {
            Context cr(s);
            for (int side = -1; side <= 1; side += 2) {
                // Finds a nozzle in page coordinates. 13.5 and 8 repeat kNozzleDx and the nozzle
                // row of Planes.cpp, scaled with the plane: at scale 1.8 the trails start 24.3 px
                // either side of the axis and 14.4 px above the picture's bottom edge. Nozzles do
                // not shift with bank there, so tilted planes need no correction.
                double nx = p.x + side * 13.5 * p.scale, ny = p.y + big.height() / 2.0 - 8 * p.scale;
                setLinear(cr, 0, ny, 0, ny + trail, {{0, Color(1, 1, 1, 0.55)}, {1, Color(1, 1, 1, 0)}});
                cairo_new_path(cr);
                cairo_move_to(cr, nx - 2 * p.scale, ny);
                cairo_line_to(cr, nx + 2 * p.scale, ny);
                // The trail widens as it fades, from 4 to 12 units times the scale: 7.2 px to 21.6
                // px for the middle plane.
                cairo_line_to(cr, nx + 6 * p.scale, ny + trail);
                cairo_line_to(cr, nx - 6 * p.scale, ny + trail);
                cairo_close_path(cr);
                cairo_fill(cr);
                softDot(cr, nx, ny, 9 * p.scale, Color::hex(0x9ff4ff, 0.8), 0.3);
            }
        }
        // Painted after its trails, so the plane covers their upper ends. Rounding puts the
        // picture on whole pixels. Later entries of the table land over earlier ones, trails
        // included.
        paintOnto(s, big, std::round(p.x - big.width() / 2.0), std::round(p.y - big.height() / 2.0));
    }
    return s;
}

// Selection and props pages: a dark hangar with light strips.
Surface hangarBackground()
{
    const int W = 480, H = 800;
    Noise n(0x4A6);
    return shade(W, H, [&](double x, double y) {
        Color c = Color::hex(0x081226).mix(Color::hex(0x10264a), 0.5 + 0.5 * n.fbm(x / 200.0, y / 200.0, 0, 0, 3));
        // fmod keeps the sign of its first argument, so the offset keeps the result from going
        // negative. 1000 is a multiple of 40, so it leaves the grid where it was, with a line
        // starting at x 0.
        double gx = std::fmod(x + 1000, 40.0), gy = std::fmod(y + 1000, 40.0);
        double grid = (gx < 1.2 || gy < 1.2) ? 0.08 : 0.0;
        double strip = std::exp(-std::pow((y - 110) / 6.0, 2)) + std::exp(-std::pow((y - 740) / 6.0, 2));
        // Darkening grows with the square of the distance from the centre. In a corner both terms
        // are 0.8, which gives 1.28 * 0.5 = 0.64, so the cap of 0.6 below takes effect only near
        // the corners.
        double vignette = std::pow(std::hypot((x - 240) / 300.0, (y - 400) / 500.0), 2) * 0.5;
        c = c.mix(Color::hex(0x3ee8ff), grid + strip * 0.35);
        return c.darker(std::min(0.6, vignette));
    });
}

// The chosen and the plain box share one outline and differ in colours, line width and an extra
// inner ring. The 4 px inset leaves room for the outer half of the 3.5 px stroke, which would
// otherwise be cut off at the picture's edge.
Surface planeBox(bool on)
{
    const int W = 130, H = 150;
    Surface s(W, H);
    Context cr(s);
    cairo_new_path(cr);
    roundedRect(cr, 4, 4, W - 8, H - 8, 14);
    setLinear(cr, 0, 4, 0, H - 4, on ? Stops{{0, Color::hex(0x1f5aa0, 0.95)}, {1, Color::hex(0x0a2050, 0.95)}}
                                      : Stops{{0, Color::hex(0x12243e, 0.9)}, {1, Color::hex(0x081428, 0.9)}});
    // The preserving fill keeps the path alive so that the stroke below can follow the same
    // outline.
    cairo_fill_preserve(cr);
    setColor(cr, on ? Color::hex(0x7ff0ff) : Color::hex(0x3a5a7a));
    cairo_set_line_width(cr, on ? 3.5 : 2);
    cairo_stroke(cr);
    if (on) {
        cairo_new_path(cr);
        roundedRect(cr, 9, 9, W - 18, H - 18, 10);
        setColor(cr, Color::hex(0x3ee8ff, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return s;
}

// The glow loop around the plane boxes of planes 1 and 2.
Surface boxGlow(int i)
{
    // Must stay the size of planeBox's picture for the dashes to follow its border: they run 8 px
    // in, between the box's edge at 4 and its inner ring at 9.
    const int W = 130, H = 150;
    Surface s(W, H);
    {
        Context cr(s);
        // Frames 1 to 10 give 0 to 0.9. The missing 1.0 would equal frame 1, so the loop closes
        // without a doubled frame.
        double t = (i - 1) / 10.0;
        // A bright dash running round the box.
        double per = 2 * (W - 16) + 2 * (H - 16);
        double pos = t * per;
        auto pointAt = [&](double d) {
            // The tail reaches back up to 69 px, so d can be negative on the early frames; adding
            // one perimeter first keeps the result of fmod in range. The walk then goes clockwise
            // from the top left corner, taking off each side's length in turn. The perimeter is 2
            // * 114 + 2 * 134 = 496.
            d = std::fmod(d + per, per);
            if (d < W - 16) return Pt{8 + d, 8};
            d -= W - 16;
            if (d < H - 16) return Pt{W - 8.0, 8 + d};
            d -= H - 16;
            if (d < W - 16) return Pt{W - 8 - d, H - 8.0};
            d -= W - 16;
            return Pt{8, H - 8 - d};
        };
        for (int k = 0; k < 24; ++k) {
            // The second dash runs half a perimeter (248 px) ahead. Frame 6 therefore puts the two
            // dashes where frame 1 had them, with their places swapped.
            Pt p = pointAt(pos - k * 3), q = pointAt(pos + per / 2 - k * 3);
            // 24 dots 3 px apart blend into one streak, fading from full opacity at the head to
            // about 0.04 at the end of the tail.
            double a = 1 - k / 24.0;
            softDot(cr, p.x, p.y, 5, Color::hex(0xbff6ff, a), 0.3);
            softDot(cr, q.x, q.y, 5, Color::hex(0xbff6ff, a), 0.3);
        }
    }
    return s;
}

// Indexed by plane number, in the order drawPlaneShape uses: 0 Falcon, 1 Viper, 2 Phantom. The
// texts below and the tints in goLabel follow the same order.
const char* const kPlaneNames[3] = {"FALCON", "VIPER", "PHANTOM"};
const char* const kPlaneTexts[3] = {"Weaving twin guns, side cannons and homing missiles.",
                                    "Locks on and melts one target at a time.",
                                    "Plasma bolts and wing drones with lasers."};

// The go button's label (its child image): the chosen plane's name, laid
// over the plain button face "sel_go.png".
Surface goLabel(int plane)
{
    const Color tints[3] = {Color::hex(0xbff6ff), Color::hex(0xc8ffd8), Color::hex(0xe8dcff)};
    TextStyle ts = ui::label(24);
    ts.bottom = tints[plane];
    ts.outline = Color::hex(0x3a1a00);
    ts.outlineWidth = 2.5;
    return renderText(std::string("GO  ") + kPlaneNames[plane], ts);
}

// Stacks the name over the wrapped description, both centred. The height comes from the rendered
// texts, so cards may differ in height when a text changes or wraps differently. The description
// is pulled up by 4 px to close the gap, which leaves 4 spare rows at the bottom.
Surface planeCard(int plane)
{
    TextStyle name = ui::heading(30);
    TextStyle body = ui::body(17);
    body.wrapWidth = 300;
    Surface n = renderText(kPlaneNames[plane], name), t = renderText(kPlaneTexts[plane], body);
    Surface s(320, n.height() + t.height());
    paintOnto(s, n, std::round((320 - n.width()) / 2.0), 0);
    paintOnto(s, t, std::round((320 - t.width()) / 2.0), n.height() - 4);
    return s;
}

Surface previewFrame()
{
    const int W = 206, H = 470;
    Surface s(W, H);
    Context cr(s);
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, W - 6, H - 6, 12);
    setLinear(cr, 0, 0, 0, H, {{0, Color::hex(0x040a18, 0.85)}, {1, Color::hex(0x0a1a34, 0.85)}});
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex(0x3ee8ff, 0.8));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    setColor(cr, Color::hex(0x3ee8ff, 0.08));
    cairo_set_line_width(cr, 1);
    // The stroke above has emptied the path, so the frame's outline is not drawn again. The loop
    // gathers 23 lines, y 20 to 460, into one path for a single stroke.
    for (double y = 20; y < H; y += 20) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, W - 6, y);
    }
    cairo_stroke(cr);
    return s;
}

// The icon field is the number handed to pickupIcon; number 0 is the coin shown beside prices,
// which no prop uses.
struct Prop { const char* name; const char* text; int price; Tone tone; int icon; };
// The position here becomes the number in "fit_item0.png" to "fit_item4.png", so reordering
// entries changes which card each file holds. Prices are drawn into the pictures, so a new price
// needs the atlas built again.
const Prop kProps[5] = {
    {"ARMOR PLATING", "A tougher hull for the whole battle.", 1500, Tone::Cyan, 5},
    {"EXTRA HULL", "Half as much life again.", 2000, Tone::Green, 4},
    {"QUICK CHARGER", "Combos fill the energy gauge 30% faster.", 2500, Tone::Gold, 3},
    {"OVERCHARGE", "Your shots hit 20% harder.", 5000, Tone::Red, 1},
    {"LUCKY STAR", "Destroyed ships drop items more often.", 3500, Tone::Violet, 2},
};

// Right edge of a prop card's texts; the take button (96 wide at the page's
// scale 0.8, centred at x 362) starts at 314.
constexpr int kPropTextRight = 300;

Surface propCard(int p)
{
    const Prop& pr = kProps[p];
    const int W = 420, H = 104;
    Surface s(W, H);
    {
        Context cr(s);
        cairo_new_path(cr);
        roundedRect(cr, 3, 3, W - 6, H - 6, 14);
        setLinear(cr, 0, 0, 0, H, {{0, Color::hex(0x14305a, 0.92)}, {1, Color::hex(0x091834, 0.92)}});
        cairo_fill_preserve(cr);
        setColor(cr, ui::toneColor(pr.tone));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The disc behind the icon spans x 18 to 86, which leaves 14 px before the texts start at
        // x 100. The icon below is centred on the same point.
        cairo_arc(cr, 52, H / 2.0, 34, 0, 2 * M_PI);
        setColor(cr, Color::hex(0x050c1a, 0.8));
        cairo_fill(cr);
    }
    Surface icon = pickupIcon(pr.icon);
    paintOnto(s, icon, std::round(52 - icon.width() / 2.0), std::round(H / 2.0 - icon.height() / 2.0));
    // Name, description and price keep left of x kPropTextRight: the take button
    // sits on the card's right, centred on its height.
    TextStyle name = ui::label(20);
    drawTextLeft(s, pr.name, name, 100, 21);
    TextStyle body = ui::body(14);
    // Allows 300 - 100 = 200 px per line. Only the description gets a width here; a longer name or
    // price has to be checked against kPropTextRight by hand.
    body.wrapWidth = kPropTextRight - 100;
    body.leftAligned = true;
    drawTextLeft(s, pr.text, body, 100, 52);
    Surface c = resized(pickupIcon(0), 18, 18);
    // The 18 px coin at y 77 has its middle at y 86, the row given to the price. It ends at x 118,
    // 4 px before the digits begin.
    paintOnto(s, c, 100, 77);
    TextStyle price = ui::label(17);
    price.bottom = Color::hex(0xffd060);
    drawTextLeft(s, std::to_string(pr.price), price, 122, 86);
    return s;
}

// Takes i from 1 to 9 and passes 1/9 up to 1; the 9.0 matters, since integer division would give 0
// for the first eight frames. The size 54 matches the still logo "m_name.png", which passes -1
// instead.
Surface titleShine(int i) { return logoPicture(54, i / 9.0); }

Surface tapToStart()
{
    TextStyle ts = ui::heading(30);
    ts.letterSpacing = 4;
    return renderText("TAP TO START", ts);
}

Surface aboutPanel()
{
    Surface s = ui::panel(420, 520, "ABOUT", Tone::Cyan);
    TextStyle ts = ui::body(18);
    ts.wrapWidth = 360;
    ts.lineSpacing = 1.2;
    // Centred across the 420 px panel, but 10 px below its middle at y 260, which favours the
    // heading. The wrap width leaves 30 px free on each side.
    drawTextCentered(s,
                     "WINGSTORM\n\nA vertical shoot-'em-up.\n\nDrag to fly, your guns fire on their own. "
                     "Double-tap your plane for the slay attack. Collect coins to buy props and super attacks.\n\n"
                     "Made with our own little engine on SDL2.",
                     ts, 210, 270);
    return s;
}

// Holds just the heading and one sentence near the top. The seven day boxes and the collect button
// are separate pictures, so the rest of the panel stays empty for them.
Surface giftPanel()
{
    Surface s = ui::panel(440, 460, "DAILY GIFT", Tone::Gold);
    TextStyle ts = ui::body(17);
    ts.wrapWidth = 380;
    drawTextCentered(s, "Fly every day: the gift grows with each day in a row.", ts, 220, 92);
    return s;
}

// Expects day from 1 to 7, since day - 1 picks the amount from a table of seven. The lit and plain
// versions differ in fill, border colour and border width, and keep the same size so one can
// replace the other.
Surface giftDay(int day, bool on)
{
    const int W = 96, H = 104;
    Surface s(W, H);
    {
        Context cr(s);
        cairo_new_path(cr);
        roundedRect(cr, 3, 3, W - 6, H - 6, 12);
        setLinear(cr, 0, 0, 0, H, on ? Stops{{0, Color::hex(0x8a5a10, 0.95)}, {1, Color::hex(0x3a2204, 0.95)}}
                                      : Stops{{0, Color::hex(0x14305a, 0.9)}, {1, Color::hex(0x091834, 0.9)}});
        cairo_fill_preserve(cr);
        setColor(cr, on ? Color::hex(0xffd040) : Color::hex(0x3a5a7a));
        cairo_set_line_width(cr, on ? 3 : 2);
        cairo_stroke(cr);
    }
    TextStyle ts = ui::label(15);
    drawTextCentered(s, "DAY " + std::to_string(day), ts, W / 2.0, 18);
    // The coin grows by 1 px a day, from 27 px on day 1 to 31 px on day 5, then jumps to 34 px for
    // days 6 and 7. Its top stays at y 32, so even the largest ends at y 66, above the amount at y
    // 86.
    Surface c = resized(pickupIcon(0), day >= 6 ? 34 : 26 + day * 1, day >= 6 ? 34 : 26 + day * 1);
    paintOnto(s, c, std::round((W - c.width()) / 2.0), 32);
    const char* amounts[7] = {"1000", "2000", "3000", "4000", "5000", "???", "5000+"};
    TextStyle am = ui::label(16);
    am.bottom = Color::hex(0xffd060);
    drawTextCentered(s, amounts[day - 1], am, W / 2.0, 86);
    return s;
}

} // namespace

// The options screen's pictures are files of their own: it opens over the
// title page and over the pause panel, whose atlases differ.
void buildOptions(Output& out)
{
    out.png("options/opt_panel.png", ui::panel(440, 776, "OPTIONS"));
    // One pass writes the released pictures, the next the pressed ones under the same names with
    // "_down" added.
    for (bool down : {false, true}) {
        const char* suffix = down ? "_down.png" : ".png";
        out.png(std::string("options/opt_key") + suffix, ui::button(92, 32, "", Tone::Grey, down));
        out.png(std::string("options/opt_minus") + suffix, ui::button(40, 32, "-", Tone::Cyan, down, 22));
        out.png(std::string("options/opt_plus") + suffix, ui::button(40, 32, "+", Tone::Cyan, down, 22));
        out.png(std::string("options/opt_reset") + suffix, ui::button(190, 56, "RESET KEYS", Tone::Orange, down, 20));
        out.png(std::string("options/opt_done") + suffix, ui::button(190, 56, "DONE", Tone::Cyan, down));
        out.png(std::string("options/opt_thumb") + suffix, ui::iconButton(30, ui::Icon::Star, Tone::Cyan, down));
    }
    // The tick box has an off and an on picture rather than a released and a pressed one, so it
    // stays outside the loop.
    out.png("options/opt_box.png", ui::iconButton(40, ui::Icon::Close, Tone::Grey, false));
    out.png("options/opt_box_on.png", ui::iconButton(40, ui::Icon::Check, Tone::Green, false));
    // Track and fill are given the same 150 x 14 size so that the fill lines up over the track.
    out.png("options/opt_track.png", ui::barFrame(150, 14));
    out.png("options/opt_track_fill.png", ui::barFill(150, 14, Color::hex(0x9fe8ff), Color::hex(0x2fb8ff)));
}

void buildMenu(Output& out)
{
    buildOptions(out);
    // The lambda is called on the spot, so the style can be adjusted inside the argument without
    // leaving a named variable behind.
    out.png("menu/num_money.png", ui::digitFont(18, 24, [] {
        TextStyle s = ui::label(22);
        s.italic = true;
        s.bottom = Color::hex(0xffc020);
        return s;
    }()));
    {
        // Title page, about page, daily gift.
        Atlas a("menu/menu0", Atlas::Kind::Png);
        a.add("m_name.png", logoPicture(54, -1));
        for (int i = 1; i <= 9; ++i) a.add(fmt("mn%d.png", i), titleShine(i));
        a.add("m_tap.png", tapToStart());
        a.add("m_bar.png", [] {
            Surface s(480, 76);
            Context cr(s);
            // Starts fully transparent and reaches most of its darkness at 30% of the height, so
            // the bar's top edge melts into the page instead of cutting across it.
            setLinear(cr, 0, 0, 0, 76, {{0, Color::hex(0x050b18, 0)}, {0.3, Color::hex(0x050b18, 0.75)}, {1, Color::hex(0x050b18, 0.9)}});
            cairo_paint(cr);
            return s;
        }());
        a.add("m_rank.png", ui::iconButton(64, ui::Icon::Trophy, Tone::Gold, false));
        a.add("m_rank_down.png", ui::iconButton(64, ui::Icon::Trophy, Tone::Gold, true));
        a.add("m_about.png", ui::iconButton(64, ui::Icon::Info, Tone::Cyan, false));
        a.add("m_about_down.png", ui::iconButton(64, ui::Icon::Info, Tone::Cyan, true));
        a.add("m_exit.png", ui::iconButton(64, ui::Icon::Exit, Tone::Red, false));
        a.add("m_exit_down.png", ui::iconButton(64, ui::Icon::Exit, Tone::Red, true));
        // The music button swaps between an on and an off picture and has no pressed one, unlike
        // its neighbours.
        a.add("m_music.png", ui::iconButton(64, ui::Icon::Music, Tone::Green, false));
        a.add("m_music_off.png", ui::iconButton(64, ui::Icon::MusicOff, Tone::Grey, false));
        a.add("m_options.png", ui::iconButton(64, ui::Icon::Gear, Tone::Violet, false));
        a.add("m_options_down.png", ui::iconButton(64, ui::Icon::Gear, Tone::Violet, true));
        a.add("m_back.png", ui::button(160, 60, "BACK", Tone::Grey, false));
        a.add("m_back_down.png", ui::button(160, 60, "BACK", Tone::Grey, true));
        a.add("about_panel.png", aboutPanel());
        a.add("gift_panel.png", giftPanel());
        for (int d = 1; d <= 7; ++d) {
            a.add(fmt("gift_day%d.png", d), giftDay(d, false));
            a.add(fmt("gift_day%d_on.png", d), giftDay(d, true));
        }
        a.add("gift_get.png", ui::button(240, 72, "COLLECT", Tone::Gold, false, 28));
        a.add("gift_get_down.png", ui::button(240, 72, "COLLECT", Tone::Gold, true, 28));
        for (int i = 1; i <= 5; ++i) {
            // Shine sweeping over the collect button.
            Surface s(240, 72);
            Context cr(s);
            // The bright middle of the band crosses the button's half height at x 24, 88, 152, 216
            // and 280, so the last frame is already leaving on the right. The gradient's ends
            // differ in y as well as x, which slants the band.
            double x = -40 + i * 64;
            setLinear(cr, x - 30, 0, x + 30, 72, {{0, Color(1, 1, 1, 0)}, {0.5, Color(1, 1, 1, 0.6)}, {1, Color(1, 1, 1, 0)}});
            cairo_new_path(cr);
            // The rounded shape confines the shine, so it does not spill into the picture's
            // corners.
            roundedRect(cr, 4, 3, 232, 63, 31);
            cairo_fill(cr);
            a.add(fmt("mrl%d.png", i), s);
        }
        a.write(out);
    }
    {
        // JPEG has no alpha channel; these two pages fill the whole 480 x 800 screen and need
        // none, so they are kept apart from the PNG pictures.
        Atlas a("menu/menu1", Atlas::Kind::Jpeg);
        a.add("m_bg.jpg", titleBackground());
        a.add("m_bg2.jpg", hangarBackground());
        a.write(out);
    }
    {
        // Plane selection and props pages.
        Atlas a("menu/menu2", Atlas::Kind::Png);
        a.add("sel_title.png", ui::text("CHOOSE YOUR FIGHTER", ui::heading(29)));
        a.add("sel_box.png", planeBox(false));
        a.add("sel_box_on.png", planeBox(true));
        for (int i = 1; i <= 10; ++i) a.add(fmt("guang%d.png", i), boxGlow(i));
        a.add("sel_frame.png", previewFrame());
        a.add("sel_go.png", ui::button(220, 70, "", Tone::Orange, false));
        a.add("sel_go_down.png", ui::button(220, 70, "", Tone::Orange, true));
        for (int p = 0; p < 3; ++p) {
            a.add(fmt("butns%d.png", p), goLabel(p));
            a.add(fmt("sel_card%d.png", p), planeCard(p));
        }
        a.add("m_coin.png", resized(pickupIcon(0), 28, 28));
        a.add("money_panel.png", ui::panel(180, 50));
        a.add("fit_title.png", ui::text("BATTLE PROPS", ui::heading(36)));
        a.add("fit_hint.png", ui::text("Props last for one battle.", ui::body(17)));
        // The count repeats the size of kProps; a new prop needs both changed.
        for (int p = 0; p < 5; ++p) a.add(fmt("fit_item%d.png", p), propCard(p));
        a.add("equip.png", ui::button(120, 52, "TAKE", Tone::Orange, false, 20));
        // Despite its name, "equiped.png" is the pressed look of the TAKE button. The state after
        // taking a prop is "haveEquip.png", with "haveEquiped.png" as its pressed look.
        a.add("equiped.png", ui::button(120, 52, "TAKE", Tone::Orange, true, 20));
        a.add("haveEquip.png", ui::button(120, 52, "TAKEN", Tone::Green, false, 20));
        a.add("haveEquiped.png", ui::button(120, 52, "TAKEN", Tone::Green, true, 20));
        a.add("fit_start.png", ui::button(240, 72, "START", Tone::Orange, false, 30));
        a.add("fit_start_down.png", ui::button(240, 72, "START", Tone::Orange, true, 30));
        a.add("fit_bar.png", ui::barFrame(12, 300));
        // At 8 px wide, the thumb leaves 2 px on each side within the 12 px bar.
        a.add("fit_thumb.png", ui::barFill(8, 40, Color::hex(0x7ff0ff), Color::hex(0x2f7dff)));
        a.add("fit_list_bg.png", ui::panel(440, 440));
        // The plane-1 preview's target dummy: the menu does not load the enemy
        // atlas, so it keeps its own copy, at half size to fit the preview frame.
        Surface dummy = enemyBody(1, 3);
        a.add("e1t3p0.png", resized(dummy, dummy.width() / 2, dummy.height() / 2));
        a.write(out);
    }
}

} // namespace assetgen
