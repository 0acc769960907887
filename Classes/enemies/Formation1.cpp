#include "enemies/Formation.h"

using namespace engine;

namespace {

constexpr int kPairs = 5;
// Each pair sets off a quarter second after the one before and takes a slot
// 60 points lower.
constexpr float kStagger = 0.25f;
constexpr float kTopSlotY = 700, kSlotSpacing = 60;
// The two lines come in from the middle of either side and cross over: the
// left line takes the right column and the right line the left one.
constexpr Vec2 kLeftEntry(0, 400), kRightEntry(480, 400);
constexpr float kLeftLineX = 340, kRightLineX = 120;
constexpr float kFlyIn = 1;
// Every ship holds its slot until then, so the whole wave dives at once.
constexpr float kDiveAt = 3;
// A ship that set off later dives faster: the last pair takes 1 s, the first 2 s.
constexpr float kSlowestDive = 2;
constexpr float kGoneY = -50;

} // namespace

Formation1* Formation1::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation1();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation1::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    for (int i = 0; i < kPairs; ++i) {
        float s = kStagger * i;
        float y = kTopSlotY - kSlotSpacing * i;
        float hold = kDiveAt - kFlyIn - s;
        float dive = kSlowestDive - s;
        launch({kLeftEntry}, {wait(s), move(kFlyIn, {kLeftLineX, y}), wait(hold), move(dive, {kLeftLineX, kGoneY})});
        launch({kRightEntry},
               {wait(s), move(kFlyIn, {kRightLineX, y}), wait(hold), move(dive, {kRightLineX, kGoneY})});
    }
    return true;
}
