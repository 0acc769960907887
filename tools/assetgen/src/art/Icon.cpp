#include "art/Icon.h"

#include "art/Planes.h"
#include "core/Paint.h"

namespace assetgen {

void buildIcon(Output& out)
{
    constexpr double kSize = kIconSize;
    constexpr double kCorner = 24;
    constexpr double kPlaneScale = 0.9; // the plane fills most of the height
    Surface icon(kIconSize, kIconSize);
    {
        Context cr(icon);
        roundedRect(cr, 2, 2, kSize - 4, kSize - 4, kCorner);
        setRadial(cr, kSize / 2, kSize * 0.4, kSize * 0.75,
                  {{0, Color::hex(0x24407a)}, {0.6, Color::hex(0x101c3c)}, {1, Color::hex(0x060a18)}});
        cairo_fill(cr);
        // The engines' glow lights the roundel under the plane.
        softDot(cr, kSize / 2, kSize * 0.8, kSize * 0.35, Color::hex(0x49c8ff, 0.45));
        Surface plane = planePicture(0, 0, 0, 0.6, kPlaneScale);
        cairo_set_source_surface(cr, plane.get(), (kSize - plane.width()) / 2, (kSize - plane.height()) / 2);
        cairo_paint(cr);
    }
    out.png("icon.png", icon);
}

} // namespace assetgen
