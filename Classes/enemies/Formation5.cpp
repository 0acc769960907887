#include "enemies/Formation.h"

#include "engine/base/Random.h"

using namespace engine;

namespace {

constexpr int kShips = 10;
constexpr int kColumns = 5;
constexpr float kCellSize = 80; // columns at x 80..400, rows at y 500 and 580
constexpr float kGridBottomY = 500;
// Somewhere in a 600-point square above the screen, a little left of it.
constexpr float kEntrySpread = 600, kEntryLeft = -120, kEntryBottom = 800;
// A random curve down into the middle of the screen: both control points in
// a band left of centre, the end anywhere 200 points either side of it.
constexpr float kCurve = 3;
constexpr float kControlLeft = 100, kControlSpreadX = 200, kControlSpreadY = 100;
constexpr float kFirstControlY = 500, kSecondControlY = 350;
constexpr float kCurveEndCentreX = 240, kCurveEndSpreadX = 200, kCurveEndY = 400, kCurveEndSpreadY = 100;
constexpr float kLineUp = 1, kHold = 0.5f, kDive = 0.8f; // all dive at 3 + 1 + 0.5 = 4.5 s
constexpr float kDiveDepth = 100; // below the cell: the bottom row to -100, the top row to -20
constexpr float kFacingDown = 0;

// A point within `spreadX` by `spreadY` of (left, bottom), x drawn first.
Vec2 drawPoint(float left, float spreadX, float bottom, float spreadY)
{
    float x = left + randomFraction() * spreadX;
    float y = bottom + randomFraction() * spreadY;
    return {x, y};
}

BezierConfig drawCurve()
{
    BezierConfig curve;
    curve.controlPoint1 = drawPoint(kControlLeft, kControlSpreadX, kFirstControlY, kControlSpreadY);
    curve.controlPoint2 = drawPoint(kControlLeft, kControlSpreadX, kSecondControlY, kControlSpreadY);
    float x = kCurveEndCentreX + randomMinus1To1() * kCurveEndSpreadX;
    float y = kCurveEndY + randomFraction() * kCurveEndSpreadY;
    curve.endPosition = {x, y};
    return curve;
}

} // namespace

Formation5* Formation5::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation5();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation5::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    for (int i = 0; i < kShips; ++i) {
        Vec2 cell(kCellSize * (i % kColumns + 1), kCellSize * (i / kColumns));
        Vec2 entry = drawPoint(kEntryLeft, kEntrySpread, kEntryBottom, kEntrySpread);
        BezierConfig curve = drawCurve();
        launch({entry}, {bezier(kCurve, curve),
                         together(turn(kLineUp, kFacingDown), move(kLineUp, {cell.x, kGridBottomY + cell.y})),
                         wait(kHold), move(kDive, {cell.x, cell.y - kDiveDepth})});
    }
    return true;
}
