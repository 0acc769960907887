#pragma once
#include "engine/base/Random.h"

// The jagged arcs of the boss's spark field and chain lightning: a straight
// line between two points is split at its midpoint, the midpoint is jolted by
// up to half the displacement on each axis (x first), and both halves are
// split the same way with half the displacement, until the displacement falls
// below the leaf size. Each leaf is one straight segment handed to `leaf`
// (x1, y1, x2, y2). The second half runs from the far end back to the
// midpoint. With 50 to start, a leaf size of 20 gives 4 segments and 10 gives 8.
namespace lightning {

/// Splits never go deeper than this (1024 segments), whatever displacement they are given.
constexpr int kMaxDepth = 10;

template <class Leaf>
void midpointDisplace(float x1, float y1, float x2, float y2, float displacement, float leafBelow, Leaf& leaf,
                      int depth = 0)
{
    // Written so that a displacement that is not a number ends here too.
    if (!(displacement >= leafBelow) || depth >= kMaxDepth) {
        leaf(x1, y1, x2, y2);
        return;
    }
    float mx = (x1 + x2) * 0.5f + (engine::randomFraction() - 0.5f) * displacement;
    float my = (y1 + y2) * 0.5f + (engine::randomFraction() - 0.5f) * displacement;
    float half = displacement * 0.5f;
    midpointDisplace(x1, y1, mx, my, half, leafBelow, leaf, depth + 1);
    midpointDisplace(x2, y2, mx, my, half, leafBelow, leaf, depth + 1);
}

} // namespace lightning
