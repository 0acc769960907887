/*
 * Does the vector, rectangle and affine transform arithmetic for placing things in 2D. A transform
 * takes (x, y) to (a*x + c*y + tx, b*x + d*y + ty). concat applies this transform first and its
 * argument second, while translated, scaled and rotated put the new step before the existing
 * transform, so they act in local coordinates.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Maths.h"

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

Vec2 Vec2::normalized() const
{
    float len = length();
    // A vector of length 0 has no direction and would divide by zero.
    return len > 0 ? Vec2(x / len, y / len) : Vec2();
}

float Vec2::angle() const { return maths::atan2(y, x); }

// An empty rectangle isn't skipped: its position still stretches the result.
Rect Rect::unionWith(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // A turned rectangle is no longer upright, so the result is the upright box around its four
    // mapped corners: a unit square turned by 45 degrees gives a box about 1.41 wide.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& p) const
{
    return {a * p.a + b * p.c, a * p.b + b * p.d,
            c * p.a + d * p.c, c * p.b + d * p.d,
            tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
}

AffineTransform AffineTransform::inverted() const
{
    float det = a * d - b * c;
    // A transform that flattens everything, such as a scale of 0, has no inverse; callers get the
    // identity and no sign of failure.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv,
            (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(float x, float y) const
{
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::scaled(float sx, float sy) const
{
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotated(float radians) const
{
    float s = maths::sin(radians), co = maths::cos(radians);
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

} // namespace engine
