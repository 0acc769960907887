/*
 * Runs two sorts of pickup from one class. A coin moves by actions: it flies to where the hero
 * was, then falls, and update restarts that flight when the hero is near. Other kinds are shifted
 * by update itself, using a velocity that turns round at the box edges. Both sorts hold a counted
 * reference to the hero until it is seen off stage.
 */
#include "projectiles/BullMenoy.h"

#include <cstdio>

#include "effects/Particles.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

constexpr float kCoinScale = 0.7f;
constexpr float kFlySpeed = 420;  // points a second towards the hero
constexpr float kDropSpeed = 200; // points a second down from the hero's height
constexpr float kFlyEaseRate = 0.5f;
constexpr float kDropY = -50;
constexpr float kDriftMin = 30, kDriftRange = 20; // item speed per axis, points a second
constexpr float kGlintSpinSeconds = 2;
const char* const kTrailFile = "particle/p14.plist";

std::string frame(const char* pattern, int kind)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, kind);
    return name;
}

// 30..50 points a second, either way.
float drift()
{
    float speed = kDriftMin + kDriftRange * randomFraction();
    return randomFraction() < 0.5f ? speed : -speed;
}

} // namespace

BullMenoy* BullMenoy::create(int kind, const Vec2& at, Sprite* target, BulletDelegate* delegate)
{
    return makeProjectile(new BullMenoy(delegate), [&](BullMenoy* b) { return b->initNode(kind, at, target); });
}

BullMenoy::~BullMenoy() { safeRelease(target); }

bool BullMenoy::initNode(int kind, const Vec2& at, Sprite* t)
{
    btype = kind;
    if (!initWithSpriteFrameName(frame("gameIcon%d.png", kind))) return false;
    assignRetained(target, t);
    setPosition(at);
    if (kind == kCoin) {
        setScale(kCoinScale);
        if (target) flyToTarget();
        return true;
    }
    // Separate locals fix the order of the random draws, since C++ leaves the order of call
    // arguments open.
    float vx = drift();
    float vy = drift();
    velocity = Vec2(vx, vy);
    if (JoniyNode* trail = ParticleManger::shareManger()->getParticle(kTrailFile)) {
        trail->setPosition(at);
        trail->setPositionType(ParticlePositionType::Grouped); // the trail's particles move with the item
        addEffect(trail, getZOrder() + 1);
    }
    addGlint(kind);
    return true;
}

void BullMenoy::addGlint(int kind)
{
    Sprite* glint = Sprite::createWithSpriteFrameName(frame("gameIcon%d-1.png", kind));
    if (!glint) return;
    glint->setPosition(kind == 5 ? Vec2(16.5f, 17) : Vec2(25, 27));
    glint->runAction(RepeatForever::create(RotateBy::create(kGlintSpinSeconds, 360)));
    addChild(glint);
}

// Needs a target; both callers check for one. The hero's position is read once, so a flight does
// not track later moves. From 210 points away it takes 0.5 s, and a hero at height 400 then gives
// a 2 s fall.
void BullMenoy::flyToTarget()
{
    Vec2 to = target->getPosition();
    runAction(Sequence::create({EaseOut::create(MoveTo::create(getPosition().distance(to) / kFlySpeed, to), kFlyEaseRate),
                                MoveTo::create(to.y / kDropSpeed, Vec2(to.x, kDropY))}));
}

void BullMenoy::update(float dt)
{
    // Letting go here stops new flights once the hero is off stage; a coin already flying keeps
    // its running actions.
    if (target && !target->isRunning()) assignRetained(target, static_cast<Sprite*>(nullptr));
    followEffects();
    attractTimer += dt;
    if (attractTimer > kAttractInterval) {
        attractTimer = 0;
        if (btype == kCoin && target && getPosition().distance(target->getPosition()) < kAttractDistance) {
            // The old flight must stop first, or two moves would pull the coin at once.
            stopAllActions();
            flyToTarget();
        }
    }
    if (btype == kCoin) {
        const Vec2& p = getPosition();
        // The fall aims below the screen, so a coin is taken off while still moving, once it
        // passes y = 0.
        if (p.x < 0 || p.x > kDesignWidth || p.y < 0 || p.y > kDesignHeight) removeFromParent();
        return;
    }
    bounce(dt);
}

void BullMenoy::bounce(float dt)
{
    Vec2 p = getPosition();
    float x = p.x + velocity.x * dt;
    // Only an outward speed is turned, so an item still past the edge is not flipped outward
    // again. At x 469 with speed 50 and dt 0.05 it lands on 471.5 and heads back on the next step.
    if ((x > kBounceMaxX && velocity.x > 0) || (x < kBounceMinX && velocity.x < 0)) velocity.x = -velocity.x;
    float y = p.y + velocity.y * dt;
    if ((y > kBounceMaxY && velocity.y > 0) || (y < kBounceMinY && velocity.y < 0)) velocity.y = -velocity.y;
    setPosition(x, y);
}
