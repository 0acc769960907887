#include "enemies/Formation.h"

#include "enemies/Robot.h"
#include "projectiles/MotionPaths.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

constexpr int kPairs = 10;
// A pair sets off every half second; its fan slots are 50 points apart,
// ship A counting from the left and ship B from the right.
constexpr float kStagger = 0.5f;
constexpr float kFirstSlotX = 25, kSlotSpacing = 50;
// Ship A comes in low from the right facing left, ship B from the left
// facing right; each runs into the bottom of its loop.
constexpr Vec2 kRightEntry(520, 150), kLeftEntry(-40, 150);
constexpr float kFacingLeft = 90, kFacingRight = -90;
constexpr Vec2 kRightLoopFoot(300, 150), kLeftLoopFoot(100, 150);
constexpr float kRunIn = 1;
// One turn each, tightening from 150 to 20 points; facing left means the
// right-hand ships go round clockwise and the left-hand ones the other way.
constexpr float kLoop = 3, kLoopStartRadius = 150, kLoopEndRadius = 20;
constexpr Vec2 kRightLoopCentre(300, 300), kLeftLoopCentre(100, 300);
// Out of the loop up to the fan: A to the upper arc, B to the lower one,
// each turned at once towards its slot as seen from a point near its loop.
constexpr float kFanOut = 0.8f, kFaceFan = 0.1f, kFaceDown = 0.2f;
constexpr float kUpperFanY = 550, kLowerFanY = 500;
constexpr Vec2 kRightAimFrom(260, 280), kLeftAimFrom(100, 280);
constexpr float kFacingDown = 0;
// Everyone holds the fan until then and dives together.
constexpr float kDiveAt = 10;
constexpr float kDive = 0.8f;
constexpr float kUpperGoneY = -50, kLowerGoneY = -100;

} // namespace

Formation4* Formation4::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation4();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation4::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    for (int i = 0; i < kPairs; ++i) {
        float s = kStagger * i;
        float hold = kDiveAt - s - kRunIn - kLoop - kFanOut - kFaceDown;
        Vec2 upperSlot(kFirstSlotX + kSlotSpacing * i, kUpperFanY);
        Vec2 lowerSlot(kDesignWidth - upperSlot.x, kLowerFanY);
        launch({kRightEntry, kFacingLeft},
               {wait(s), move(kRunIn, kRightLoopFoot),
                CircleMoveTo::create(kLoop, kLoopStartRadius, kLoopEndRadius, kRightLoopCentre),
                together(move(kFanOut, upperSlot), turn(kFaceFan, Robot::getRoteAngle(kRightAimFrom, upperSlot))),
                turn(kFaceDown, kFacingDown), wait(hold), move(kDive, {upperSlot.x, kUpperGoneY})});
        launch({kLeftEntry, kFacingRight},
               {wait(s), move(kRunIn, kLeftLoopFoot),
                CircleMoveTo::create(kLoop, kLoopStartRadius, kLoopEndRadius, kLeftLoopCentre),
                together(move(kFanOut, lowerSlot), turn(kFaceFan, Robot::getRoteAngle(kLeftAimFrom, lowerSlot))),
                turn(kFaceDown, kFacingDown), wait(hold), move(kDive, {lowerSlot.x, kLowerGoneY})});
    }
    return true;
}
