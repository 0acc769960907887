// BossRobot: creation, the schedule of entering, sliding and firing, and the
// turret stream between patterns.
#include "enemies/BossRobot.h"

#include "effects/Particles.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "projectiles/Bull4.h"
#include "projectiles/Bull5.h"
#include "projectiles/BullBase.h"

using namespace engine;

const int robotPIndex[3] = {Robot::kPartMiddle, Robot::kPartLeft, Robot::kPartRight};

namespace {

// Entering: a second's glide down to somewhere between 550 and 700.
constexpr float kEntrySeconds = 1, kEntryEaseRate = 1;
constexpr float kEntryMinY = 550, kEntrySpreadY = 150;
// The first pattern starts as the glide ends.
constexpr float kFirstPatternWait = 1;
// After a slide between patterns the next pattern starts this long before it ends.
constexpr float kPatternHeadStart = 1;
// Slides end somewhere between 500 and 700, on the other half: at least 50
// points from the edge and at most 250 from it.
constexpr float kSlideMinY = 500, kSlideSpreadY = 200;
constexpr float kLeftEdge = 50, kRightEdge = 430, kSlideSpreadX = 200;
// Between patterns a boss still sliding from a pattern that moves it
// starts the next one a little later.
constexpr float kWaitWhileSliding = 0.2f;
// Slides and the entry share a tag, so a new one replaces the old.
constexpr int kSlideTag = 0x5b1de;

// The turret stream: every 0.1 s the turrets either turn back to rest or
// drop a plain shot that falls at 240 points a second, eased in and out.
constexpr float kStreamInterval = 0.1f;
constexpr float kTurnBackSeconds = 0.1f;
constexpr int kStreamKind = 4;
constexpr float kStreamToY = -20, kStreamSpeed = 240, kStreamEaseRate = 0.5f;

// Which turrets stream, in firing order, by size class.
const std::vector<int>& streamParts(int sizeType)
{
    static const std::vector<int> none, middle{Robot::kPartMiddle}, pair{Robot::kPartLeft, Robot::kPartRight},
        all{Robot::kPartLeft, Robot::kPartRight, Robot::kPartMiddle};
    switch (sizeType) {
    case 1: return middle;
    case 2: return pair;
    case 3: return all;
    default: return none;
    }
}

} // namespace

BossRobot::BossRobot(BulletDelegate* delegate) : Robot(delegate)
{
    // The battle does not test a boss's hull against the hero.
    noContact = true;
}

BossRobot::~BossRobot()
{
    for (Node* n : {static_cast<Node*>(lightning), static_cast<Node*>(chainLightning)}) {
        if (!n) continue;
        if (n->getParent()) n->removeFromParent();
        n->release();
    }
    // The emitter is glued to the ship: the unit's own clean-up takes it off the stage.
    safeRelease(emitter);
}

