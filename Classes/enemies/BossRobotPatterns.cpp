// BossRobot: the eighteen fire patterns. Each call runs one step; a pattern
// that waits for stillness does nothing while the boss slides.
#include <cmath>

#include "effects/Particles.h"
#include "enemies/BossRobot.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Maths.h"
#include "engine/base/Random.h"
#include "projectiles/Bull2.h"
#include "projectiles/Bull4.h"
#include "projectiles/Bull5.h"
#include "projectiles/Bull9.h"

using namespace engine;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

/// The unit vector of angle `a` in radians, 0 pointing up, clockwise.
Vec2 heading(float a) { return Vec2(maths::sin(a), maths::cos(a)); }

// Muzzle points come back as (0, 0) from a turret that cannot fire.
constexpr float kMinMuzzle = 1;
// L and R: the bottom centre shifted sideways.
constexpr float kSideOffset = 70;
// Aim lines are given by a point this far along them.
constexpr float kAimReach = 100;

// 0, 1: aimed volleys 0.1 s apart, after a step that starts the turrets aiming.
constexpr int kAimedKind = 4;
constexpr float kAimedSpeed = 7, kAimPause = 0.1f, kVolleyPause = 0.1f;
// A volley count, compared with stepCount. The step that only starts the aiming is not counted, so
// pattern 0 fires 2 volleys and pattern 1 fires 10.
constexpr int kShortVolleys = 2, kLongVolleys = 10;

// 2: a ring of twelve spinning shots falling from one turret; each one shows
// itself a little later, so the ring builds up point by point.
struct RingPoint {
    // Measured from the muzzle. Together the offsets outline a diamond 60 points wide and 120
    // high, with its lowest point on the muzzle.
    Vec2 offset;
    // Seconds, in step with the height of the point: offset.y / 400, so y = 60 gives 0.15 and the
    // top at y = 120 gives 0.3. A point added or moved needs its delay worked out the same way, or
    // the outline no longer builds up evenly from bottom to top.
    float delay;
};
const RingPoint kRing[] = {
    {{0, 0}, 0},        {{0, 120}, 0.3f},   {{-10, 20}, 0.05f}, {{-10, 100}, 0.25f},
    {{10, 20}, 0.05f},  {{10, 100}, 0.25f}, {{-20, 40}, 0.1f},  {{-20, 80}, 0.2f},
    {{20, 40}, 0.1f},   {{20, 80}, 0.2f},   {{-30, 60}, 0.15f}, {{30, 60}, 0.15f},
};
constexpr int kRingKind = 6;
constexpr float kRingSpeed = 5;

// 3: triples aimed at the hero and beside it.
constexpr int kTripleKind = 6;
constexpr float kTripleSpeed = 5;
const Vec2 kTriple[] = {{0, 0}, {-10, 10}, {10, 10}};

// 4: twenty shots gather in a small ring below the boss, turn outwards and burst.
constexpr int kBurstKind = 9, kBurstCount = 20;
// In radians, a twentieth of a turn: 20 * 0.314 = 6.28. It has to change together with
// kBurstCount, or the circle gets a gap or an overlap.
constexpr float kBurstStep = 0.314f;
constexpr float kGatherRadius = 25, kGatherDrop = 100, kGatherBelow = 100, kGatherSpread = 200;
constexpr float kBurstSpeed = 300, kTurnSeconds = 0.1f;
constexpr float kLowCentre = 400, kHighReach = 850, kLowReach = 50;

// 5: four streams, two from each side, splaying out and crossing in.
constexpr int kStreamKind = 5, kStreamSteps = 61;
constexpr float kStreamSpeed = 5, kStreamPause = 0.2f;
const Vec2 kStreamSplay(20, -100);

// 6: a heart and a circle, each a little longer than the last.
constexpr int kCircleKind = 6, kSmallCircleKind = 7, kPathSteps = 45;
constexpr float kPathPause = 0.1f;

// 7: the spark field.
constexpr int kFieldSteps = 50;
constexpr float kFieldPause = 0.1f;

// 8: rings of twenty from the emitter.
constexpr int kRingShotKind = 4, kEmitterRingSteps = 6, kEmitterRingCount = 20;
// The ring step is in radians and tied to kEmitterRingCount: 20 * 0.314 = 6.28, one full turn.
constexpr float kEmitterRingSpeed = 5, kEmitterRingPause = 0.2f, kEmitterRingStep = 0.314f;

// 9: chain lightning.
constexpr float kChainPause = 0.05f;

