#include "enemies/Formation.h"

#include "engine/base/Random.h"
#include "projectiles/MotionPaths.h"

using namespace engine;

namespace {

// The vortex turns round a centre in the upper middle of the screen, at a
// height between 550 and 650 drawn once for the wave.
constexpr float kCentreX = 240, kCentreY = 600, kCentreSpread = 50;
// Four rings, 50 to 170 points across, each flown by one ship of every group.
constexpr int kRings = 4;
constexpr float kInnerRadius = 50, kRingSpacing = 40;
constexpr float kCircle = 5, kTurns = 3;
// Whatever the group, a ship's last move starts then: the vortex breaks up at once.
constexpr float kDiveAt = 8;
constexpr float kDive = 1;
constexpr float kJoinTurn = 0.5f;
constexpr float kFacingLeft = 90, kFacingRight = -90, kFacingDown = 0;

// How one group of four (one ship per ring) joins and leaves the vortex.
// Ships from the left go round clockwise, ships from the right the other way.
struct Group {
    Vec2 joinAt;      // where on its ring a ship joins, as a direction from the centre
    float entryShift; // it starts this far left (-) or right (+) of that point, level with it
    float approach;   // seconds to get there
    bool turnsToJoin; // then turns for kJoinTurn to face along the ring...
    float joinFacing; // ...to this angle
    float diveSide;   // it dives down the ring's right (+1) or left (-1) edge
    float slideY;     // ships that joined at the top or bottom first slide to the dive line this far from the centre
    float faceDown;   // seconds of turning back to face down after the circle (0: it already does)
    float goneY;      // where the dive ends
};

constexpr Group kGroups[] = {
    {{1, 0}, -500, 1, true, 0, 1, 0, 0, -100},
    {{-1, 0}, -500, 1, true, -180, -1, 0, 0.2f, -100},
    {{0, 1}, -290, 1.5f, false, 0, 1, 50, 1, -50},
    {{0, -1}, -290, 1, true, 90, -1, -50, 1, -150},
    {{1, 0}, 240, 1, true, 180, 1, 0, 1, -100},
    {{-1, 0}, 240, 1, true, 0, -1, 0, 0.2f, -100},
    {{0, 1}, 290, 1.5f, false, 0, -1, 50, 1, -50},
    {{0, -1}, 290, 1, true, -90, 1, -50, 1, -150},
};

} // namespace

Formation8* Formation8::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation8();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

bool Formation8::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    const Vec2 centre(kCentreX, kCentreY + randomMinus1To1() * kCentreSpread);
    for (const Group& g : kGroups) {
        const bool fromLeft = g.entryShift < 0;
        for (int k = 0; k < kRings; ++k) {
            const float radius = kInnerRadius + kRingSpacing * k;
            const Vec2 join = centre + g.joinAt * radius;
            const float diveX = centre.x + g.diveSide * radius;
            Flight flight{move(g.approach, join)};
            float time = g.approach + kCircle;
            if (g.turnsToJoin) {
                flight.push_back(turn(kJoinTurn, g.joinFacing));
                time += kJoinTurn;
            }
            flight.push_back(CircleMoveTo1::create(kCircle, radius, fromLeft, centre, kTurns));
            if (g.slideY != 0) {
                Vec2 diveLine(diveX, centre.y + g.slideY);
                flight.push_back(together(move(g.faceDown, diveLine), turn(g.faceDown, kFacingDown)));
            } else if (g.faceDown > 0) {
                flight.push_back(turn(g.faceDown, kFacingDown));
            }
            time += g.faceDown;
            flight.push_back(wait(kDiveAt - time));
            flight.push_back(move(kDive, {diveX, g.goneY}));
            launch({{join.x + g.entryShift, join.y}, fromLeft ? kFacingRight : kFacingLeft}, flight);
        }
    }
    return true;
}
