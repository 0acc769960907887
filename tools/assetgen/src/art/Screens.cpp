/*
 * Composes the pictures for the loading screen, score board, revive prompt and help pages, and
 * packs them into four atlases plus one loose PNG of digits. Painters typically start from a map,
 * a ui panel or rendered text, draw on it through a short-lived Context and paste further surfaces
 * over it, so call order is stacking order. loadingPicture feeds loadingBack, which adds margins
 * and bars placed by shared constants; the illustrations share sceneBase, put and frameIt.
 * buildScreens gathers the results and writes each atlas before starting the next.
 */
#include "art/Screens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Common.h"
#include "art/Enemies.h"
#include "art/Maps.h"
#include "art/Planes.h"
#include "art/Projectiles.h"
#include "art/UiKit.h"
#include "core/Atlas.h"
#include "core/Paint.h"
#include "core/Rng.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

using ui::Tone;

// ------------------------------------------------------------ shared art
// The game's logo, used on the loading screen and the title page: the name
// in chrome-blue letters over a pair of swept wings.
Surface logo(double size, double shine)
{
    TextStyle ts = ui::heading(size);
    ts.top = Color(1, 1, 1);
    ts.bottom = Color::hex(0x5fc8ff);
    ts.outline = Color::hex(0x04102a);
    ts.outlineWidth = size * 0.08;
    ts.glow = Color::hex(0x1f8cff, 0.85);
    ts.glowRadius = size * 0.2;
    ts.letterSpacing = size * 0.02;
    // The text is rendered first because its size sets the logo's: at size 52 the surface is 31
    // wider and 26 taller than the text, which leaves room for the wings.
    Surface t = renderText("WINGSTORM", ts);
    // Wings behind the letters.
    const int W = t.width() + static_cast<int>(size * 0.6), H = t.height() + static_cast<int>(size * 0.5);
    Surface s(W, H);
    {
        Context cr(s);
        const double cx = W / 2.0, cy = H / 2.0;
        // side is -1 for the left wing and 1 for the right, so one polygon mirrored about cx
        // serves both.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            polygon(cr, {{cx + side * size * 0.3, cy - size * 0.1}, {cx + side * (W / 2.0 - 2), cy - size * 0.62},
                         {cx + side * (W / 2.0 - size * 0.5), cy - size * 0.2}, {cx + side * (W / 2.0 - size * 0.9), cy + size * 0.05},
                         {cx + side * size * 0.3, cy + size * 0.25}});
            setLinear(cr, 0, cy - size * 0.62, 0, cy + size * 0.25,
                      {{0, Color::hex(0x8fe8ff, 0.9)}, {0.5, Color::hex(0x1f6ad8, 0.9)}, {1, Color::hex(0x0a2a6a, 0.9)}});
            cairo_fill_preserve(cr);
            setColor(cr, Color::hex(0x04102a));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // A spark where the wings meet.
        cairo_new_path(cr);
        star(cr, cx, cy - size * 0.45, 4, size * 0.05, size * 0.3, 0);
        setColor(cr, Color(1, 1, 1, 0.9));
        cairo_fill(cr);
    }
    paintOnto(s, t, std::round((W - t.width()) / 2.0), std::round((H - t.height()) / 2.0 + size * 0.12));
    // A negative shine means no sweep; loadingPicture passes -1 for its still logo.
    if (shine >= 0) {
        // A light sweep across the letters, kept inside them.
        Surface sweep(W, H);
        {
            Context cr(sweep);
            // Along the top edge the band is centred on -0.3 W at shine 0 and on 1.3 W at shine 1,
            // so it enters and leaves past the sides. The outer stops have alpha 0, which keeps
            // everything beyond the band clear.
            double x = -W * 0.3 + shine * W * 1.6;
            setLinear(cr, x - 40, 0, x + 40, H * 0.4, {{0, Color(1, 1, 1, 0)}, {0.5, Color(1, 1, 1, 0.85)}, {1, Color(1, 1, 1, 0)}});
            cairo_paint(cr);
        }
        Surface masked(W, H);
        {
            Context cr(masked);
            cairo_set_source_surface(cr, sweep.get(), 0, 0);
            // The mask is the alpha of the whole drawing, wings included, so the sweep adds no
            // light to empty background. ATOP then keeps the logo's own alpha as it was.
            cairo_mask_surface(cr, s.get(), 0, 0);
        }
        paintOnto(s, masked, 0, 0, 1.0, CAIRO_OPERATOR_ATOP);
    }
    return s;
}