// 10: an eight-pointed star turning one way, then the other.
constexpr int kStarKind = 4, kStarSteps = 61, kStarPoints = 8;
constexpr float kStarSpeed = 3, kStarPause = 0.4f, kStarTurn = 0.1f, kFullTurn = 6.28f;

// 11: a sweep from right to left, one big shot at a time.
constexpr int kSweepKind = 10, kSweepSteps = 21;
constexpr float kSweepSpeed = 5, kSweepPause = 0.2f, kSweepTurn = 0.15f, kSweepStart = 1.5707963f;

// 12: rings of ten fast shots.
constexpr int kFastRingKind = 10, kFastRingSteps = 11, kFastRingCount = 10;
// Tied to kFastRingCount in the same way: 10 * 0.628 = 6.28 radians.
constexpr float kFastRingSpeed = 7, kFastRingPause = 0.5f, kFastRingStep = 0.628f;

// 13, 14: fans at the hero; the middle shots fly farthest.
constexpr int kFanKind = 5;
constexpr float kFanSeconds = 3, kFanReach = 1000, kFanArrow = 3;
constexpr int kWideFan = 5, kNarrowFan = 7;
constexpr float kWideSpread = 1.0471976f, kNarrowSpread = 0.5235988f;

// 15, 16: curtains closing in and opening out.
constexpr int kCurtainKind = 4, kCurtainSteps = 31, kCurtainTurnStep = 14;
constexpr float kCurtainPause = 0.2f, kCurtainSpeed = 300, kCurtainStep = 5;
constexpr float kCurtainOffset = 100, kInnerCurtainOffset = 120, kInnerCurtainRise = 20;
constexpr float kCurtainToY = -50, kInnerCurtainToY = -30;

// 17: rain from both sides with streams splaying outwards.
constexpr int kRainKind = 5, kRainSteps = 61;
constexpr float kRainPause = 0.2f, kRainSpeed = 180, kRainRise = 50, kRainToY = -50;
constexpr float kSideStreamSpeed = 3;
const Vec2 kSideStreamSplay(50, -86);

} // namespace

// --- helpers -----------------------------------------------------------------------

bool BossRobot::muzzle(int part, bool burst, Vec2& at)
{
    // `at` is written even when the answer is false, so a caller may use it only after a true
    // result. Both coordinates must be above kMinMuzzle, which rules out the (0, 0) of a turret
    // that cannot fire.
    at = toShooting(part, burst);
    return at.x > kMinMuzzle && at.y > kMinMuzzle;
}

// The create calls in the patterns are passed straight in here, so this one null check covers
// them. Bullets go to the battle through this method; the two kinds of lightning do not, and set
// the same three marks themselves.
void BossRobot::handOver(BullBase* bullet)
{
    if (!bullet) return; // the frame cache has named the missing frame
    bullet->setTag(robotID);
    bullet->setDeamage(enemyDemage);
    bullet->setNewTag(newTag);
    if (mpartent) mpartent->bulletAdd(bullet, 0, 1);
}

// The bullet keeps its x and takes itself off the stage when the move ends, so `toY` should lie
// below the screen if it is not to vanish in view. The speed follows from the height and
// `seconds`; callers work out `seconds` from the speed they want.
void BossRobot::dropBullet(int kind, const Vec2& from, float toY, float seconds)
{
    BullBase* b = BullBase::create(kind, mpartent);
    if (!b) return;
    b->setPosition(from);
    b->runAction(Sequence::create({MoveTo::create(seconds, Vec2(from.x, toY)), RemoveSelf::create()}));
    handOver(b);
}

// The caller must have raised stepCount for the current step already. With steps = 6, steps 1 to 5
// set the pause and step 6 ends the pattern, so exactly six steps fire. The end goes through
// changeStatus, which clears stepCount, angleAcc and the wait, so nothing may rely on them after
// this call.
void BossRobot::countStep(int steps, float pause, bool hidesEmitter)
{
    if (stepCount < steps) {
        delayTimeo = pause;
        return;
    }
    if (hidesEmitter) endEmitterPattern();
    else changeStatus();
}

