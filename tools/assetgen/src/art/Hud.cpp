/*
 * Paints the battle screen's interface art with cairo and per-pixel shading, and delivers it as
 * strips of digits plus one atlas of named pictures. The local helpers each return a finished
 * Surface for art that needs its own drawing; panels, buttons, bars and plain captions come from
 * the ui functions. buildHud calls them all, sending the digit strips straight to the output and
 * gathering the rest in the atlas, which is handed over by the write at the very end. The helpers
 * share no state, so their order matters only within a single picture, where later strokes cover
 * earlier ones.
 */
#include "art/Hud.h"

#include <cmath>

#include "art/Common.h"
#include "art/Enemies.h"
#include "art/UiKit.h"
#include "core/Atlas.h"
#include "core/Paint.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

using ui::Tone;

// The caller chooses glow or no glow through the alpha of `glow` alone: a fully transparent colour
// also brings the radius down to 0, as the score-less ui3 and coin digits do.
TextStyle digitStyle(double size, const Color& top, const Color& bottom, const Color& glow)
{
    TextStyle s;
    s.size = size;
    s.italic = true;
    s.top = top;
    s.bottom = bottom;
    s.outline = Color::hex(0x061024);
    // The outline grows with the digits but never drops below 1.5: size 58 gives 5.22, size 19
    // gives 1.71, and the floor takes over below about 16.7.
    s.outlineWidth = std::max(1.5, size * 0.09);
    s.glow = glow;
    s.glowRadius = glow.a > 0 ? 2.5 : 0;
    return s;
}

