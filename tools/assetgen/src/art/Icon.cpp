#include "art/Icon.h"

#include <cairo-svg.h>

#include <string>

#include "art/Planes.h"
#include "core/Paint.h"
#include "core/PlistWriter.h"

namespace assetgen {

namespace {

constexpr double kSize = kIconSize;
constexpr double kCorner = 24;
constexpr double kPlaneScale = 0.9; // the plane fills most of the height
constexpr double kPulse = 0.6;      // the engines at a fair glow

// The night-blue roundel and the engines' light on it, in icon units (kSize).
void drawRoundel(cairo_t* cr)
{
    roundedRect(cr, 2, 2, kSize - 4, kSize - 4, kCorner);
    setRadial(cr, kSize / 2, kSize * 0.4, kSize * 0.75,
              {{0, Color::hex(0x24407a)}, {0.6, Color::hex(0x101c3c)}, {1, Color::hex(0x060a18)}});
    cairo_fill(cr);
    // The engines' glow lights the roundel under the plane.
    softDot(cr, kSize / 2, kSize * 0.8, kSize * 0.35, Color::hex(0x49c8ff, 0.45));
}

// The icon at `pixels` a side: the roundel drawn to that size and the plane
// painted at it, outlined as in play.
Surface iconPicture(int pixels)
{
    const double scale = pixels / kSize;
    Surface icon(pixels, pixels);
    Context cr(icon);
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    drawRoundel(cr);
    cairo_restore(cr);
    Surface plane = planePicture(0, 0, 0, kPulse, kPlaneScale * scale);
    cairo_set_source_surface(cr, plane.get(), (pixels - plane.width()) / 2.0,
                             (pixels - plane.height()) / 2.0);
    cairo_paint(cr);
    return icon;
}

// The same icon as vector shapes: the plane without the outline that the
// pixel pictures add at their own sizes.
bool writeScalableIcon(const std::string& path)
{
    if (!makeParentDirs(path)) return false;
    cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), kSize, kSize);
    cairo_t* cr = cairo_create(svg);
    drawRoundel(cr);
    cairo_translate(cr, (kSize - kPlaneW * kPlaneScale) / 2, (kSize - kPlaneH * kPlaneScale) / 2);
    cairo_scale(cr, kPlaneScale, kPlaneScale);
    drawPlaneShape(cr, 0, 0, 0, kPulse);
    drawNozzleGlow(cr, 0);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    return ok;
}

} // namespace

void buildIcon(Output& out) { out.png("icon.png", iconPicture(kIconSize)); }

bool writeThemeIcons(const std::string& dir, const std::string& name)
{
    bool ok = true;
    for (int pixels : kThemeIconSizes) {
        const std::string side = std::to_string(pixels);
        const std::string path = dir + "/" + side + "x" + side + "/apps/" + name + ".png";
        ok = makeParentDirs(path) && iconPicture(pixels).savePng(path) && ok;
    }
    return writeScalableIcon(dir + "/scalable/apps/" + name + ".svg") && ok;
}

} // namespace assetgen
