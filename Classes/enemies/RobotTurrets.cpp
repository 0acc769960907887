// Robot: the turrets follow their aim point and kick back with a flash when
// they fire.
#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Maths.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "enemies/Robot.h"
#include "player/AnimationManger.h"

using namespace engine;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// A turret turns to a new aim over this long.
constexpr float kAimTurnSeconds = 0.1f;
// Smaller changes of aim than this are not worth an action.
constexpr float kAimTolerance = 1.1920929e-7f;
constexpr float kFullTurn = 360;

// A shot pushes the turret this far back against its barrel and it slides
// home again; a burst does it three times, quicker out.
constexpr float kKickDistance = 10;
constexpr float kKickOutSeconds = 0.1f, kBurstKickOutSeconds = 0.05f;
constexpr float kKickHomeSeconds = 0.1f;
constexpr float kKickEaseRate = 0.5f;
constexpr unsigned kBurstKicks = 3;

// The muzzle flash sits on the barrel's end, at the bottom centre of the turret art.
const char* const kFlashFrame = "b1e0.png";
constexpr float kFlashRotation = 90;
constexpr Vec2 kFlashAnchor(0.34f, 0.51f);

} // namespace

float Robot::getRoteAngle(const Vec2& from, const Vec2& to)
{
    const float dx = from.x - to.x, dy = from.y - to.y;
    if (dx == 0) return from.y > to.y ? 0.0f : 180.0f;
    // Level with the target: a quarter turn towards it (the limit of the arc tangent).
    const float a = dy == 0 ? (dx > 0 ? 90.0f : -90.0f) : maths::atan(dx / dy) * kDegreesPerRadian;
    if (dy < 0) return dx < 0 ? 180 + std::fabs(a) : 180 - std::fabs(a);
    return a;
}

float Robot::getRotationAngle(int part) const
{
    Sprite* fort = getFort(part);
    return fort ? fort->getRotation() : 0.0f;
}

void Robot::updateDir(bool force, float dt, const Vec2& target)
{
    targetPosition = target;
    aimTimer += dt;
    if (aimTimer <= kAimInterval) return;
    aimTimer = 0;
    if (!isNeedAim && !force) return;
    const Vec2 corner = getOrigin();
    for (Sprite* fort : {leftFort, midFort, rightFort}) {
        if (!fort) continue;
        float a = getRoteAngle(fort->getPosition() + corner, target);
        // Compared a whole turn apart: a turret that went round to 315 already points at -45.
        if (std::fabs(std::remainder(a - fort->getRotation(), kFullTurn)) > kAimTolerance)
            fort->runAction(RotateTo::create(kAimTurnSeconds, a));
    }
}

Vec2 Robot::toShooting(int part, bool burst)
{
    Sprite* fort = getFort(part);
    if (!fort || fort->getActionByTag(kKickBackTag)) return Vec2();
    const Vec2 muzzle = getOrigin() + fort->getPosition();
    kickBack(fort, burst);
    flash(fort, burst);
    return muzzle;
}

void Robot::kickBack(Sprite* fort, bool burst)
{
    const float r = degreesToRadians(fort->getRotation());
    const Vec2 home = fort->getPosition();
    const Vec2 kick = home + Vec2(kKickDistance * maths::sin(r), kKickDistance * maths::cos(r));
    ActionInterval* once = Sequence::create(
        {EaseOut::create(MoveTo::create(burst ? kBurstKickOutSeconds : kKickOutSeconds, kick), kKickEaseRate),
         MoveTo::create(kKickHomeSeconds, home)});
    Action* action = burst ? static_cast<Action*>(Repeat::create(once, kBurstKicks)) : once;
    action->setTag(kKickBackTag);
    fort->runAction(action);
}

void Robot::flash(Sprite* fort, bool burst)
{
    Animation* animation = AnimationManger::sharedAnimationManger()->getAnimaion(burst ? kBurstFlashAnimation
                                                                                      : kFlashAnimation);
    if (!animation) return; // the registry has said which one is missing
    Sprite* flare = Sprite::createWithSpriteFrameName(kFlashFrame);
    if (!flare) return;
    flare->setRotation(kFlashRotation);
    flare->setAnchorPoint(kFlashAnchor);
    flare->setPosition(fort->getContentSize().width * 0.5f, 0);
    fort->addChild(flare);
    if (flare->getParent() != fort) return; // refused by a batch of another atlas
    flare->runAction(Sequence::create({Animate::create(animation), RemoveSelf::create()}));
}