Surface topBar()
{
    const int W = 480, H = 70;
    Surface s(W, H);
    Context cr(s);
    cairo_new_path(cr);
    // A strip with a deeper tab in the middle for the score: life and energy
    // sit left of the tab, coins and the pause button right of it.
    polygon(cr, {{0, 0}, {W, 0}, {W, 52}, {W - 158, 52}, {W - 174, 66}, {174, 66}, {158, 52}, {0, 52}});
    setLinear(cr, 0, 0, 0, 66, {{0, Color::hex(0x050b18, 0.85)}, {1, Color::hex(0x0c1a34, 0.6)}});
    // The preserving fill keeps the polygon as the current path, so the stroke below follows the
    // same outline. A plain cairo_fill would clear it and leave nothing to stroke.
    cairo_fill_preserve(cr);
    setColor(cr, Color::hex(0x3ee8ff, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return s;
}

// Reuses the art of pickup kind 0, so a change to that pickup shows here too. The result is forced
// to n by n whatever size the source has.
Surface coin(int n)
{
    Surface c = pickupIcon(0);
    return resized(c, n, n);
}

// The charge cell: a small gold gem.
Surface cell(bool lit)
{
    // Lit and unlit cells differ only in colour and share this geometry, so one can replace the
    // other without a shift.
    const int N = 22;
    Surface s(N, N);
    Context cr(s);
    const double c = N / 2.0;
    cairo_new_path(cr);
    // The gem's points stay 2 to 3 pixels inside the 22 pixel square, which leaves room for the
    // 1.4 wide stroke and its corners.
    polygon(cr, {{c, 2}, {N - 3.0, c}, {c, N - 2.0}, {3, c}});
    if (lit) setLinear(cr, 0, 2, 0, N - 2, {{0, Color::hex(0xfff2a0)}, {0.5, Color::hex(0xffb020)}, {1, Color::hex(0xb06000)}});
    else setColor(cr, Color::hex(0x0a1424, 0.8));
    cairo_fill_preserve(cr);
    setColor(cr, lit ? Color::hex(0xfff8d0) : Color::hex(0x5a7a9a));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    return s;
}

Surface superButton(bool pressed, bool off)
{
    const int N = 84;
    // `off` decides the colour by itself; `pressed` still affects the button and the label's
    // position.
    Tone t = off ? Tone::Grey : Tone::Orange;
    Surface s = ui::iconButton(N, ui::Icon::Star, t, pressed);
    TextStyle ts = ui::label(13);
    // The label sits at y 66 (84 - 18) and moves down to 67.5 while pressed.
    drawTextCentered(s, "SUPER", ts, N / 2.0, N - 18 + (pressed ? 1.5 : 0));
    return s;
}

Surface lowLifeVignette()
{
    const int W = 240, H = 400;
    return shade(W, H, [&](double x, double y) {
        double dx = std::fabs(x - W / 2.0) / (W / 2.0), dy = std::fabs(y - H / 2.0) / (H / 2.0);
        // Taking the larger of the two terms keeps corners no stronger than the edges. The high
        // powers leave the middle clear: halfway to the side 0.5^6 is about 0.016, an alpha near
        // 0.014, while the 0.75 cap is reached only in the last few pixels.
        double e = std::max(std::pow(dx, 6), std::pow(dy, 8));
        return Color::hex(0xff1020, std::min(0.75, e * 0.9));
    });
}

Surface warningStrip()
{
    const int W = 320, H = 40;
    Surface s(W, H);
    {
        // The enclosing block ends this context before drawTextCentered draws on the same surface.
        Context cr(s);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 4, W, H - 8);
        setColor(cr, Color::hex(0x200004, 0.85));
        cairo_fill(cr);
        // The clip trims the slanted stripes to the bar. It must be undone before the border
        // lines, which are 2 wide and centred on the bar's edges, or their outer halves would be
        // cut off.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 4, W, H - 8);
        cairo_clip(cr);
        // Stripes are 14 wide with gaps of 14 and lean 16 to the right, so the run starts left of
        // the surface: the one at x = -12 still reaches 18 at the top.
        for (int x = -40; x < W + 40; x += 28) {
            cairo_new_path(cr);
            polygon(cr, {{x + 0.0, H - 4.0}, {x + 14.0, H - 4.0}, {x + 30.0, 4}, {x + 16.0, 4}});
            setColor(cr, Color::hex(0xff2a2a, 0.75));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        setColor(cr, Color::hex(0xff8080));
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 0, 4);
        cairo_line_to(cr, W, 4);
        cairo_move_to(cr, 0, H - 4);
        cairo_line_to(cr, W, H - 4);
        cairo_stroke(cr);
    }
    TextStyle ts = ui::label(20);
    ts.italic = true;
    ts.top = Color(1, 1, 1);
    ts.bottom = Color::hex(0xffc0c0);
    ts.outline = Color::hex(0x400008);
    ts.letterSpacing = 3;
    drawTextCentered(s, "WARNING", ts, W / 2.0, H / 2.0);
    return s;
}

Surface warningBand()
{
    const int W = 480, H = 130;
    return shade(W, H, [&](double, double y) {
        // Only y counts, so every column is alike: alpha is 0.55 on the middle line, about 0.41
        // halfway out and 0 at the edges.
        double d = std::fabs(y - H / 2.0) / (H / 2.0);
        return Color::hex(0xc00010, 0.55 * (1 - d * d));
    });
}

Surface ribbon(int w, int h, const Color& tint)
{
    return shade(w, h, [&](double x, double y) {
        double dx = std::fabs(x - w / 2.0) / (w / 2.0), dy = std::fabs(y - h / 2.0) / (h / 2.0);
        // The factors are multiplied so that reaching either edge is enough to fade out. Halfway
        // along both axes gives 0.9375 * 0.875 * 0.8, about 0.66.
        double a = (1 - std::pow(dx, 4)) * (1 - std::pow(dy, 3)) * 0.8;
        return tint.withAlpha(std::max(0.0, a));
    });
}

Surface sweepLight()
{
    const int W = 200, H = 400;
    return shade(W, H, [&](double x, double y) {
        // The 0.35 term slants the beam: its centre line runs from x = 170 at the top to x = 30 at
        // the bottom. Squaring the falloff below narrows the bright core.
        double d = std::fabs((x - W / 2.0) + (y - H / 2.0) * 0.35) / (W / 2.0);
        double v = std::max(0.0, 1 - d);
        return Color(1, 1, 1, v * v * 0.35);
    });
}

} // namespace

