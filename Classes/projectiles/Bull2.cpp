/*
 * Builds aimed shots as action sequences. Both classes ask exitLine for the end point and heading
 * of the line through the aim point, place the shot, and let a timed move followed by removal do
 * the rest. Bull2 adds easing, spinning and a delayed appearance; Bull3 flies at an even pace
 * straight away.
 */
#include "projectiles/Bull2.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;

namespace {

constexpr float kFramesPerSecond = 60;
constexpr float kEaseRate = 0.5f;
constexpr float kSpinSeconds = 2;

// Seconds a shot at `speed` points a frame takes from `from` to `to`.
float flightTime(const Vec2& from, const Vec2& to, float speed)
{
    // Speed is a divisor and must be above 0. At 12 points a frame the shot covers 720 points a
    // second, so 360 points take 0.5 s.
    return from.distance(to) / (speed * kFramesPerSecond);
}

} // namespace

Bull2* Bull2::create(int kind, const Vec2& from, const Vec2& toward, float speed, BulletDelegate* delegate, float delay,
                     bool moveWhileHidden)
{
    return makeProjectile(new Bull2(delegate), [&](Bull2* b) {
        return b->initNode(kind, from, toward, speed, delay, moveWhileHidden);
    });
}

bool Bull2::initNode(int kind, const Vec2& from, const Vec2& toward, float v, float delay, bool moveWhileHidden)
{
    speed = v;
    if (!initWithKind(kind)) return false;
    Vec2 exit;
    float heading = 0;
    exitLine(from, toward, exit, heading);
    bool spins = kind == kSpinningKind;
    // A spinning shot never takes the heading, as the endless rotation would turn it away from the
    // line anyway.
    if (spins) runAction(RepeatForever::create(RotateBy::create(kSpinSeconds, -360)));
    else setRotation(heading);
    // The motion starts from where the shot is, so it is placed first.
    setPosition(from);
    // Builds a new action when called, and just one of the branches below runs it. The local
    // variables it captures by reference are still alive then.
    auto flight = [&] { return EaseInOut::create(MoveTo::create(flightTime(from, exit, v), exit), kEaseRate); };
    if (delay <= 0) {
        runAction(Sequence::create({flight(), RemoveSelf::create()}));
        return true;
    }
    setVisible(false);
    // Two sequences run side by side, so the shot appears wherever the flight has brought it by
    // then. If the delay outlasts the flight, it is removed without having been seen.
    if (moveWhileHidden) {
        runAction(Sequence::create({flight(), RemoveSelf::create()}));
        runAction(Sequence::create({DelayTime::create(delay), Show::create()}));
    } else {
        // Here the flight waits its turn in the same sequence, so the shot appears at its starting
        // point and the delay adds to its lifetime.
        runAction(Sequence::create({DelayTime::create(delay), Show::create(), flight(), RemoveSelf::create()}));
    }
    return true;
}

Bull3* Bull3::create(int kind, const Vec2& from, const Vec2& toward, float speed, BulletDelegate* delegate)
{
    return makeProjectile(new Bull3(delegate), [&](Bull3* b) { return b->initNode(kind, from, toward, speed); });
}

bool Bull3::initNode(int kind, const Vec2& from, const Vec2& toward, float v)
{
    speed = v;
    if (!initWithKind(kind)) return false;
    Vec2 exit;
    float heading = 0;
    exitLine(from, toward, exit, heading);
    setRotation(heading);
    setPosition(from);
    // The duration is fixed here, so a later setSpeed does not alter a flight already running.
    runAction(Sequence::create({MoveTo::create(flightTime(from, exit, v), exit), RemoveSelf::create()}));
    return true;
}
