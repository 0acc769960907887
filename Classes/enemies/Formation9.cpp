#include "enemies/Formation.h"

#include "engine/base/Random.h"
#include "projectiles/MotionPaths.h"

using namespace engine;

namespace {

// The waves come in between y 500 and 700, drawn once.
constexpr float kMidHeight = 600, kHeightSpread = 100;
constexpr int kWaves = 4; // one a second
constexpr int kRows = 3;
constexpr float kRowSpacing = 50;
constexpr float kRunIn = 0.5f;
// A quarter turn in a second on a circle that shrinks by 50 points a row, so
// the rows fan out as they swing round.
constexpr float kSwing = 1, kQuarterTurn = 0.25f, kOuterRadius = 125;
constexpr float kLeave = 1;

// Where ships of one side come in, turn and leave (the exit x moves
// outwards by a row's spacing for each row).
struct Side {
    float entryX, turnX, facing, exitX, exitPerRow;
};
constexpr Side kRight{530, 410, 90, 310, 1};
constexpr Side kLeft{-50, 70, -90, 170, -1};

// Upper ships come in on y d + o and leave off the top; lower ones on
// d - 50 - o and off the bottom, so each side's pair of rows opens like a
// beak. `rowY` and `centreY` are offsets from d, `rowSign` how o moves the row.
struct Half {
    float rowY, rowSign, centreY, goneY;
};
constexpr Half kUpper{0, 1, 125, 900};
constexpr Half kLower{-50, -1, -175, -50};

// The four ships of a row, in the order they are made. Each swings towards
// the middle: clockwise for the right's upper ships and the left's lower ones.
struct Ship {
    const Side* side;
    const Half* half;
    bool clockwise;
};
constexpr Ship kShips[] = {
    {&kRight, &kUpper, true}, {&kRight, &kLower, false}, {&kLeft, &kUpper, false}, {&kLeft, &kLower, true}};

} // namespace

Formation9* Formation9::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation9();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation9::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    const float d = kMidHeight + randomMinus1To1() * kHeightSpread;
    for (int w = 0; w < kWaves; ++w) {
        for (int row = 0; row < kRows; ++row) {
            const float o = kRowSpacing * row;
            for (const Ship& ship : kShips) {
                const Side& side = *ship.side;
                const Half& half = *ship.half;
                const float y = d + half.rowY + half.rowSign * o;
                const Vec2 centre(side.turnX, d + half.centreY);
                launch({{side.entryX, y}, side.facing},
                       {wait(static_cast<float>(w)), move(kRunIn, {side.turnX, y}),
                        CircleMoveTo1::create(kSwing, kOuterRadius - o, ship.clockwise, centre, kQuarterTurn),
                        move(kLeave, {side.exitX + side.exitPerRow * o, half.goneY})});
            }
        }
    }
    return true;
}
