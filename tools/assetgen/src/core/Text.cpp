/*
 * Turns styled text into an image by laying it out with Pango and drawing the letters as a cairo
 * path. The size is measured first, then the same layout is built again to get the path, which is
 * painted as glow, outline and gradient fill, from back to front. Measuring and drawing share
 * makeLayout() and padOf(), so the surface fits what is drawn. The two draw functions render to a
 * temporary surface and paste it at whole pixels.
 */
#include "core/Text.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace assetgen {

namespace {

// Fixed font rendering options, so the lettering does not depend on the
// desktop's hinting settings.
cairo_font_options_t* fontOptions()
{
    // Built on first use and shared by later layouts for the rest of the run, so callers must not
    // destroy it.
    static cairo_font_options_t* opts = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        return o;
    }();
    return opts;
}

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& st)
{
    cairo_set_font_options(cr, fontOptions());
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fontOptions());
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72);
    // A layout caches results from its context, so it has to be told that the options and
    // resolution were changed behind its back.
    pango_layout_context_changed(layout);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family.c_str());
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fd, st.italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    // Pango counts in units of 1 / PANGO_SCALE; an absolute size is in pixels and so does not pass
    // through the resolution.
    pango_font_description_set_absolute_size(fd, st.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (st.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(st.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    if (st.wrapWidth > 0) {
        pango_layout_set_width(layout, st.wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_alignment(layout, st.leftAligned ? PANGO_ALIGN_LEFT : PANGO_ALIGN_CENTER);
    if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Margin on each side of the text: the default outline of 3 without glow gives 5, and a glow
// radius of 10 raises that to 3 + 16 + 2 = 21.
int padOf(const TextStyle& st)
{
    return static_cast<int>(std::ceil(st.outlineWidth + st.glowRadius * 1.6 + 2));
}

} // namespace

void measureText(const std::string& text, const TextStyle& st, int& w, int& h)
{
    // Nothing is drawn on this surface; Pango just needs a context to lay out against.
    Surface probe(4, 4);
    Context cr(probe);
    PangoLayout* layout = makeLayout(cr, text, st);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    int pad = padOf(st);
    // Logical extents depend on the font's line height rather than on the letters used, so texts
    // with and without descenders get the same height.
    w = logical.width + 2 * pad;
    h = logical.height + 2 * pad;
}

Surface renderText(const std::string& text, const TextStyle& st)
{
    int w = 0, h = 0;
    measureText(text, st, w, h);
    const int pad = padOf(st);
    Surface out(w, h);
    Surface shape(w, h);
    cairo_path_t* path = nullptr;
    {
        Context cr(shape);
        PangoLayout* layout = makeLayout(cr, text, st);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // Moves the top-left corner of the logical box to (pad, pad), even where alignment gives
        // the box an offset of its own.
        cairo_move_to(cr, pad - logical.x, pad - logical.y);
        pango_cairo_layout_path(cr, layout);
        // The copy outlives this context and is replayed on the others, until cairo_path_destroy
        // below.
        path = cairo_copy_path(cr);
        g_object_unref(layout);
    }
    if (st.glowRadius > 0 && st.glow.a > 0) {
        Surface mask(w, h);
        {
            Context cr(mask);
            cairo_append_path(cr, path);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill_preserve(cr);
            // A stroke is centred on the letter's edge, so this reaches outlineWidth + 1 pixels
            // outwards and the glow starts just beyond the outline.
            cairo_set_line_width(cr, st.outlineWidth * 2 + 2);
            cairo_stroke(cr);
        }
        Surface g = glowFrom(mask, st.glowRadius, st.glow, st.glow.a * 1.6);
        paintOnto(out, g, 0, 0);
    }
    {
        Context cr(out);
        if (st.outlineWidth > 0) {
            cairo_append_path(cr, path);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Twice the width, because the inner half of the stroke is covered by the fill that
            // follows.
            cairo_set_line_width(cr, st.outlineWidth * 2);
            setColor(cr, st.outline);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        // The gradient spans the whole text block, so wrapped lines share one run from top to
        // bottom.
        setLinear(cr, 0, pad, 0, h - pad, {{0.0, st.top}, {1.0, st.bottom}});
        cairo_fill(cr);
    }
    cairo_path_destroy(path);
    return out;
}

void drawTextCentered(Surface& dst, const std::string& text, const TextStyle& style, double cx, double cy)
{
    Surface t = renderText(text, style);
    // Whole-pixel positions keep the letters sharp, as a fractional offset would resample them.
    paintOnto(dst, t, std::round(cx - t.width() / 2.0), std::round(cy - t.height() / 2.0));
}

void drawTextLeft(Surface& dst, const std::string& text, const TextStyle& style, double x, double cy)
{
    Surface t = renderText(text, style);
    // Taking off the margin puts the text itself at x: with a margin of 5 and x = 100 the surface
    // starts at 95.
    paintOnto(dst, t, std::round(x - padOf(style)), std::round(cy - t.height() / 2.0));
}

} // namespace assetgen
