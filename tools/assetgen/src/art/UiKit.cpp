/*
 * Draws the shared look of the interface with cairo: panels, buttons, icons, bar graphics and
 * digit strips, each returned as a new Surface. A Tone is turned by colorsOf into a gradient pair
 * and a rim colour, which the panel and button painters layer from back to front: glow or shadow,
 * body, highlights, then edges. Lettering goes on last, after the block holding the cairo Context
 * has closed, using the text styles built here. Sizes and offsets follow from the width, height or
 * diameter passed in, and a pressed state darkens the body and shifts it down together with what
 * sits on it.
 */
#include "art/UiKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Common.h"
#include "core/Paint.h"

namespace assetgen {
namespace ui {

namespace {
// `top` and `bottom` are the ends of a vertical body gradient; `rim` is a paler tint for edges and
// corner marks.
struct ToneColors { Color top, bottom, rim; };

// The default branch serves Tone::Grey, so a new Tone without a case of its own also comes out
// grey.
ToneColors colorsOf(Tone t)
{
    switch (t) {
    case Tone::Orange: return {Color::hex(0xffc04a), Color::hex(0xf06a10), Color::hex(0xffe2a0)};
    case Tone::Cyan: return {Color::hex(0x5fe6ff), Color::hex(0x1466d0), Color::hex(0xc8f6ff)};
    case Tone::Red: return {Color::hex(0xff7070), Color::hex(0xb81a2a), Color::hex(0xffc0c0)};
    case Tone::Green: return {Color::hex(0x6cff98), Color::hex(0x149a48), Color::hex(0xc8ffd8)};
    case Tone::Gold: return {Color::hex(0xfff08a), Color::hex(0xd89000), Color::hex(0xfff8d0)};
    case Tone::Violet: return {Color::hex(0xc0a0ff), Color::hex(0x5a30c8), Color::hex(0xe8dcff)};
    default: return {Color::hex(0x9aa4b0), Color::hex(0x4a525c), Color::hex(0xd0d6dc)};
    }
}
} // namespace

// One flat colour standing for the tone's gradient, 40% of the way from top to bottom. Orange
// gives about (249, 158, 51) out of 255.
Color toneColor(Tone t) { return colorsOf(t).top.mix(colorsOf(t).bottom, 0.4); }

TextStyle heading(double size)
{
    TextStyle s;
    s.size = size;
    s.italic = true;
    s.top = Color(1, 1, 1);
    s.bottom = Color::hex(0x9fe8ff);
    s.outline = Color::hex(0x061024);
    // The outline, glow and spacing grow with the letters, but the floors keep small text
    // readable. Size 28 gives an outline of 2.52 and a glow radius of 5.04; below about size 22
    // the outline stays at 2.
    s.outlineWidth = std::max(2.0, size * 0.09);
    s.glow = Color::hex(0x2fb8ff, 0.7);
    s.glowRadius = std::max(3.0, size * 0.18);
    s.letterSpacing = size * 0.04;
    return s;
}

TextStyle body(double size)
{
    TextStyle s;
    s.size = size;
    // Running text is the one style here that turns bold off; its outline also stays at 1.5
    // whatever the size.
    s.bold = false;
    s.top = Color::hex(0xeaf4ff);
    s.bottom = Color::hex(0xc8dcf0);
    s.outline = Color::hex(0x061024, 0.8);
    s.outlineWidth = 1.5;
    return s;
}

TextStyle label(double size)
{
    TextStyle s;
    s.size = size;
    s.top = Color(1, 1, 1);
    s.bottom = Color::hex(0xdde8f4);
    s.outline = Color::hex(0x061024, 0.9);
    // The floor of 1.5 takes over below size 15.
    s.outlineWidth = std::max(1.5, size * 0.1);
    return s;
}

Surface text(const std::string& s, const TextStyle& style) { return renderText(s, style); }

Surface blank(int w, int h) { return Surface(w, h); }

// Paints back to front: glow, glass body, sheen and grid, rim, inner hairline, corner marks, title
// band, title. The body is inset by m = 6 on each side, which leaves room for the glow and the
// outer half of the rim stroke.
Surface panel(int w, int h, const std::string& title, Tone accent)
{
    const ToneColors tc = colorsOf(accent);
    Surface s(w, h);
    const double m = 6, r = 16;
    {
        Context cr(s);
        // Outer glow of the rim.
        cairo_new_path(cr);
        roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
        // Filling, clipping and stroking each use up the context's path, so the outline is copied
        // once and appended again for the body, the clip and the rim. The copy belongs to this
        // function and must be destroyed before the block ends.
        cairo_path_t* shape = cairo_copy_path(cr);
        cairo_new_path(cr);
        // Passing false for fillPath with a width of 4 makes the glow follow the outline instead
        // of the whole area. The body painted next covers most of the part that falls inside.
        glowPath(s, shape, 5, tc.top, 0.8, false, 4);
        cairo_append_path(cr, shape);
        setLinear(cr, 0, m, 0, h - m, {{0, Color::hex(0x14305a, 0.94)}, {0.5, Color::hex(0x0b1a36, 0.94)}, {1, Color::hex(0x070f22, 0.96)}});
        cairo_fill(cr);
        // Diagonal sheen.
        cairo_save(cr);
        cairo_append_path(cr, shape);
        cairo_clip(cr);
        cairo_new_path(cr);
        polygon(cr, {{m, m}, {w * 0.55, m}, {w * 0.3, h * 0.45}, {m, h * 0.6}});
        setColor(cr, Color(1, 1, 1, 0.04));
        cairo_fill(cr);
        // Fine grid lines for a technical look.
        setColor(cr, Color::hex(0x3ee8ff, 0.05));
        cairo_set_line_width(cr, 1);
        // The half pixel offset centres each 1 wide line on a pixel row, so it stays sharp instead
        // of smearing over two rows. For h = 100 the rows are 18, 30 and so on to 90.
        for (double y = m + 12; y < h - m; y += 12) {
            cairo_move_to(cr, m, y + 0.5);
            cairo_line_to(cr, w - m, y + 0.5);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        // Rim.
        cairo_append_path(cr, shape);
        setLinear(cr, 0, m, 0, h - m, {{0, tc.rim}, {0.5, tc.top}, {1, tc.bottom}});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The radius shrinks by the same 4 as the inset, so this hairline stays parallel to the
        // rim round the corners.
        roundedRect(cr, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r - 4);
        setColor(cr, Color(1, 1, 1, 0.08));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Corner notches.
        setColor(cr, tc.rim);
        // The low bit of k picks left or right, the high bit top or bottom, and sx and sy point
        // inwards. For k = 1 the corner is at (w - 8, 8), with arms running 22 left and 22 down.
        for (int k = 0; k < 4; ++k) {
            double cx = k % 2 ? w - m - 2 : m + 2, cy = k / 2 ? h - m - 2 : m + 2;
            double sx = k % 2 ? -1 : 1, sy = k / 2 ? -1 : 1;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + sx * 22, cy);
            cairo_line_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + sy * 22);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_path_destroy(shape);
        if (!title.empty()) {
            // Title band.
            cairo_new_path(cr);
            // The band narrows downwards: at w = 400 its top edge runs from 72 to 328 and its
            // bottom edge from 88 to 312.
            polygon(cr, {{w * 0.18, m + 8}, {w * 0.82, m + 8}, {w * 0.78, m + 50}, {w * 0.22, m + 50}});
            setLinear(cr, 0, m + 8, 0, m + 50, {{0, tc.top.withAlpha(0.55)}, {1, tc.bottom.withAlpha(0.35)}});
            cairo_fill(cr);
        }
    }
    // The band spans y = 14 to 56, so m + 29 = 35 is its middle. The size is fixed at 28 and does
    // not adapt to the width, so titles must be short enough for the band.
    if (!title.empty()) drawTextCentered(s, title, heading(28), w / 2.0, m + 29);
    return s;
}

// The shadow stays put while `sink` moves the body, its gloss, its inner rim and the text
// together. The trailing underscore in `label_` keeps the parameter from hiding the label()
// function called below. An empty label gives a bare button, and a textSize of 0 or less derives
// the size from the height.
Surface button(int w, int h, const std::string& label_, Tone tone, bool pressed, double textSize)
{
    const ToneColors tc = colorsOf(tone);
    Surface s(w, h);
    const double sink = pressed ? 2 : 0;
    const double r = (h - 8) / 2.0;
    {
        Context cr(s);
        // Drop shadow.
        cairo_new_path(cr);
        // The shadow's top is at 6 and the body's at 3, so 3 pixels show below a raised button but
        // only 1 below a pressed one.
        roundedRect(cr, 4, 6, w - 8, h - 9, r);
        setColor(cr, Color(0, 0, 0, pressed ? 0.2 : 0.45));
        cairo_fill(cr);
        cairo_new_path(cr);
        roundedRect(cr, 4, 3 + sink, w - 8, h - 9, r);
        Color top = pressed ? tc.top.darker(0.25) : tc.top, bottom = pressed ? tc.bottom.darker(0.3) : tc.bottom;
        // The gradient ends match the body's own edges: it starts at 3 + sink and is h - 9 tall,
        // hence h - 6 + sink.
        setLinear(cr, 0, 3 + sink, 0, h - 6 + sink, {{0, top}, {1, bottom}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink.withAlpha(0.9));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Gloss.
        cairo_new_path(cr);
        roundedRect(cr, 9, 5 + sink, w - 18, (h - 9) * 0.42, r * 0.8);
        setLinear(cr, 0, 5 + sink, 0, 5 + sink + (h - 9) * 0.42, {{0, Color(1, 1, 1, pressed ? 0.2 : 0.45)}, {1, Color(1, 1, 1, 0.05)}});
        cairo_fill(cr);
        cairo_new_path(cr);
        // Inset 1.5 from the body on all sides, with the radius reduced to match. The straight
        // edges land on half pixels, and the sink of 2 is whole, so the 1 wide line is sharp in
        // both states.
        roundedRect(cr, 5.5, 4.5 + sink, w - 11, h - 12, r - 1.5);
        setColor(cr, tc.rim.withAlpha(0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (!label_.empty()) {
        // The automatic size is 42% of the height, capped at 26: h = 50 gives 21, and the cap
        // takes over from about h = 62.
        TextStyle ts = label(textSize > 0 ? textSize : std::min(h * 0.42, 26.0));
        ts.outline = tc.bottom.darker(0.6);
        ts.outlineWidth = 2;
        // h / 2 - 1.5 is the centre of the body, which runs from 3 to h - 6, not the centre of the
        // image.
        drawTextCentered(s, label_, ts, w / 2.0, h / 2.0 - 1.5 + sink);
    }
    return s;
}

namespace {
// The vector icons; the letter icons are drawn as text by drawIcon.
void drawGlyph(cairo_t* cr, Icon icon, double cx, double cy, double sz, const Color& c)
{
    setColor(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Glyphs are laid out on a grid of ten units across, with the centre at (cx, cy), so
    // coordinates run from about -5 to 5 and line widths scale along with them.
    const double u = sz / 10.0;
    cairo_new_path(cr);
    switch (icon) {
    case Icon::Pause:
        roundedRect(cr, cx - 3.5 * u, cy - 4 * u, 2.5 * u, 8 * u, u * 0.8);
        roundedRect(cr, cx + 1 * u, cy - 4 * u, 2.5 * u, 8 * u, u * 0.8);
        cairo_fill(cr);
        break;
    case Icon::Play:
        polygon(cr, {{cx - 2.5 * u, cy - 4 * u}, {cx + 4 * u, cy}, {cx - 2.5 * u, cy + 4 * u}});
        cairo_fill(cr);
        break;
    case Icon::Sound:
    case Icon::SoundOff:
    case Icon::Music:
    case Icon::MusicOff:
        // Sound and music share this case so that both muted variants can end with the same slash.
        if (icon == Icon::Sound || icon == Icon::SoundOff) {
            polygon(cr, {{cx - 4.5 * u, cy - 1.5 * u}, {cx - 2.5 * u, cy - 1.5 * u}, {cx + 0.5 * u, cy - 4.2 * u},
                         {cx + 0.5 * u, cy + 4.2 * u}, {cx - 2.5 * u, cy + 1.5 * u}, {cx - 4.5 * u, cy + 1.5 * u}});
            cairo_fill(cr);
            if (icon == Icon::Sound) {
                cairo_set_line_width(cr, u * 0.9);
                // The arcs span 0.8 radians either side of the x axis, so they open to the right.
                // Each is stroked on its own because cairo_arc would otherwise join the second to
                // the end of the first with a line.
                cairo_arc(cr, cx + 0.5 * u, cy, 2.3 * u, -0.8, 0.8);
                cairo_stroke(cr);
                cairo_arc(cr, cx + 0.5 * u, cy, 4.0 * u, -0.8, 0.8);
                cairo_stroke(cr);
            }
        } else {
            cairo_arc(cr, cx - 2 * u, cy + 2.8 * u, 1.6 * u, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, cx + 3 * u, cy + 1.8 * u, 1.6 * u, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_line_width(cr, u * 0.9);
            cairo_move_to(cr, cx - 0.5 * u, cy + 2.8 * u);
            cairo_line_to(cr, cx - 0.5 * u, cy - 3.5 * u);
            cairo_line_to(cr, cx + 4.5 * u, cy - 4.5 * u);
            cairo_line_to(cr, cx + 4.5 * u, cy + 1.8 * u);
            cairo_stroke(cr);
        }
        if (icon == Icon::SoundOff || icon == Icon::MusicOff) {
            // The slash replaces the caller's colour with red and comes last so that it lies over
            // the symbol.
            setColor(cr, Color::hex(0xff4050));
            cairo_set_line_width(cr, u * 1.1);
            cairo_move_to(cr, cx - 4.5 * u, cy - 4.5 * u);
            cairo_line_to(cr, cx + 4.5 * u, cy + 4.5 * u);
            cairo_stroke(cr);
        }
        break;
    case Icon::Back:
        cairo_set_line_width(cr, u * 1.4);
        cairo_move_to(cr, cx + 1 * u, cy - 4 * u);
        cairo_line_to(cr, cx - 3 * u, cy);
        cairo_line_to(cr, cx + 1 * u, cy + 4 * u);
        cairo_move_to(cr, cx - 3 * u, cy);
        cairo_line_to(cr, cx + 4 * u, cy);
        cairo_stroke(cr);
        break;
    case Icon::Close:
    case Icon::Exit:
        cairo_set_line_width(cr, u * 1.4);
        cairo_move_to(cr, cx - 3.2 * u, cy - 3.2 * u);
        cairo_line_to(cr, cx + 3.2 * u, cy + 3.2 * u);
        cairo_move_to(cr, cx + 3.2 * u, cy - 3.2 * u);
        cairo_line_to(cr, cx - 3.2 * u, cy + 3.2 * u);
        cairo_stroke(cr);
        // Exit is the Close cross with a ring round it. The stroke above has emptied the path, so
        // the ring starts without a connecting line.
        if (icon == Icon::Exit) {
            cairo_set_line_width(cr, u * 0.8);
            cairo_arc(cr, cx, cy, 4.8 * u, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        break;
    case Icon::Help:
    case Icon::Info:
        break;
    case Icon::Home:
        polygon(cr, {{cx, cy - 4.5 * u}, {cx + 4.5 * u, cy - 0.5 * u}, {cx + 3 * u, cy - 0.5 * u}, {cx + 3 * u, cy + 4 * u},
                     {cx - 3 * u, cy + 4 * u}, {cx - 3 * u, cy - 0.5 * u}, {cx - 4.5 * u, cy - 0.5 * u}});
        cairo_fill(cr);
        break;
    case Icon::Trophy:
        // One closed outline: across the top, down the right side to the foot, then back up the
        // left as its mirror image.
        cairo_move_to(cr, cx - 3.5 * u, cy - 4 * u);
        cairo_line_to(cr, cx + 3.5 * u, cy - 4 * u);
        cairo_curve_to(cr, cx + 3.5 * u, cy + 1 * u, cx + 1.5 * u, cy + 1.5 * u, cx + 0.8 * u, cy + 1.8 * u);
        cairo_line_to(cr, cx + 0.8 * u, cy + 3 * u);
        cairo_line_to(cr, cx + 2.8 * u, cy + 4.2 * u);
        cairo_line_to(cr, cx - 2.8 * u, cy + 4.2 * u);
        cairo_line_to(cr, cx - 0.8 * u, cy + 3 * u);
        cairo_line_to(cr, cx - 0.8 * u, cy + 1.8 * u);
        cairo_curve_to(cr, cx - 1.5 * u, cy + 1.5 * u, cx - 3.5 * u, cy + 1 * u, cx - 3.5 * u, cy - 4 * u);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, u * 0.8);
        // Angles grow clockwise on screen because y points down, so this is the left half of a
        // circle and the next arc is the right half.
        cairo_arc(cr, cx - 3.6 * u, cy - 1.8 * u, 1.6 * u, M_PI * 0.5, M_PI * 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, cx + 3.6 * u, cy - 1.8 * u, 1.6 * u, -M_PI * 0.5, M_PI * 0.5);
        cairo_stroke(cr);
        break;
    case Icon::Star:
        star(cr, cx, cy, 5, 2 * u, 4.6 * u);
        cairo_fill(cr);
        break;
    case Icon::Gear:
        // Eight teeth round a ring, the hole cut out.
        star(cr, cx, cy, 8, 3.4 * u, 4.6 * u, 22.5);
        // Starting a new sub-path avoids a line from the star to the circle. The even-odd rule
        // then leaves the circle empty whichever way it is drawn, and the rule is set back
        // afterwards because it stays with the context.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 1.6 * u, 0, 2 * 3.141592653589793);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case Icon::Check:
        cairo_set_line_width(cr, u * 1.5);
        cairo_move_to(cr, cx - 3.5 * u, cy);
        cairo_line_to(cr, cx - 1 * u, cy + 3 * u);
        cairo_line_to(cr, cx + 4 * u, cy - 3.5 * u);
        cairo_stroke(cr);
        break;
    }
}
} // namespace

// For Help and Info drawGlyph paints nothing and the character drawn afterwards is the whole icon.
// It has no outline and the same colour at top and bottom, so it looks as flat as the vector
// glyphs.
void drawIcon(Surface& dst, Icon icon, double cx, double cy, double sz, const Color& c)
{
    {
        Context cr(dst);
        drawGlyph(cr, icon, cx, cy, sz, c);
    }
    if (icon == Icon::Help || icon == Icon::Info) {
        TextStyle ts = label(sz * 0.9);
        ts.outlineWidth = 0;
        ts.top = ts.bottom = c;
        drawTextCentered(dst, icon == Icon::Help ? "?" : "i", ts, cx, cy);
    }
}

Surface iconButton(int d, Icon icon, Tone tone, bool pressed)
{
    const ToneColors tc = colorsOf(tone);
    Surface s(d, d);
    // The margin of 4 leaves room for the ink stroke and for the shadow, which sits 2 lower. For d
    // = 64 the radius is 28 and the icon size 32.
    const double c = d / 2.0, r = d / 2.0 - 4, sink = pressed ? 1.5 : 0;
    {
        Context cr(s);
        cairo_new_path(cr);
        cairo_arc(cr, c, c + 2, r, 0, 2 * M_PI);
        setColor(cr, Color(0, 0, 0, 0.4));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, c, c + sink, r, 0, 2 * M_PI);
        setLinear(cr, 0, c - r, 0, c + r,
                  {{0, pressed ? tc.top.darker(0.25) : tc.top}, {1, pressed ? tc.bottom.darker(0.3) : tc.bottom}});
        cairo_fill_preserve(cr);
        setColor(cr, palette::ink.withAlpha(0.9));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        ellipse(cr, c, c - r * 0.45 + sink, r * 0.7, r * 0.4);
        setColor(cr, Color(1, 1, 1, pressed ? 0.15 : 0.35));
        cairo_fill(cr);
    }
    drawIcon(s, icon, c, c + sink, d * 0.5, Color(1, 1, 1));
    return s;
}

Surface digitFont(int w, int h, const TextStyle& style)
{
    // One scale for all ten digits, chosen so the widest and tallest ink
    // (without the faint glow) fits its cell; each digit is centred on its ink.
    std::vector<Surface> glyphs;
    std::vector<PixelBox> ink;
    // Starting at 1 keeps the divisions below defined even when no digit has ink above the
    // threshold.
    int maxW = 1, maxH = 1;
    for (int i = 0; i < 10; ++i) {
        glyphs.push_back(renderText(std::string(1, static_cast<char>('0' + i)), style));
        ink.push_back(opaqueBounds(glyphs.back(), 90));
        maxW = std::max(maxW, ink.back().w);
        maxH = std::max(maxH, ink.back().h);
    }
    // The tightest limit wins, and 1.6 caps the enlargement. With 30 x 40 cells and ink up to 20 x
    // 26, the limits are 1.4 across and 1.5 down, so k is 1.4. The subtracted 2 and 1 keep the ink
    // off the cell edges.
    double k = std::min({1.6, (w - 2.0) / maxW, (h - 1.0) / maxH});
    Surface s(w * 10, h);
    for (int i = 0; i < 10; ++i) {
        // Drawing into a separate cell first cuts off any glow that reaches past it, so it cannot
        // bleed into the neighbouring digit.
        Surface cell(w, h);
        {
            Context cr(cell);
            double cx = ink[i].x + ink[i].w / 2.0, cy = ink[i].y + ink[i].h / 2.0;
            // Cairo applies these to the glyph in reverse order: the ink's centre moves to the
            // origin, is scaled there, then moves to the middle of the cell. The source must be
            // set after them, since a pattern is fixed to the matrix in force when it is set.
            cairo_translate(cr, w / 2.0, h / 2.0);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -cx, -cy);
            cairo_set_source_surface(cr, glyphs[i].get(), 0, 0);
            // The filter belongs to the current source pattern, so it has to follow the call that
            // installs it.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
        }
        paintOnto(s, cell, i * w, 0);
    }
    return s;
}

Surface barFrame(int w, int h)
{
    Surface s(w, h);
    Context cr(s);
    cairo_new_path(cr);
    // The 1 pixel inset leaves room for the outer 0.8 of the 1.6 wide stroke, and the radius is
    // half the inset height, which makes the ends full half circles.
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    setLinear(cr, 0, 1, 0, h - 1, {{0, Color::hex(0x050a14, 0.85)}, {1, Color::hex(0x16243a, 0.85)}});
    cairo_fill_preserve(cr);
    setLinear(cr, 0, 1, 0, h - 1, {{0, Color::hex(0x9fdcff, 0.9)}, {1, Color::hex(0x2a5a8a, 0.9)}});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    return s;
}

Surface barFill(int w, int h, const Color& top, const Color& bottom)
{
    Surface s(w, h);
    Context cr(s);
    cairo_new_path(cr);
    // Unlike the track, the fill reaches the image's edges, with no inset and no outline.
    roundedRect(cr, 0, 0, w, h, h / 2.0);
    setLinear(cr, 0, 0, 0, h, {{0, top.lighter(0.3)}, {0.45, top}, {1, bottom}});
    cairo_fill(cr);
    cairo_new_path(cr);
    // A pale strip over the upper part, 2 in from each end, so w should be greater than 4.
    roundedRect(cr, 2, 1, w - 4, h * 0.35, h * 0.2);
    setColor(cr, Color(1, 1, 1, 0.35));
    cairo_fill(cr);
    return s;
}

} // namespace ui
} // namespace assetgen