// A finger (the help pages' drag hint): a pointing hand with a touch ring.
Surface finger()
{
    const int W = 80, H = 100;
    Surface s(W, H);
    {
        Context cr(s);
        cairo_new_path(cr);
        // The ring goes first so that the fingertip covers part of it. put() centres this 80 x 100
        // image, so the ring's centre lands 10 left of and 34 above the point given: a finger put
        // at (350, 255) touches (340, 221).
        cairo_arc(cr, 30, 16, 13, 0, 2 * M_PI);
        setColor(cr, Color::hex(0x3ee8ff, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // Index finger up, fist below.
        cairo_move_to(cr, 24, 18);
        cairo_curve_to(cr, 24, 10, 36, 10, 36, 18);
        cairo_line_to(cr, 36, 46);
        cairo_curve_to(cr, 44, 42, 50, 46, 50, 52);
        cairo_curve_to(cr, 58, 49, 63, 54, 62, 60);
        cairo_curve_to(cr, 69, 59, 72, 64, 71, 70);
        cairo_line_to(cr, 70, 80);
        cairo_curve_to(cr, 68, 92, 58, 97, 46, 97);
        cairo_line_to(cr, 38, 97);
        cairo_curve_to(cr, 28, 97, 22, 90, 18, 82);
        cairo_line_to(cr, 9, 64);
        cairo_curve_to(cr, 6, 58, 12, 53, 18, 58);
        cairo_line_to(cr, 24, 66);
        cairo_close_path(cr);
        setLinear(cr, 0, 10, 0, 97, {{0, Color(1, 1, 1)}, {1, Color::hex(0xd0dcea)}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The stroke above emptied the path, so this one holds just the three short creases
        // between the folded fingers.
        setColor(cr, Color::hex(0x8a9ab0));
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, 36, 56);
        cairo_line_to(cr, 36, 66);
        cairo_move_to(cr, 50, 58);
        cairo_line_to(cr, 50, 68);
        cairo_move_to(cr, 62, 64);
        cairo_line_to(cr, 62, 72);
        cairo_stroke(cr);
    }
    return s;
}

// ------------------------------------------------------------ loading
// The loading scene places its background at the screen's centre and sweeps
// two highlights across it in the background's own space: along y 104 and
// y 22, from x 173 (faded out) to x 540. The background is therefore wider
// than the screen, by kLoadingMargin on each side, so that those paths lie on
// screen, inside the two bars drawn here.
constexpr int kScreenW = 480, kScreenH = 800;
// Background x is screen x plus 116, so the highlight's path from 173 to 540 is 57 to 424 on
// screen.
constexpr int kLoadingMargin = 116;
constexpr int kLoadingW = kScreenW + 2 * kLoadingMargin;
// The bars on screen (x), and their centre lines and heights in node space (y up).
constexpr double kBarLeft = 10, kBarRight = 470;
constexpr double kMainBarY = 104, kMainBarH = 40;
constexpr double kLowBarY = 22, kLowBarH = 26;
// Centred on its path, an 88-wide highlight covers background x 129 to 584, and the bars span 126
// to 586. Its height of 24 also fits the lower bar's 26. Check both before changing any of these
// sizes.
constexpr int kHighlightW = 88, kHighlightH = 24;

// One bar: a dark rounded track with a cyan rim, centred on node-space line y.
void loadingBar(Surface& s, double nodeY, double h)
{
    Context cr(s);
    // Node space has y up and cairo has y down, so the line is flipped through kScreenH: the main
    // bar runs from y 676 to 716 and the low bar from 765 to 791.
    double top = kScreenH - nodeY - h / 2;
    cairo_new_path(cr);
    roundedRect(cr, kLoadingMargin + kBarLeft, top, kBarRight - kBarLeft, h, h / 2);
    setLinear(cr, 0, top, 0, top + h, {{0, Color::hex(0x04101f, 0.85)}, {1, Color::hex(0x0a2038, 0.85)}});
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex(0x3ee8ff, 0.75));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// What the screen shows: the stars of the last map, the planes climbing, the logo.
Surface loadingPicture()
{
    Surface bg = mapPicture(7);
    Surface s = shade(kScreenW, kScreenH, [&](double x, double y) {
        Color c = bg.at(static_cast<int>(x), static_cast<int>(y)).scaled(0.8);
        // A bell curve around y 330: the blue tint is a quarter there and about 9 percent 220 rows
        // away.
        double glow = std::exp(-std::pow((y - 330) / 220.0, 2)) * 0.25;
        return c.mix(Color::hex(0x1f4a8a), glow).withAlpha(1);
    });
    for (int p = 0; p < 3; ++p) {
        // The middle plane flies level at scale 2; the outer two, at 1.4, bank away from it and
        // sit 70 lower.
        Surface plane = planePicture(p, p == 1 ? 0 : (p == 0 ? -0.4 : 0.4), 0, 0, p == 1 ? 2 : 1.4);
        double x = p == 1 ? 240 : (p == 0 ? 110 : 370), y = p == 1 ? 470 : 540;
        {
            Context cr(s);
            for (int side = -1; side <= 1; side += 2) {
                // The nozzles at x 36 and 63 are 13.5 either side of the frame's middle, 49.5. The
                // offset grows with the picture, to 27 for the middle plane, so this factor must
                // match the scale passed to planePicture.
                double nx = x + side * 13.5 * (p == 1 ? 2 : 1.4);
                setLinear(cr, 0, y, 0, y + 160, {{0, Color::hex(0x7ff0ff, 0.6)}, {1, Color::hex(0x2f7dff, 0)}});
                cairo_new_path(cr);
                // The trail starts 10 above the frame's bottom edge, and the plane is pasted over
                // it afterwards. Its gradient is fully clear from y + 160, so it fades out before
                // the tip at y + 200.
                cairo_move_to(cr, nx - 4, y + plane.height() / 2.0 - 10);
                cairo_line_to(cr, nx + 4, y + plane.height() / 2.0 - 10);
                cairo_line_to(cr, nx, y + 200);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        paintOnto(s, plane, std::round(x - plane.width() / 2.0), std::round(y - plane.height() / 2.0));
    }
    Surface l = logo(52, -1);
    paintOnto(s, l, std::round((kScreenW - l.width()) / 2.0), 150);
    TextStyle tag = ui::body(18);
    drawTextCentered(s, "vertical shoot-'em-up", tag, kScreenW / 2.0, 282);
    return s;
}

Surface loadingBack()
{
    Surface screen = loadingPicture();
    // The margins, never on screen, continue the picture's edge colours.
    Surface s = shade(kLoadingW, kScreenH, [&](double x, double y) {
        // Clamping repeats column 0 to the left and column 479 to the right: x 50 gives -66 and
        // reads column 0, x 650 gives 534 and reads column 479.
        int sx = std::clamp(static_cast<int>(x) - kLoadingMargin, 0, kScreenW - 1);
        return screen.at(sx, static_cast<int>(y));
    });
    paintOnto(s, screen, kLoadingMargin, 0);
    loadingBar(s, kMainBarY, kMainBarH);
    loadingBar(s, kLowBarY, kLowBarH);
    // Text is placed in background space, so the screen's middle, 240, becomes 356. LOADING sits
    // at 800 - 104 = 696, the main bar's centre line; the tip at 738 falls between the bars, which
    // end at 716 and begin at 765.
    const double cx = kLoadingMargin + kScreenW / 2.0;
    TextStyle ls = ui::heading(28);
    ls.letterSpacing = 8;
    drawTextCentered(s, "LOADING", ls, cx, kScreenH - kMainBarY);
    // The tip between the bars, large and light enough to read at a glance.
    TextStyle tip = ui::body(17);
    tip.top = tip.bottom = Color::hex(0xd8ecff);
    drawTextCentered(s, "drag to fly  -  double tap to slay", tip, cx, kScreenH - 62);
    return s;
}

Surface loadingHighlight()
{
    const int W = kHighlightW, H = kHighlightH;
    return shade(W, H, [&](double x, double y) {
        double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
        // Both factors are 1 at the centre. The 1.2 brings the vertical one to 0 at about 0.91 of
        // the half height. Without max it would go negative beyond that, and squaring it for the
        // alpha would turn it into a faint visible edge.
        double a = std::max(0.0, 1 - dx * dx) * std::max(0.0, 1 - dy * dy * 1.2);
        Color c = Color::hex(0x3ee8ff).mix(Color(1, 1, 1), a);
        return c.withAlpha(a * a);
    });
}

// ------------------------------------------------------------ result panel
Surface scoreBoard()
{
    const int W = 440, H = 640;
    Surface s = ui::panel(W, H, "BEST SCORES", Tone::Gold);
    const char* medals[3] = {"1ST", "2ND", "3RD"};
    const Color medalColors[3] = {Color::hex(0xffd040), Color::hex(0xd8e0ea), Color::hex(0xe08a4a)};
    // Paints just the row strips and ranks; no score is drawn here. Row i is centred on y 110 + 56
    // i, so the 44-high strips have gaps of 12 and the last ends at 468 of 640.
    for (int i = 0; i < 7; ++i) {
        double y = 110 + i * 56;
        {
            Context cr(s);
            cairo_new_path(cr);
            roundedRect(cr, 30, y - 22, W - 60, 44, 10);
            setColor(cr, i % 2 ? Color::hex(0x0e2246, 0.7) : Color::hex(0x14305a, 0.7));
            cairo_fill(cr);
        }
        TextStyle rank = ui::label(22);
        if (i < 3) {
            rank.top = Color(1, 1, 1);
            rank.bottom = medalColors[i];
            drawTextCentered(s, medals[i], rank, 80, y);
        } else {
            drawTextCentered(s, std::to_string(i + 1) + "TH", rank, 80, y);
        }
    }
    return s;
}

// The "this flight" box under the rows, a frame of its own: the result panel
// shows it with the battle's score, the menu's score board leaves it out.
Surface flightBox()
{
    // 380 is also the width of scoreBoard's strips (440 - 60), so the box matches them. The path
    // is inset by 1, half the stroke width, which keeps the rim whole.
    const int W = 380, H = 56;
    Surface s(W, H);
    {
        Context cr(s);
        cairo_new_path(cr);
        roundedRect(cr, 1, 1, W - 2, H - 2, 12);
        setColor(cr, Color::hex(0x3a2a08, 0.7));
        cairo_fill_preserve(cr);
        setColor(cr, Color::hex(0xffc640, 0.8));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    TextStyle yours = ui::label(20);
    yours.bottom = Color::hex(0xffd060);
    drawTextLeft(s, "THIS FLIGHT", yours, 18, H / 2.0);
    return s;
}

// Shine frames over the score board's holder: a star that twinkles.
Surface twinkle(int i, int count, const Color& tint)
{
    const int N = 64;
    Surface s(N, N);
    Context cr(s);
    // k rises from 0 to 1 and falls back over one cycle. buildScreens asks for i 1 to 5 of 6,
    // which gives k 0.5, 0.87, 1, 0.87, 0.5, and skips the nearly empty i 0. At k 1 the star
    // reaches 30, inside the half size of 32.
    double t = static_cast<double>(i) / count;
    double k = std::sin(M_PI * t);
    softDot(cr, N / 2.0, N / 2.0, 10 + 18 * k, tint.withAlpha(0.6 * k), 0.1);
    cairo_new_path(cr);
    star(cr, N / 2.0, N / 2.0, 4, 2, 6 + 24 * k, t * 0.8);
    setColor(cr, Color(1, 1, 1, 0.9 * k + 0.1));
    cairo_fill(cr);
    return s;
}

// Holds the title and the wrapped message only; the buttons and the revive counts are separate
// frames in the same atlas.
Surface revivePanel()
{
    const int W = 420, H = 420;
    Surface s = ui::panel(W, H, "CONTINUE?", Tone::Red);
    TextStyle ts = ui::body(18);
    ts.wrapWidth = 340;
    drawTextCentered(s, "Your plane is going down! Revive now to keep your score.", ts, W / 2.0, 100);
    return s;
}

Surface revivesLeft(int n)
{
    TextStyle ts = ui::heading(24);
    ts.bottom = Color::hex(0xffd060);
    ts.glow = Color::hex(0xff8a00, 0.7);
    std::string text = n == 1 ? "LAST REVIVE!" : std::to_string(n) + " REVIVES LEFT";
    Surface t = renderText(text, ts);
    // The extra 40 on the left holds one plane token. At scale 0.25 a plane is about 25 x 30, so
    // from x 8 it ends near 33, clear of the text. The 30 used to centre it vertically is that
    // height and must follow the scale.
    Surface s(t.width() + 40, t.height());
    // Little plane tokens before the text.
    paintOnto(s, t, 40, 0);
    Surface token = planePicture(0, 0, 0, 0, 0.25);
    paintOnto(s, token, 8, std::round((t.height() - 30) / 2.0));
    return s;
}

// ------------------------------------------------------------ help pages
// Illustrations are small battle scenes (opaque, JPEG sheet rateLayer2).
constexpr int kIllW = 400, kIllH = 320;

// Cuts out the part of the map whose top left is (40, 200) and darkens it by a fifth. The map must
// reach at least (440, 520), or part of the scene stays empty.
Surface sceneBase(int map)
{
    Surface m = mapPicture(map);
    Surface s(kIllW, kIllH);
    paintOnto(s, m, -40, -200);
    Context cr(s);
    setColor(cr, Color(0, 0, 0, 0.2));
    cairo_paint(cr);
    return s;
}

// The path is inset by half the line width, so the whole rim lies inside the picture. Call it
// last, since sprites put later would cover the rim.
void frameIt(Surface& s)
{
    Context cr(s);
    cairo_new_path(cr);
    cairo_rectangle(cr, 1.5, 1.5, kIllW - 3, kIllH - 3);
    setColor(cr, Color::hex(0x3ee8ff, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Places a sprite by its centre. Scale 1 skips resampling; other sizes are truncated but held at 1
// or more, so a tiny scale cannot ask for an empty surface. Rounding keeps sprites on whole
// pixels: a 99-wide plane at cx 170 would start at 120.5 and goes to 121.
void put(Surface& dst, const Surface& src, double cx, double cy, double scale = 1.0)
{
    Surface t = scale == 1.0 ? src : resized(src, std::max(1, static_cast<int>(src.width() * scale)),
                                             std::max(1, static_cast<int>(src.height() * scale)));
    paintOnto(dst, t, std::round(cx - t.width() / 2.0), std::round(cy - t.height() / 2.0));
}

void arrow(Surface& s, double x0, double y0, double x1, double y1, const Color& c)
{
    Context cr(s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double a = std::atan2(y1 - y0, x1 - x0);
    setColor(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Round caps add 2.5 to both ends of a dash, so 10 on and 8 off appear as 15 on and 3 off.
    double dashes[2] = {10, 8};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, x0, y0);
    // The shaft stops 12 short of the tip, inside the head, which is about 19 deep. Drawn right to
    // (x1, y1), its round cap would stick out past the point.
    cairo_line_to(cr, x1 - std::cos(a) * 12, y1 - std::sin(a) * 12);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    polygon(cr, {{x1, y1}, {x1 - std::cos(a - 0.5) * 22, y1 - std::sin(a - 0.5) * 22},
                 {x1 - std::cos(a + 0.5) * 22, y1 - std::sin(a + 0.5) * 22}});
    cairo_fill(cr);
}

// Shows one drag as before and after: the same plane appears twice, banked left at the arrow's
// start and right at its end, with the finger by the second.
Surface illustrationMove()
{
    Surface s = sceneBase(0);
    put(s, bulletFrame(0), 160, 120);
    put(s, bulletFrame(0), 176, 150);
    put(s, bulletFrame(0), 168, 80);
    put(s, enemyBody(2, 0), 170, 40);
    put(s, planePicture(0, -0.5, 0, 0), 170, 220);
    arrow(s, 200, 250, 310, 210, Color::hex(0xffffff, 0.9));
    put(s, planePicture(0, 0.4, 0, 0), 330, 190);
    put(s, finger(), 350, 255);
    frameIt(s);
    return s;
}

Surface illustrationSlay()
{
    Surface s = sceneBase(2);
    // Two wave shots 80 apart form one column. The second, 176 tall and centred on y 0, is half
    // cut off by the top edge, and the plane put next covers the lower end of the first.
    put(s, bulletFrame(31), 200, 80);
    put(s, bulletFrame(31), 200, 0);
    put(s, planeRow0(0, 60), 200, 200);
    put(s, finger(), 250, 260);
    TextStyle ts = ui::heading(26);
    ts.bottom = Color::hex(0xffd060);
    ts.glow = Color::hex(0xff8a00, 0.8);
    drawTextCentered(s, "TAP TAP!", ts, 320, 210);
    // The energy gauge with a full charge.
    Surface fr = ui::barFrame(150, 16), fill = ui::barFill(142, 8, Color::hex(0xffe070), Color::hex(0xe08a00));
    paintOnto(s, fr, 20, 20);
    // The fill is 8 smaller than its frame both ways and starts 4 further in, which leaves an even
    // border of 4. A full charge is the fill at this full width.
    paintOnto(s, fill, 24, 24);
    TextStyle lab = ui::label(13);
    drawTextLeft(s, "ENERGY", lab, 22, 48);
    frameIt(s);
    return s;
}

Surface illustrationItems()
{
    Surface s = sceneBase(1);
    // kinds and names are matched by index, so they must be edited together; the kinds follow the
    // display order, not their numeric order.
    const int kinds[5] = {0, 1, 5, 4, 3};
    const char* names[5] = {"COIN", "POWER", "SHIELD", "REPAIR", "COMBO"};
    for (int i = 0; i < 5; ++i) {
        double x = 60 + i * 70, y = 90;
        put(s, pickupOverlay(kinds[i]), x, y);
        put(s, pickupIcon(kinds[i]), x, y);
        drawTextCentered(s, names[i], ui::label(14), x, y + 44);
    }
    put(s, planePicture(1, 0, 0, 0), 200, 245);
    // Coins stand 32 apart from x 120 to 280 and alternate between y 190 and 180.
    for (int i = 0; i < 6; ++i) put(s, pickupIcon(0), 120 + i * 32, 190 - (i % 2) * 10, 0.7);
    frameIt(s);
    return s;
}

Surface illustrationSuper()
{
    Surface s = sceneBase(4);
    put(s, planePicture(2, 0, 0, 0), 200, 170);
    put(s, enemyBody(1, 1), 90, 60);
    put(s, enemyBody(3, 0), 320, 70);
    {
        Context cr(s);
        // The fixed seed repeats the same streaks on each build, as long as x, y and len are drawn
        // in this order.
        Rng rng(0x5EED);
        for (int i = 0; i < 14; ++i) {
            double x = rng.range(20, 380), y = rng.range(10, 300), len = rng.range(40, 100);
            setLinear(cr, 0, y, 0, y + len, {{0, Color(1, 1, 1, 0)}, {1, Color::hex(0xbff6ff, 0.7)}});
            cairo_rectangle(cr, x, y, 2, len);
            // Filling also clears the path, so a streak is not painted again with the next one's
            // gradient.
            cairo_fill(cr);
        }
    }
    TextStyle ts = ui::label(13);
    Surface btn = ui::iconButton(84, ui::Icon::Star, Tone::Orange, false);
    // The label is drawn in the button's own coordinates (42 is half of 84) before the button is
    // pasted, so the two move as one.
    drawTextCentered(btn, "SUPER", ts, 42, 66);
    put(s, btn, 340, 260);
    put(s, finger(), 360, 300);
    frameIt(s);
    return s;
}

// Caption box h13 and its texts.
// The help page's caption box and its caption (the same size, centred on it),
// and the heading above it: the page puts the box's middle 85 points under
// the heading's, so together they stay under 85 points tall.
constexpr int kCaptionW = 420, kCaptionH = 108;

// One empty box serves all four captions, which are separate transparent frames of the same size.
Surface captionPanel()
{
    const int W = kCaptionW, H = kCaptionH;
    Surface s(W, H);
    Context cr(s);
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, W - 6, H - 6, 14);
    setLinear(cr, 0, 0, 0, H, {{0, Color::hex(0x12305c, 0.92)}, {1, Color::hex(0x081430, 0.92)}});
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex(0x3ee8ff, 0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return s;
}

// Wrapping at 380 leaves 20 on both sides of the 420 box. Since the surface is as large as the
// box, both can be placed at the same point. Text taller than 108 would get a negative y and lose
// its top and bottom, so captions must stay short.
Surface caption(const std::string& t)
{
    TextStyle ts = ui::body(19);
    ts.bold = true;
    ts.wrapWidth = 380;
    ts.lineSpacing = 1.15;
    Surface txt = renderText(t, ts);
    Surface s(kCaptionW, kCaptionH);
    paintOnto(s, txt, std::round((kCaptionW - txt.width()) / 2.0), std::round((kCaptionH - txt.height()) / 2.0));
    return s;
}

// The number and the title are rendered apart because they have different colours. Both start at y
// 0 with 4 between them, and the taller one sets the height.
Surface pageHeading(int number, const std::string& t)
{
    TextStyle ts = ui::heading(28);
    Surface txt = renderText(t, ts);
    TextStyle num = ui::heading(28);
    num.bottom = Color::hex(0xffd060);
    num.glow = Color::hex(0xff8a00, 0.7);
    Surface n = renderText(std::to_string(number), num);
    Surface s(n.width() + txt.width() + 4, std::max(n.height(), txt.height()));
    paintOnto(s, n, 0, 0);
    paintOnto(s, txt, n.width() + 4, 0);
    return s;
}

} // namespace

void buildScreens(Output& out)
{
    {
        Atlas a("loading/load1", Atlas::Kind::Jpeg);
        // Hung centred on the screen, the picture's margins lie past its edges: only the screen's part is packed.
        a.addShownPart("load_back.jpg", loadingBack(), {kLoadingMargin, 0, kScreenW, kScreenH});
        a.add("loading.png", loadingHighlight());
        a.write(out);
    }
    // Written as a loose PNG, outside the atlases. The lambda is called on the spot and only
    // builds the style of the digits.
    out.png("rateLayer/num_rank.png", ui::digitFont(22, 28, [] {
        TextStyle s = ui::label(26);
        s.italic = true;
        s.bottom = Color::hex(0xffe08a);
        return s;
    }()));
    {
        // Result panel / score board (rateLayer_1), revive panel (gameIng_5).
        Atlas a("rateLayer/rateLayer0", Atlas::Kind::Png);
        a.add("rate_panel.png", scoreBoard());
        a.add("rate_flight.png", flightBox());
        a.add("rate_go.png", ui::button(240, 72, "PLAY", Tone::Orange, false, 30));
        a.add("rate_go_down.png", ui::button(240, 72, "PLAY", Tone::Orange, true, 30));
        {
            TextStyle ts = ui::heading(30);
            ts.bottom = Color::hex(0xffd060);
            ts.glow = Color::hex(0xff8a00, 0.8);
            a.add("rate_new.png", ui::text("NEW RECORD!", ts));
        }
        for (int i = 1; i <= 5; ++i) a.add(fmt("rate%d.png", i), twinkle(i, 6, Color::hex(0xffd040)));
        a.add("place.png", ui::blank(8, 8));
        a.add("rlv_panel.png", revivePanel());
        for (int n = 1; n <= 3; ++n) a.add(fmt("rlv%d.png", n), revivesLeft(n));
        a.add("rlv_revive.png", ui::button(260, 72, "REVIVE", Tone::Green, false, 30));
        a.add("rlv_revive_down.png", ui::button(260, 72, "REVIVE", Tone::Green, true, 30));
        a.add("rlv_giveup.png", ui::button(200, 60, "GIVE UP", Tone::Grey, false));
        a.add("rlv_giveup_down.png", ui::button(200, 60, "GIVE UP", Tone::Grey, true));
        a.write(out);
    }
    {
        // Help pages (rateLayer/helpLayer): titles, captions, buttons, hint.
        Atlas a("rateLayer/rateLayer1", Atlas::Kind::Png);
        a.add("h1.png", pageHeading(1, "FLY & FIRE"));
        a.add("h2.png", caption("Drag anywhere on the screen to steer your plane. Its guns fire on their own."));
        a.add("h4.png", pageHeading(2, "SLAY ATTACK"));
        a.add("h5.png", caption("Combos fill the energy gauge. Double-tap your plane to unleash its slay attack."));
        a.add("h7.png", pageHeading(3, "COINS & ITEMS"));
        a.add("h8.png", caption("Fly over coins and items to grab them: power, shield, repair and combo bonus."));
        a.add("h10.png", pageHeading(4, "SUPER ATTACK"));
        a.add("h11.png", caption("Tap SUPER: 1500 coins buy six seconds of shielded, unstoppable fury."));
        a.add("h13.png", captionPanel());
        a.add("h15.png", ui::button(220, 64, "CLOSE", Tone::Cyan, false));
        // The true flag gives the pressed look, as in the _down frames above; here h14 is the
        // pressed partner of h15, although its number comes first.
        a.add("h14.png", ui::button(220, 64, "CLOSE", Tone::Cyan, true));
        a.add("h_n.png", ui::button(220, 64, "SKIP", Tone::Grey, false));
        a.add("h_noed.png", ui::button(220, 64, "SKIP", Tone::Grey, true));
        a.add("m_start.png", ui::button(220, 64, "START", Tone::Orange, false));
        a.add("m_started.png", ui::button(220, 64, "START", Tone::Orange, true));
        a.add("h17.png", finger());
        a.add("ht18.png", ui::text("HOW TO PLAY", ui::heading(40)));
        a.add("ht19.png", ui::text("READY FOR TAKE-OFF", ui::heading(30))); // fits the screen
        // Names count from 18 and labels from 1: h18 reads HELP 1 / 4 and h21 reads HELP 4 / 4.
        // The ht prefix keeps the two headings above from clashing with h18 and h19.
        for (int p = 0; p < 4; ++p) a.add(fmt("h%d.png", 18 + p), ui::text("HELP " + std::to_string(p + 1) + " / 4", ui::heading(40)));
        a.write(out);
    }
    {
        Atlas a("rateLayer/rateLayer2", Atlas::Kind::Jpeg);
        a.add("h0.png", illustrationMove());
        a.add("h3.png", illustrationSlay());
        a.add("h6.png", illustrationItems());
        a.add("h9.png", illustrationSuper());
        a.write(out);
    }
}

// These two give other files access to drawings kept in the unnamed namespace; shine works as in
// logo, with a negative value for no sweep.
Surface logoPicture(double size, double shine) { return logo(size, shine); }
Surface fingerPicture() { return finger(); }

} // namespace assetgen