// Patterns 8, 10 and 12 share this one emitter. It is created by the first of them to run and
// afterwards only hidden and shown again, so each step has to move it to the ship's present place.
void BossRobot::emitterAtBottom(bool restart)
{
    if (!emitter) {
        emitter = ParticleManger::shareManger()->getParticle("particle/p11.plist");
        if (!emitter) return; // the particle cache has said why
        // The boss holds its own count for as long as it lives, because later patterns reuse the
        // pointer; the destructor gives it back.
        emitter->retain();
        emitter->setPosition(bottomCentre());
        addEffect(emitter, 1);
        return;
    }
    emitter->setPosition(bottomCentre());
    // Still visible means a pattern is in the middle of its steps. Returning here keeps the system
    // from being restarted on every step; only the first step after a hide gets further.
    if (emitter->isVisible()) return;
    emitter->setVisible(true);
    if (restart) emitter->resetSystem();
}

void BossRobot::endEmitterPattern()
{
    changeStatus();
    if (emitter) emitter->setVisible(false);
}

// --- the patterns ------------------------------------------------------------------

void BossRobot::toFire(float dt)
{
    // Several methods serve two codes and tell them apart by the argument: codes 0 and 1 differ in
    // the number of volleys, 13 and 14 in the fan, 15 and 16 in the second pair of curtains.
    switch (bullType) {
    case 0: fireBullet0(0); break;
    case 1: fireBullet0(2); break;
    case 2: fireBullet14(); break;
    case 3: fireBullet13(); break;
    case 4: fireBullet4(0); break;
    case 5: fireBullet27(); break;
    case 6: fireBullet12(); break;
    case 7: fireBullet5(dt); break;
    case 8: fireBullet2(); break;
    case 9: fireBullet6(0, dt); break;
    case 10: fireBullet3(2); break;
    case 11: fireBullet26(); break;
    case 12: fireBullet1(); break;
    case 13: fireBullet23(0); break;
    case 14: fireBullet23(1); break;
    case 15: fireBullet24(0); break;
    case 16: fireBullet24(1); break;
    case 17: fireBullet25(); break;
    default:
        // Nothing to fire: the boss goes on to its next pattern instead of standing idle.
        log("BossRobot: no fire pattern %d", bullType);
        // Without this the status would stay at firing and the same unknown code would be tried
        // again on every schedule step.
        changeStatus();
        break;
    }
    // firingStep reads the flag right after this call and starts a slide if the boss is standing,
    // so patterns 0 and 1 fire on the move. Patterns that do not set the flag run with the value
    // the one before them left.
    if (bullType == 0 || bullType == 1) moveAfterStep = true;
}

void BossRobot::fireBullet0(int type)
{
    // The turret stream clears isNeedAim once the boss is between patterns. The first call
    // therefore only switches aiming on and waits 0.1 s, without counting a step, and the volleys
    // follow from the next call.
    if (!isNeedAim) {
        isNeedAim = true; // the turrets start tracking the hero
        delayTimeo = kAimPause;
        return;
    }
    static const std::vector<int> none, middle{kPartMiddle}, pair{kPartLeft, kPartRight},
        all{kPartLeft, kPartMiddle, kPartRight};
    const std::vector<int>& parts = sizeType == 1 ? middle : sizeType == 2 ? pair : sizeType == 3 ? all : none;
    // Every turret shoots along the line from the boss to the hero.
    const Vec2 line = targetPosition - getPosition();
    // Adding the same line to each muzzle makes the shots parallel instead of meeting at the hero.
    // With the boss at (240, 600) and the hero at (200, 100) the line is (-40, -500), so a muzzle
    // at (200, 580) aims at (160, 80).
    for (int part : parts) {
        Vec2 m;
        if (muzzle(part, false, m)) handOver(Bull2::create(kAimedKind, m, m + line, kAimedSpeed, mpartent, 0, false));
    }
    ++stepCount;
    countStep(type == 0 ? kShortVolleys : kLongVolleys, kVolleyPause);
}

void BossRobot::fireBullet14()
{
    int pick = static_cast<int>(randomFraction() * static_cast<float>(sizeType));
    // Keeps the index in range if the fraction comes out as 1: size 3 would give 3, which becomes
    // 2. For size 3 a fraction of 0.5 gives 1, the left turret; size 1 always gives the middle
    // one.
    if (pick >= sizeType) pick = sizeType - 1;
    // robotPIndex has three entries, so a size class of 0 (pick -1) or above 3 falls back to the
    // middle turret.
    if (pick < 0 || pick > 2) pick = 0;
    Vec2 m;
    if (muzzle(robotPIndex[pick], true, m)) {
        // All twelve get the same speed and a target straight below their own start, so the
        // outline keeps its shape on the way down.
        for (const RingPoint& p : kRing) {
            const Vec2 from = m + p.offset;
            handOver(Bull2::create(kRingKind, from, from - Vec2(0, kAimReach), kRingSpeed, mpartent, p.delay, true));
        }
    }
    // The pattern is a single step and ends even if the chosen turret could not fire.
    changeStatus();
}