BossRobot* BossRobot::createRobot(const std::string& frameName, BulletDelegate* delegate, int, int bullType,
                                  int enemyType, int sizeType)
{
    auto* boss = new BossRobot(delegate);
    if (!boss->initRobot(frameName, bullType, enemyType, sizeType)) {
        boss->release();
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

void BossRobot::addNewBullet(int code)
{
    if (bulletList.empty()) bullType = code;
    bulletList.push_back(code);
}

float BossRobot::toMoveTo(float x)
{
    isMoving = true;
    const Vec2 to(x, kSlideMinY + kSlideSpreadY * randomFraction());
    float seconds = getPosition().distance(to) / kSlideSpeed;
    stopActionByTag(kSlideTag);
    // Placed on the end point exactly: chain lightning asks for x = 240 itself.
    Action* slide = runAction(Sequence::create(
        {MoveTo::create(seconds, to), Place::create(to), CallFunc::create([this] { changeMoveStatus(); })}));
    slide->setTag(kSlideTag);
    return seconds;
}

void BossRobot::changeMoveStatus() { isMoving = false; }

void BossRobot::changeStatus()
{
    bossStatus = kBetween;
    stepCount = 0;
    angleAcc = 0;
    delayTimeo = 0;
}

void BossRobot::beDamage(float damage, int part)
{
    if (bossStatus == kEntering) return; // not yet in the fight
    Robot::beDamage(damage, part);
}

void BossRobot::update(float dt)
{
    Robot::update(dt);
    turretStream(dt);
    scheduleStep(dt);
}

Vec2 BossRobot::bottomCentre() const { return Vec2(getPositionX(), getPositionY() - halfHeight); }

bool BossRobot::hasTurret() const { return leftFort || midFort || rightFort; }

// --- the turret stream ---------------------------------------------------------

void BossRobot::turretStream(float dt)
{
    if (bossStatus != kBetween) return;
    streamTimer += dt;
    if (streamTimer <= kStreamInterval) return;
    streamTimer = 0;
    if (isNeedAim) {
        // The aimed patterns are over: the turrets swing back to point down.
        isNeedAim = false;
        for (Sprite* fort : {leftFort, midFort, rightFort})
            if (fort) fort->runAction(RotateTo::create(kTurnBackSeconds, 0));
        return;
    }
    for (int part : streamParts(sizeType)) {
        Vec2 at;
        if (!muzzle(part, false, at)) continue;
        BullBase* shot = BullBase::create(kStreamKind, mpartent);
        if (!shot) continue;
        shot->setPosition(at);
        shot->runAction(Sequence::create(
            {EaseInOut::create(MoveTo::create(at.y / kStreamSpeed, Vec2(at.x, kStreamToY)), kStreamEaseRate),
             RemoveSelf::create()}));
        handOver(shot);
    }
}

// --- the schedule ----------------------------------------------------------------

void BossRobot::scheduleStep(float dt)
{
    bossTimer += dt;
    if (bossTimer < delayTimeo) return;
    bossTimer = 0;
    switch (bossStatus) {
    case kEntering: enterStep(); break;
    case kBetween: betweenStep(); break;
    case kFiring: firingStep(dt); break;
    case kRecentring: recentreStep(); break;
    default: break;
    }
}

void BossRobot::enterStep()
{
    delayTimeo = kFirstPatternWait;
    const Vec2 to(getPositionX(), kEntryMinY + kEntrySpreadY * randomFraction());
    stopActionByTag(kSlideTag);
    Action* glide = runAction(EaseOut::create(MoveTo::create(kEntrySeconds, to), kEntryEaseRate));
    glide->setTag(kSlideTag);
    bossStatus = kFiring;
}

void BossRobot::betweenStep()
{
    if (isMoving) {
        if (!moveAfterStep) return; // a pattern that holds still waits for the slide to end
        delayTimeo = kWaitWhileSliding;
    } else {
        delayTimeo = slideToOtherHalf() - kPatternHeadStart;
    }
    bossStatus = kFiring;
    stepCount = 0;
    angleAcc = 0;
    nextPattern();
}

void BossRobot::nextPattern()
{
    ++bulletIndex;
    if (bulletIndex >= 0 && bulletIndex < static_cast<int>(bulletList.size())) {
        bullType = bulletList[bulletIndex];
        return;
    }
    // Round the list once: the boss holds its fire until its bullets are gone.
    bulletIndex = 0;
    isCanFire = false;
    if (!bulletList.empty()) bullType = bulletList[0];
}

void BossRobot::firingStep(float dt)
{
    if (isCanFire && hasTurret()) toFire(dt);
    else bossStatus = kBetween;
    if (!isMoving && moveAfterStep) slideToOtherHalf();
}

void BossRobot::recentreStep()
{
    if (isMoving) return;
    delayTimeo = toMoveTo(kCentreX);
    stepCount = 0;
    angleAcc = 0;
    bossStatus = kFiring;
    moveAfterStep = false;
}

float BossRobot::slideToOtherHalf()
{
    float x = getPositionX() > kCentreX ? kLeftEdge + kSlideSpreadX * randomFraction()
                                        : kRightEdge - kSlideSpreadX * randomFraction();
    return toMoveTo(x);
}