void buildHud(Output& out)
{
    // Digit label fonts: ten cells from '0'.
    out.png("gameIng/ui5.png", ui::digitFont(27, 24, digitStyle(26, Color::hex(0xfff6c0), Color::hex(0xff9a10), Color::hex(0xff6a00, 0.8))));
    out.png("gameIng/ui3.png", ui::digitFont(19, 19, digitStyle(19, Color::hex(0xfff6c0), Color::hex(0xffc020), Color(0, 0, 0, 0))));
    out.png("gameIng/num_score.png", ui::digitFont(20, 26, digitStyle(25, Color(1, 1, 1), Color::hex(0x9fe8ff), Color::hex(0x2fb8ff, 0.6))));
    out.png("gameIng/num_coin.png", ui::digitFont(16, 22, digitStyle(20, Color::hex(0xfff6c0), Color::hex(0xffb020), Color(0, 0, 0, 0))));
    out.png("gameIng/num_big.png", ui::digitFont(44, 60, digitStyle(58, Color(1, 1, 1), Color::hex(0x7fe0ff), Color::hex(0x2fb8ff, 0.8))));

    Atlas a("gameIng/gameIng0", Atlas::Kind::Png);
    // Battle HUD (gameIng_1).
    a.add("hud_top.png", topBar());
    a.add("hud_score.png", ui::text("SCORE", ui::label(15)));
    a.add("hud_best.png", ui::text("BEST", ui::label(13)));
    a.add("hud_best_panel.png", ui::panel(176, 44)); // "BEST" and seven digits
    a.add("hud_coin.png", coin(24));
    a.add("ui2.png", coin(34));
    a.add("hud_life_frame.png", ui::barFrame(142, 20));
    // Fill and trail are 8 smaller than the 142 by 20 frame each way, a margin of 4 all round; the
    // energy bar keeps the same margin. Resize frame and fills together.
    a.addWhole("hud_life_fill.png", ui::barFill(134, 12, Color::hex(0x4fffa0), Color::hex(0x0a9a50)));
    a.addWhole("hud_life_trail.png", ui::barFill(134, 12, Color::hex(0xff8080), Color::hex(0xb01020)));
    a.add("hud_energy_frame.png", ui::barFrame(72, 16));
    a.addWhole("hud_energy_fill.png", ui::barFill(64, 8, Color::hex(0xffe070), Color::hex(0xe08a00)));
    a.add("hud_cell.png", cell(true));
    a.add("hud_cell_slot.png", cell(false));
    a.add("hud_pause.png", ui::iconButton(52, ui::Icon::Pause, Tone::Cyan, false));
    a.add("hud_pause_down.png", ui::iconButton(52, ui::Icon::Pause, Tone::Cyan, true));
    a.add("hud_bs.png", superButton(false, false));
    a.add("hud_bs_down.png", superButton(true, false));
    a.add("hud_bs_off.png", superButton(false, true));
    a.add("hud_lowlife.png", lowLifeVignette());
    {
        TextStyle ts = ui::heading(30);
        ts.bottom = Color::hex(0xffd060);
        ts.glow = Color::hex(0xff8a00, 0.8);
        // Small: the HUD puts it just right of the combo's digits and grows
        // both to 1.5 times, so the word must stay under 48 points wide.
        a.add("ui6.png", resized(ui::text("COMBO", ts), 48, 19));
    }
    // Pause panel (gameIng_2).
    a.add("pause_panel.png", ui::panel(400, 440, "PAUSED"));
    // Normal and pressed pictures are made with the same size and caption, so swapping them does
    // not move the button.
    a.add("pause_resume.png", ui::button(260, 64, "RESUME", Tone::Orange, false));
    a.add("pause_resume_down.png", ui::button(260, 64, "RESUME", Tone::Orange, true));
    a.add("pause_menu.png", ui::button(260, 64, "MAIN MENU", Tone::Cyan, false));
    a.add("pause_menu_down.png", ui::button(260, 64, "MAIN MENU", Tone::Cyan, true));
    a.add("pause_help.png", ui::button(260, 64, "HOW TO PLAY", Tone::Cyan, false));
    a.add("pause_help_down.png", ui::button(260, 64, "HOW TO PLAY", Tone::Cyan, true));
    // These two show the sound's state, not a press, and have no pressed versions.
    a.add("pause_sound_on.png", ui::iconButton(64, ui::Icon::Sound, Tone::Green, false));
    a.add("pause_sound_off.png", ui::iconButton(64, ui::Icon::SoundOff, Tone::Grey, false));
    a.add("pause_options.png", ui::iconButton(64, ui::Icon::Gear, Tone::Violet, false));
    a.add("pause_options_down.png", ui::iconButton(64, ui::Icon::Gear, Tone::Violet, true));
    a.add("pause_light.png", sweepLight());
    // Announcements (gameIng_3).
    a.add("ann_ribbon.png", ribbon(480, 110, Color::hex(0x0a2a5a)));
    a.add("ann_overtake.png", ui::text("YOU HAVE OUTFLOWN", ui::heading(26)));
    a.add("ann_pilots.png", ui::text("OF ALL PILOTS!", ui::heading(26)));
    {
        TextStyle ts = ui::heading(50);
        a.add("ann_percent.png", ui::text("%", ts));
        // Starting again from ui::heading drops whatever was set on the previous caption; the
        // bonus line below relies on this to lose the gold and the orange glow.
        ts = ui::heading(40);
        ts.bottom = Color::hex(0xffd060);
        ts.glow = Color::hex(0xff8a00, 0.8);
        a.add("ann_wiped.png", ui::text("WIPED OUT!", ts));
        ts = ui::heading(24);
        a.add("ann_bonus.png", ui::text("SQUADRON BONUS", ts));
    }
    // Boss warning (gameIng_6).
    a.add("warn_strip.png", warningStrip());
    a.add("warn_band.png", warningBand());
    {
        TextStyle ts = ui::heading(62);
        ts.top = Color(1, 1, 1);
        ts.bottom = Color::hex(0xff9090);
        ts.outline = Color::hex(0x300006);
        ts.glow = Color::hex(0xff2030, 0.9);
        ts.glowRadius = 10;
        a.add("warn_title.png", ui::text("WARNING", ts));
        // A fresh style also discards the title's wide glow radius and dark red outline.
        ts = ui::heading(22);
        ts.bottom = Color::hex(0xffb0b0);
        ts.glow = Color::hex(0xff2030, 0.7);
        a.add("warn_sub.png", ui::text("HEAVY SHIP APPROACHING", ts));
    }
    // Super-attack offer and the not-enough-coins notice (gameIng_7).
    a.add("bs_panel.png", ui::panel(420, 380));
    a.add("bs_title.png", ui::text("SUPER ATTACK", ui::heading(34)));
    {
        TextStyle ts = ui::body(20);
        // Wrapping at 340 leaves 40 on each side of the 420 wide panel, and applies to both
        // messages.
        ts.wrapWidth = 340;
        a.add("bs_text.png", ui::text("Six seconds of unstoppable fury: your plane races ahead, shielded, "
                                      "tearing through everything on screen.",
                                      ts));
        a.add("no_menoy_text.png", ui::text("You need 1500 coins for a super attack. Pick up coins in battle "
                                            "or collect your daily gift.",
                                            ts));
    }
    {
        TextStyle ts = ui::heading(34);
        ts.bottom = Color::hex(0xffb0a0);
        ts.glow = Color::hex(0xff4030, 0.7);
        a.add("no_menoy_title.png", ui::text("NOT ENOUGH COINS", ts));
    }
    // The price is painted into this button, its pressed twin and the notice above, so all three
    // must change together.
    a.add("bs_buy.png", ui::button(240, 68, "BUY  1500", Tone::Orange, false));
    a.add("bs_buy_down.png", ui::button(240, 68, "BUY  1500", Tone::Orange, true));
    a.add("bs_cancel.png", ui::button(200, 60, "NO THANKS", Tone::Grey, false));
    a.add("bs_cancel_down.png", ui::button(200, 60, "NO THANKS", Tone::Grey, true));
    a.add("bs_sure.png", ui::button(240, 68, "OK", Tone::Cyan, false));
    a.add("bs_sureed.png", ui::button(240, 68, "OK", Tone::Cyan, true));
    a.write(out);
}

} // namespace assetgen