void BossRobot::fireBullet13()
{
    moveAfterStep = true;
    if (!isNeedAim) {
        isNeedAim = true;
        delayTimeo = kAimPause;
        return;
    }
    for (int part : {robotPIndex[0], robotPIndex[2]}) {
        Vec2 m;
        if (!muzzle(part, false, m)) continue;
        // The offset is added to both the start and the target, so the three shots of a triple fly
        // side by side. The triples of the two turrets do meet, since each is aimed from its own
        // muzzle at the hero.
        for (const Vec2& off : kTriple)
            handOver(Bull2::create(kTripleKind, m + off, targetPosition + off, kTripleSpeed, mpartent, 0, false));
    }
    changeStatus();
}

void BossRobot::fireBullet4(int)
{
    moveAfterStep = true;
    // Each turret's call draws its own random height, so the two groups usually burst at different
    // places.
    for (int part : {robotPIndex[0], robotPIndex[2]}) {
        Vec2 m;
        if (muzzle(part, false, m)) gatherAndBurst(m);
    }
    changeStatus();
}

void BossRobot::gatherAndBurst(const Vec2& m)
{
    // The centre lies straight below the boss, 100 to 300 points under its position less its
    // height.
    const Vec2 c(getPositionX(),
                 getPositionY() - getContentSize().height - kGatherSpread * randomFraction() - kGatherBelow);
    // The burst always reaches past the farther of the two limits, 850 above and -50 below. A
    // centre at y = 300 gives 550, one at y = 450 gives 500; the reach is never less than 450.
    const float reach = c.y < kLowCentre ? kHighReach - c.y : c.y + kLowReach;
    // Timed by the boss's distance to the centre, not by each shot's, so all twenty arrive
    // together and the circle stays whole. A centre 300 points down takes one second.
    const float gatherSeconds = getPosition().distance(c) / kBurstSpeed;
    const float burstSeconds = reach / kBurstSpeed;
    const Vec2 from(m.x, m.y - kGatherDrop);
    for (int i = 0; i < kBurstCount; ++i) {
        float a = static_cast<float>(i) * kBurstStep;
        BullBase* b = BullBase::create(kBurstKind, mpartent);
        if (!b) return;
        b->setPosition(from + heading(a) * kGatherRadius);
        b->runAction(Sequence::create({EaseBackOut::create(MoveTo::create(gatherSeconds, c + heading(a) * kGatherRadius)),
                                       RotateTo::create(kTurnSeconds, a * kDegreesPerRadian),
                                       MoveTo::create(burstSeconds, c + heading(a) * reach), RemoveSelf::create()}));
        handOver(b);
    }
}

void BossRobot::fireBullet27()
{
    // A step that falls into a slide changes neither stepCount nor delayTimeo: no step of the
    // pattern is lost, and it is tried again after the same wait.
    if (isMoving) return;
    ++stepCount;
    const Vec2 l = bottomCentre() - Vec2(kSideOffset, 0), r = bottomCentre() + Vec2(kSideOffset, 0);
    // The splay (20, -100) is mirrored for the left side. The two inward lines start 140 points
    // apart and close 40 for every 100 they fall, so they cross 350 points below the hull.
    const Vec2 out = kStreamSplay, in(-kStreamSplay.x, kStreamSplay.y);
    handOver(Bull3::create(kStreamKind, l, l + Vec2(-out.x, out.y), kStreamSpeed, mpartent));
    handOver(Bull3::create(kStreamKind, r, r + out, kStreamSpeed, mpartent));
    handOver(Bull3::create(kStreamKind, r, r + in, kStreamSpeed, mpartent));
    handOver(Bull3::create(kStreamKind, l, l + Vec2(-in.x, in.y), kStreamSpeed, mpartent));
    countStep(kStreamSteps, kStreamPause);
}

void BossRobot::fireBullet12()
{
    if (isMoving) return;
    ++stepCount;
    const float q = static_cast<float>(stepCount);
    handOver(Bull9::create(kCircleKind, getPosition(), q, mpartent));
    handOver(Bull9::create(kSmallCircleKind, getPosition(), q, mpartent));
    // Has to be cleared before returning to firingStep, which would otherwise start a slide at
    // once and leave the following steps waiting for it.
    moveAfterStep = false;
    countStep(kPathSteps, kPathPause);
}

