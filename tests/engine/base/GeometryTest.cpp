/*
 * Checks the plain value types for geometry and colour against results worked out by hand. Exact
 * comparison is used where the inputs give exact floats, and a small tolerance where sines, roots
 * or an inverse bring in rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "support/Printers.h"

using namespace engine;

TEST(Rect, EdgesCountAsInsideAndTouchingCountsAsIntersecting)
{
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.getMinX(), 10);
    EXPECT_EQ(r.getMidX(), 25);
    EXPECT_EQ(r.getMaxX(), 40);
    EXPECT_EQ(r.getMinY(), 20);
    EXPECT_EQ(r.getMidY(), 40);
    EXPECT_EQ(r.getMaxY(), 60);
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{25, 40}, true}, Case{{9.99f, 30}, false},
                          Case{{20, 60.01f}, false}}) {
        SCOPED_TRACE(testing::PrintToString(c.p));
        EXPECT_EQ(r.containsPoint(c.p), c.inside);
    }
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 100, 100)));
    // The right edge is at 40, so a gap of half a unit is enough to separate the two.
    EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 20, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10, 0, 5, 19.5f)));
    // The union spans the lowest corner (0, 0) and the highest (40, 60).
    EXPECT_EQ(r.unionWith(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

TEST(AffineTransform, ConcatAppliesTheChildFirstAndInverseUndoesIt)
{
    AffineTransform child = AffineTransform::identity().translated(10, 0);
    AffineTransform parent = AffineTransform::identity().rotated(kPi / 2); // anticlockwise in math orientation
    // The child moves (1, 0) to (11, 0), then the quarter turn takes it to (0, 11). The opposite
    // order would give (10, 1).
    Vec2 p = child.concat(parent).apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 11, 1e-5);
    AffineTransform t = AffineTransform::identity().translated(3, 4).scaled(2, 5).rotated(0.3f);
    Vec2 q = t.inverted().apply(t.apply(Vec2(7, -2)));
    EXPECT_NEAR(q.x, 7, 1e-4);
    EXPECT_NEAR(q.y, -2, 1e-4);
    // The linear part is all zero, so no inverse exists and the identity is expected instead of a
    // division by zero.
    AffineTransform singular{0, 0, 0, 0, 1, 1};
    EXPECT_TRUE(singular.inverted() == AffineTransform::identity()) << "singular: identity";
    // A rotated rectangle yields its upright bounding box: a square of side 2 turned by 45 degrees
    // is as wide as its diagonal, about 2.83.
    Rect box = AffineTransform::identity().rotated(kPi / 4).apply(Rect(0, 0, 2, 2));
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-4);
}

TEST(Vec2, LengthNormalAndAngle)
{
    EXPECT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_EQ(Vec2(3, 4).distanceSquared(Vec2()), 25);
    // A zero vector has no direction and stays zero rather than becoming NaN.
    EXPECT_EQ(Vec2().normalized(), Vec2());
    EXPECT_NEAR(Vec2(0, 2).normalized().y, 1, 1e-6);
    EXPECT_NEAR(Vec2(0, 1).angle(), kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(radiansToDegrees(degreesToRadians(37)), 37);
}

TEST(Color, FloatColoursClampAndRound)
{
    // 0.5 * 255 is 127.5 and rounds up to 128; 2 and -1 are clamped to 255 and 0.
    EXPECT_EQ(Color4F(0.5f, 2, -1, 1).toColor4B(), Color4B(128, 255, 0, 255));
    EXPECT_EQ(BlendFunc::additive(), (BlendFunc{blend::kSrcAlpha, blend::kOne}));
    EXPECT_EQ(blend::kOneMinusSrcAlpha, 0x0303u);
}
