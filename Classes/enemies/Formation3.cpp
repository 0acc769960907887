#include "enemies/Formation.h"

#include "projectiles/MotionPaths.h"

using namespace engine;

namespace {

constexpr int kPairs = 10;
constexpr float kShipScale = 0.5f;
constexpr float kStaggerDivisor = 3;
// Two columns stacked above the screen, 70 points from ship to ship, the
// right one half a step higher so the two never fall level.
constexpr float kLeftColumnX = 150, kLeftTopY = 850;
constexpr float kRightColumnX = 330, kRightTopY = 885;
constexpr float kRowSpacing = 70;
// Each ship falls to below the screen in 4 s whatever its height, weaving
// 60 points: the left column on the cosine (starting 60 points right of its
// column), the right one on the sine.
constexpr float kFall = 4;
constexpr float kLeftWeave = -60, kRightWeave = 60;
constexpr Vec2 kFloor(100, -100); // only its height counts

} // namespace

Formation3* Formation3::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation3();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation3::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    for (int i = 0; i < kPairs; ++i) {
        float s = i / kStaggerDivisor;
        launch({{kLeftColumnX, kLeftTopY + kRowSpacing * i}, 0, kShipScale},
               {wait(s), SinMoveTo::create(kFall, kLeftWeave, kFloor)});
        launch({{kRightColumnX, kRightTopY + kRowSpacing * i}, 0, kShipScale},
               {wait(s), SinMoveTo::create(kFall, kRightWeave, kFloor)});
    }
    return true;
}