void BossRobot::fireBullet5(float dt)
{
    moveAfterStep = true;
    ++stepCount;
    // The field is created once and kept for later runs of the pattern, hidden in between. The
    // boss retains it and releases it in the destructor.
    if (!lightning) {
        lightning = Bull4::create(mpartent);
        if (!lightning) return;
        lightning->retain();
        lightning->setYoff(halfHeight);
        if (mpartent) mpartent->upLayerAdd(lightning, 0);
    }
    lightning->setStartPoint(getPosition());
    lightning->setTargetPoint(targetPosition);
    lightning->setTag(robotID);
    lightning->setDeamage(enemyDemage);
    lightning->setNewTag(newTag);
    lightning->update(dt);
    // The check comes after the count, so the field shows for 50 steps, about 5 seconds, and step
    // 51 hides it and ends the pattern.
    if (stepCount > kFieldSteps) {
        changeStatus();
        lightning->setVisible(false);
        return;
    }
    lightning->setVisible(true);
    delayTimeo = kFieldPause;
}

void BossRobot::fireBullet2()
{
    ++stepCount;
    emitterAtBottom(false);
    const Vec2 p = bottomCentre();
    for (int i = 0; i < kEmitterRingCount; ++i) {
        const Vec2 toward = p + heading(static_cast<float>(i) * kEmitterRingStep) * kAimReach;
        handOver(Bull3::create(kRingShotKind, p, toward, kEmitterRingSpeed, mpartent));
    }
    // Six rings, 0.2 s apart; the last step also hides the emitter.
    countStep(kEmitterRingSteps, kEmitterRingPause, true);
}

void BossRobot::fireBullet6(int, float dt)
{
    ++stepCount;
    if (!chainLightning) {
        chainLightning = Bull5::create(mpartent);
        if (!chainLightning) return;
        chainLightning->retain();
        chainLightning->setLevelData(0);
        chainLightning->setTag(robotID);
        chainLightning->setDeamage(enemyDemage);
        chainLightning->setNewTag(newTag);
        if (mpartent) mpartent->upLayerAdd(chainLightning, 0);
    }
    delayTimeo = kChainPause;
    // An exact comparison works because toMoveTo ends by placing the boss on its end point. The
    // recentring slide goes to this same kCentreX and then sets the status back to firing, which
    // brings control here again.
    if (getPositionX() != kCentreX) {
        // Off centre: the boss recentres first. A slide still under way is
        // waited out here, so one that is about to end on the centre is not
        // answered with another.
        if (!isMoving) bossStatus = kRecentring;
        return;
    }
    chainLightning->setStartPoint(getPosition());
    chainLightning->update(dt);
    if (chainLightning->isRunning()) return;
    // Unlike the spark field, the chain is given up after each run. Clearing the pointer makes the
    // next run create a new one and set its marks again; it also keeps the destructor from
    // releasing it twice.
    chainLightning->release();
    chainLightning = nullptr;
    changeStatus();
}

void BossRobot::fireBullet3(int)
{
    ++stepCount;
    const int n = stepCount;
    // The star turns by 0.1 radians a step: up to 0.9 at step 9, back to -0.1 at step 19, up to
    // 0.9 at step 29, down to -0.2 at step 40, then on to 1.9 at step 61.
    bool turnsOn = (n >= 1 && n <= 9) || (n >= 20 && n <= 29) || n >= 41;
    angleAcc += turnsOn ? kStarTurn : -kStarTurn;
    emitterAtBottom(true);
    const Vec2 p = bottomCentre();
    for (int i = 0; i < kStarPoints; ++i) {
        float a = static_cast<float>(i) * kFullTurn / kStarPoints + angleAcc;
        handOver(Bull3::create(kStarKind, p, p + heading(a) * kAimReach, kStarSpeed, mpartent));
    }
    countStep(kStarSteps, kStarPause, true);
}

void BossRobot::fireBullet26()
{
    if (isMoving) return;
    ++stepCount;
    const Vec2 p = bottomCentre();
    // Angles grow clockwise from straight up, so a quarter turn starts the sweep pointing right.
    // It passes straight down around step 11, and step 21 points almost left, at 1.57 + 20 * 0.15
    // = 4.57 radians.
    handOver(Bull3::create(kSweepKind, p, p + heading(angleAcc + kSweepStart) * kAimReach, kSweepSpeed, mpartent));
    angleAcc += kSweepTurn;
    moveAfterStep = false;
    countStep(kSweepSteps, kSweepPause);
}

