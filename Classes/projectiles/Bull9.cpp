/*
 * Sends a bullet round a heart or an oval and, when that action is gone, on a one second flight to
 * a point worked out beforehand. initNode picks the shape from the kind, starts the path and
 * stores leaveTo; update then watches for the path's end. The last step is reckoned here as well
 * as in the path classes, so the two must change together.
 */
#include "projectiles/Bull9.h"

#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Maths.h"
#include "projectiles/MotionPaths.h"

using namespace engine;

namespace {

// Degrees of one path step, in radians (the paths step by 4 degrees).
constexpr double kStepRadians = 0.06977777777777779;
constexpr float kLeaveSeconds = 1;
constexpr int kPathTag = 9;
constexpr float kLeaveDistance = 800;
const Vec2 kLeaveCentre(240, 500);

struct PathShape {
    bool heart;
    int size;
};

PathShape shapeOf(int kind)
{
    switch (kind) {
    case 4: return {true, 80};
    case 6: return {false, 100};
    case 7: return {false, 80};
    default: return {true, 100};
    }
}

} // namespace

Bull9* Bull9::create(int kind, const Vec2& centre, float q, BulletDelegate* delegate)
{
    return makeProjectile(new Bull9(delegate), [&](Bull9* b) { return b->initNode(kind, centre, q); });
}

// Uses the oval's formula with 800 in place of its radius, round a fixed point and not the path's
// own centre.
Vec2 Bull9::leavingPoint(int lastStep, int size)
{
    double a = lastStep * kStepRadians;
    double b = size * kStepRadians;
    return Vec2(kLeaveCentre.x + static_cast<float>(kLeaveDistance * maths::cos(a) * maths::sin(b)),
                kLeaveCentre.y - static_cast<float>(kLeaveDistance * maths::sin(a)));
}

bool Bull9::initNode(int kind, const Vec2& centre, float q)
{
    if (!initWithSpriteFrameName(frameName(kFrameKind))) return false;
    btype = kind;
    setPosition(centre);
    int length = static_cast<int>(q);
    PathShape shape = shapeOf(kind);
    ActionInterval* path = nullptr;
    int lastStep = 0;
    if (shape.heart) {
        path = HeartMove::actionWithDuration(static_cast<float>(shape.size), centre, static_cast<float>(length));
        // For a length of 50 a heart ends at step 110, an oval at step 120.
        lastStep = static_cast<int>(length * 1.8 + 20);
    } else {
        path = RoundMove::actionWithDuration(static_cast<float>(shape.size), centre, static_cast<float>(length));
        lastStep = (length + 10) * 2;
    }
    // update finds the running path by this tag alone.
    path->setTag(kPathTag);
    runAction(path);
    leaveTo = leavingPoint(lastStep, shape.size);
    return true;
}

void Bull9::update(float dt)
{
    BullBase::update(dt);
    // The base step may just have taken the bullet off the stage; leaving keeps the flight from
    // being restarted on later frames.
    if (leaving || !getParent() || getActionByTag(kPathTag)) return;
    leaving = true;
    runAction(MoveTo::create(kLeaveSeconds, leaveTo));
}
