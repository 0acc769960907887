/*
 * Helpers that set cairo sources, add shapes to the current path, or paint soft glows. The shape
 * helpers only build outlines, and the caller then fills or strokes them; the two glow helpers do
 * their own painting.
 */
#include "core/Paint.h"

#include <cmath>

namespace assetgen {

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
void addStops(cairo_pattern_t* p, const Stops& stops)
{
    for (const auto& [o, c] : stops) cairo_pattern_add_color_stop_rgba(p, o, c.r, c.g, c.b, c.a);
}
} // namespace

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours is released here.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r, const Stops& stops, double r0)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius stops at half the shorter side: 100x20 with r 50 uses 10 and becomes a pill.
    // Cairo joins successive arcs with straight edges.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts)
{
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void mirroredPolygon(cairo_t* cr, double cx, const std::vector<Pt>& half)
{
    if (half.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + half[0].x, half[0].y);
    for (size_t i = 1; i < half.size(); ++i) cairo_line_to(cr, cx + half[i].x, half[i].y);
    // Walks back up the other side in reverse so the outline does not cross itself. With cx 50,
    // the half (0,0), (10,20) gives (50,0), (60,20), (40,20), (50,0).
    for (size_t i = half.size(); i-- > 0;) cairo_line_to(cr, cx - half[i].x, half[i].y);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring undoes the scale but keeps the path, so a later stroke has an even line width.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, int n, double r0, double r1, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        // With n = 5 the ten corners are 36 degrees apart, starting with an outer tip straight up
        // when rotation is 0.
        double a = rotation + M_PI * i / n - M_PI / 2;
        double r = (i % 2 == 0) ? r1 : r0;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void softDot(cairo_t* cr, double cx, double cy, double r, const Color& c, double core)
{
    // With core 0.2 the colour is full to 0.2, 45% at 0.48 and gone at 1. Any path already on the
    // context is dropped.
    setRadial(cr, cx, cy, r,
              {{0.0, c}, {std::max(0.0, core), c}, {std::min(1.0, core + (1 - core) * 0.35), c.withAlpha(c.a * 0.45)},
               {1.0, c.withAlpha(0)}});
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void glowPath(Surface& dst, cairo_path_t* path, double radius, const Color& colour, double strength, bool fillPath,
              double lineWidth)
{
    // Drawn in white as a mask, since the colour comes from glowFrom. The inner block ends the
    // context before the pixels are read. The path stays the caller's to destroy.
    Surface scratch(dst.width(), dst.height());
    {
        Context cr(scratch);
        cairo_append_path(cr, path);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        if (fillPath) cairo_fill(cr);
        else {
            cairo_set_line_width(cr, lineWidth);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
    Surface g = glowFrom(scratch, radius, colour, strength);
    paintOnto(dst, g, 0, 0);
}

} // namespace assetgen