void BossRobot::fireBullet1()
{
    ++stepCount;
    emitterAtBottom(true);
    const Vec2 p = bottomCentre();
    for (int i = 0; i < kFastRingCount; ++i) {
        const Vec2 toward = p + heading(static_cast<float>(i) * kFastRingStep) * kAimReach;
        handOver(Bull2::create(kFastRingKind, p, toward, kFastRingSpeed, mpartent, 0, false));
    }
    countStep(kFastRingSteps, kFastRingPause, true);
}

void BossRobot::fireBullet23(int type)
{
    if (isMoving) return;
    if (type == 0) fan(kWideFan, kWideSpread);
    else fan(kNarrowFan, kNarrowSpread);
    moveAfterStep = false;
    changeStatus();
}

void BossRobot::fan(int count, float spread)
{
    const Vec2 p = bottomCentre();
    const float h = getRoteAngle(p, targetPosition);
    // getRoteAngle gives degrees, hence the conversion. Half a turn is taken off for the flight
    // direction and added back for the sprite's rotation below.
    const float base = spread / 2 + h * kRadiansPerDegree - kPi;
    float longer = 0;
    for (int i = 0; i < count; ++i) {
        float a = base - spread / static_cast<float>(count) * static_cast<float>(i);
        BullBase* b = BullBase::create(kFanKind, mpartent);
        if (!b) return;
        b->setRotation((a + kPi) * kDegreesPerRadian);
        b->setPosition(p);
        b->runAction(Sequence::create(
            {MoveTo::create(kFanSeconds, p + heading(a) * (kFanReach + longer)), RemoveSelf::create()}));
        handOver(b);
        // The change applies to the next shot. Five shots get 0, 3, 6, 3, 0 extra points and seven
        // get 0, 3, 6, 9, 6, 3, 0. All fly for the same three seconds, so the farther ones are
        // also slightly faster, and the fan takes the shape of an arrowhead.
        longer += i < count / 2 ? kFanArrow : -kFanArrow;
    }
}

void BossRobot::fireBullet24(int type)
{
    if (isMoving) return;
    ++stepCount;
    const Vec2 p = bottomCentre();
    const float seconds = p.y / kCurtainSpeed;
    dropBullet(kCurtainKind, Vec2(p.x - kCurtainOffset + angleAcc, p.y), kCurtainToY, seconds);
    dropBullet(kCurtainKind, Vec2(p.x + kCurtainOffset - angleAcc, p.y), kCurtainToY, seconds);
    // Here angleAcc is a distance in points, not an angle. The pair above starts 100 points either
    // side of the centre, closes to 30 at step 15 and is out at 110 by step 31.
    angleAcc += stepCount <= kCurtainTurnStep ? kCurtainStep : -kCurtainStep;
    if (type == 1) {
        // The second pair uses angleAcc after its change, so it starts 115 points out at step 1.
        // It begins and ends 20 points higher than the first pair, so both cover the same distance
        // in the same time and fall at one speed.
        const float y = p.y + kInnerCurtainRise;
        dropBullet(kCurtainKind, Vec2(p.x - kInnerCurtainOffset + angleAcc, y), kInnerCurtainToY, seconds);
        dropBullet(kCurtainKind, Vec2(p.x + kInnerCurtainOffset - angleAcc, y), kInnerCurtainToY, seconds);
    }
    moveAfterStep = false;
    countStep(kCurtainSteps, kCurtainPause);
}

void BossRobot::fireBullet25()
{
    if (isMoving) return;
    ++stepCount;
    const Vec2 p = bottomCentre();
    const Vec2 l = p - Vec2(kSideOffset, 0), r = p + Vec2(kSideOffset, 0);
    // The extra 50 is the stretch below the screen down to kRainToY, so the rain falls at exactly
    // 180 points a second: from y = 580 it takes 3.5 s.
    const float seconds = (p.y + kRainRise) / kRainSpeed;
    dropBullet(kRainKind, l, kRainToY, seconds);
    dropBullet(kRainKind, r, kRainToY, seconds);
    handOver(Bull3::create(kRainKind, l, l + Vec2(-kSideStreamSplay.x, kSideStreamSplay.y), kSideStreamSpeed, mpartent));
    handOver(Bull3::create(kRainKind, r, r + kSideStreamSplay, kSideStreamSpeed, mpartent));
    moveAfterStep = false;
    countStep(kRainSteps, kRainPause);
}
