/*
 * Flies a homing missile in two phases: an optional timed move to a launch point, then a turn and
 * a step on each update. Homing stays off during the first phase, so the action and the update
 * never both move it. The target is held by a counted reference until it stops running or the
 * missile is destroyed.
 */
#include "projectiles/Bull1.h"

#include <algorithm>
#include <cmath>

#include "effects/Particles.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Maths.h"

using namespace engine;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFramesPerSecond = 60;
constexpr float kCloseDistance = 100;
constexpr float kCloseDistanceSq = kCloseDistance * kCloseDistance;
constexpr float kUpY = 850;
constexpr int kTrailTag = 1;
const char* const kTrailFile = "particle/p8.plist";

} // namespace

Bull1* Bull1::create(int kind, const Vec2& from, EnemySpriteBase* target, BulletDelegate* delegate, int side,
                     const Vec2& aim, int launchMode)
{
    return makeProjectile(new Bull1(delegate),
                          [&](Bull1* b) { return b->initNode(kind, from, target, side, aim, launchMode); });
}

Bull1::~Bull1() { safeRelease(target); }

// For a point up and to the right by 100 each, the arctangent gives 45, the lower-half correction
// 225, and adding 180 makes 405, which wraps to 45. Coinciding points give 180.
float Bull1::headingTowards(const Vec2& from, const Vec2& point)
{
    float dx = from.x - point.x;
    float dy = from.y - point.y;
    float h = dy == 0 ? (dx > 0 ? 90.0f : dx < 0 ? -90.0f : 0.0f) : maths::atan(dx / dy) * kDegreesPerRadian;
    if (dy < 0) h = dx < 0 ? std::fabs(h) + 180 : 180 - std::fabs(h);
    h += 180;
    if (h >= 360) h -= 360;
    if (h <= -360) h += 360;
    if (h > 180) h -= 360;
    return h;
}

bool Bull1::initNode(int kind, const Vec2& from, EnemySpriteBase* t, int s, const Vec2& aim, int launchMode)
{
    if (!initWithKind(kind)) return false;
    assignRetained(target, t);
    // Remembered separately because `target` is cleared once it leaves the stage, and update must
    // still tell a lost target from none at all.
    hasTarget = t != nullptr;
    side = s;
    setPosition(from);
    if (JoniyNode* trail = ParticleManger::shareManger()->getParticle(kTrailFile)) {
        trail->setPosition(from.x, from.y + 1);
        trail->setNewTag(kTrailTag);
        addEffect(trail, -1);
    }
    // Rotations -180 and 180 point the same way, but the first turns go
    // opposite ways: a pair loops out to both sides.
    if (launchMode == 0) {
        setRotation(-180);
        changeStatus();
    } else if (launchMode == 1) {
        setRotation(180);
        changeStatus();
    } else {
        setRotation(headingTowards(from, aim));
        float distance = from.distance(aim);
        if (distance < kCloseDistance) speed = kCloseSpeed;
        // At speed 7, a launch point 210 points away is reached in 210 / 420 = 0.5 s.
        runAction(Sequence::create({MoveTo::create(distance / (speed * kFramesPerSecond), aim),
                                    CallFunc::create([this] { changeStatus(); })}));
    }
    return true;
}

void Bull1::changeStatus() { homing = true; }

void Bull1::turnTowards(const Vec2& point)
{
    // The difference is not wrapped: with the target straight above, -180 turns to -170 and 180 to
    // 170, which parts a launched pair. Wrapping it would lose that.
    float turn = std::clamp(headingTowards(getPosition(), point) - getRotation(), -kTurnLimit, kTurnLimit);
    setRotation(getRotation() + turn);
    flyOn();
}

void Bull1::flyOn()
{
    // Rotation 0 is up and grows clockwise, hence sine for x and cosine for y. The step is per
    // call and does not scale with frame time.
    float r = getRotation() * kRadiansPerDegree;
    setPosition(getPosition() + Vec2(maths::sin(r), maths::cos(r)) * speed);
}

void Bull1::update(float dt)
{
    BullBase::update(dt);
    if (!homing || !getParent()) return;
    if (target && target->isRunning()) {
        // Nothing lowers the speed again, so a missile that came close once stays fast.
        if (getPosition().distanceSquared(target->getPosition()) < kCloseDistanceSq) speed = kCloseSpeed;
        turnTowards(target->getPosition());
        return;
    }
    assignRetained(target, static_cast<EnemySpriteBase*>(nullptr)); // it has left the stage
    // A missile that lost its target keeps its heading; one launched without any turns upright,
    // taking 18 steps of 10 degrees from straight down.
    if (!isLine || hasTarget) flyOn();
    else turnTowards(Vec2(getPositionX(), kUpY));
}
