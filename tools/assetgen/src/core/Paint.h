#pragma once
#include <cairo.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/Surface.h"

namespace assetgen {

struct Pt { double x = 0, y = 0; };

/// Colour stops of a gradient: (offset 0..1, colour).
using Stops = std::vector<std::pair<double, Color>>;

void setColor(cairo_t* cr, const Color& c);
/// Installs a linear gradient from (x0, y0) to (x1, y1) as the source.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops);
/// Installs a radial gradient centred at (cx, cy) out to radius r as the source.
void setRadial(cairo_t* cr, double cx, double cy, double r, const Stops& stops, double r0 = 0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
/// Mirrors a half outline (x measured from the axis cx) into a closed symmetric path.
void mirroredPolygon(cairo_t* cr, double cx, const std::vector<Pt>& half);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A star with n points between radii r0 (inner) and r1 (outer).
void star(cairo_t* cr, double cx, double cy, int n, double r0, double r1, double rotation = 0);

/// A soft round glow: radial fade from colour at the centre to transparent at r.
void softDot(cairo_t* cr, double cx, double cy, double r, const Color& c, double core = 0.0);
/// Draws the current path's glow: the path is filled into a scratch surface,
/// blurred and painted with `colour` onto `dst` (below or above what is there).
void glowPath(Surface& dst, cairo_path_t* path, double radius, const Color& colour, double strength,
              bool fillPath = true, double lineWidth = 2);

} // namespace assetgen
