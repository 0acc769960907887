#include "enemies/Formation.h"

using namespace engine;

namespace {

constexpr int kPairs = 5;
constexpr float kShipScale = 0.5f;
// A pair sets off every third of a second; its two ships end up one above
// the other, each pair 72 points left of the one before.
constexpr float kStaggerDivisor = 3;
constexpr float kFirstColumnX = 400, kColumnSpacing = 72;
// Ship A climbs from the lower left round a loop to the upper row, ship B
// comes in from the right and curls down to the lower row.
constexpr Vec2 kUpperEntry(-40, 100), kLowerEntry(520, 400);
const BezierConfig kUpperCurve{{180, 480}, {-50, 700}, {294, 550}};
const BezierConfig kLowerCurve{{180, 380}, {294, 600}, {-50, 450}};
constexpr float kUpperRowY = 480, kLowerRowY = 380;
constexpr float kCurve = 2;
constexpr float kLineUp = 1; // the turn back to face down sets the pace of both rows
constexpr float kLowerSlide = 0.5f;
// Both rows hold until then and dive together; the upper row is quicker.
constexpr float kDiveAt = 5;
constexpr float kUpperDive = 0.5f, kLowerDive = 0.8f;
constexpr float kGoneY = -50;
constexpr float kFacingDown = 0;

} // namespace

Formation2* Formation2::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation2();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation2::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    upperPath = kUpperCurve;
    lowerPath = kLowerCurve;
    if (!beginWave(battle, shipKind, life, damage)) return false;
    for (int i = 0; i < kPairs; ++i) {
        float s = i / kStaggerDivisor;
        float x = kFirstColumnX - kColumnSpacing * i;
        float hold = kDiveAt - s - kCurve - kLineUp;
        launch({kUpperEntry, 0, kShipScale},
               {wait(s), bezier(kCurve, upperPath),
                together(turn(kLineUp, kFacingDown), move(kLineUp, {x, kUpperRowY})), wait(hold),
                move(kUpperDive, {x, kGoneY})});
        launch({kLowerEntry, 0, kShipScale},
               {wait(s), bezier(kCurve, lowerPath),
                together(turn(kLineUp, kFacingDown), move(kLowerSlide, {x, kLowerRowY})), wait(hold),
                move(kLowerDive, {x, kGoneY})});
    }
    return true;
}
