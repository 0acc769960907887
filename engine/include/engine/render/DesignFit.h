#pragma once
#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {

// Where the design screen sits on an output of any shape: as large as fits
// whole, one scale for both axes, centred, with bars (left clear) in the
// rest. Nothing is stretched and nothing is cut off. The same fit places the
// drawing and maps the pointer back, so a tap lands on what it shows.
struct DesignFit {
    Size design{480, 800};
    float scale = 1;              // output pixels per design point
    float left = 0, top = 0;      // the design screen's top-left corner in output pixels
    float width = 480, height = 800; // its size in output pixels

    /// The fit of `designSize` on an output of `output` pixels; the bars are whole pixels.
    static DesignFit of(Size designSize, Size output)
    {
        DesignFit f;
        f.design = designSize;
        if (designSize.width <= 0 || designSize.height <= 0 || output.width <= 0 || output.height <= 0) return f;
        f.scale = std::min(output.width / designSize.width, output.height / designSize.height);
        f.width = designSize.width * f.scale;
        f.height = designSize.height * f.scale;
        f.left = std::floor((output.width - f.width) / 2);
        f.top = std::floor((output.height - f.height) / 2);
        return f;
    }

    /// A design point (origin bottom-left) in output pixels (origin top-left).
    Vec2 toOutput(Vec2 p) const { return Vec2(left + p.x * scale, top + (design.height - p.y) * scale); }
    /// An output pixel position as a design point; points on the bars fall outside the design screen.
    Vec2 toDesign(Vec2 pixel) const
    {
        return Vec2((pixel.x - left) / scale, design.height - (pixel.y - top) / scale);
    }
    /// True when the design point lies on the design screen (edges included).
    bool shows(Vec2 designPoint) const
    {
        return designPoint.x >= 0 && designPoint.y >= 0 && designPoint.x <= design.width &&
               designPoint.y <= design.height;
    }
    /// True when the design screen fills the whole output (no bars).
    bool fillsOutput(Size output) const
    {
        return left <= 0 && top <= 0 && width >= output.width - kPixelSlack && height >= output.height - kPixelSlack;
    }
    /// Less than this much of a pixel left over is no bar.
    static constexpr float kPixelSlack = 0.5f;
};

} // namespace engine
