/*
 * Drives the hero's attacks from its action state. Each frame heroUpdate picks plain fire, the
 * slay or the super attack by that state; startSlay and buySuperAttack set it, and the attack's
 * own clock running out sets it back to normal. Both attacks end up sharing one bomb slot. The
 * generators must be armed before a slay, because startSlay and endSlay use them without a null
 * check. The aura sprites are plain pointers to children of the hero, so they are forgotten when
 * the hero is replaced.
 */
#include "battle/Weapons.h"

#include <cmath>

#include "battle/GameLayer.h"
#include "player/Plane.h"
#include "battle/FrameAnimations.h"
#include "effects/SoundManger.h"
#include "enemies/Robot.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet1.h"
#include "player/PlayerBullet3.h"
#include "player/PlayerBullet4.h"
#include "player/PlayerBullet5.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull7.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

constexpr float kSlaySeconds = 4.0f;
constexpr float kSuperAttackSeconds = 6.0f;
constexpr float kSweepInterval = 0.1f;
constexpr float kSweepDamage = 10;
constexpr int kSpeedLines = 40;
constexpr int kFullSpeed = 300;
constexpr float kSlayBombRise = 50;
// Where a super-attack target must be to count.
constexpr float kFieldMinX = 50, kFieldMaxX = 430, kFieldMinY = 50, kSweepMaxY = 700;

} // namespace

// Pointers are cleared as their references are given up, so the getters return null afterwards and
// arm or initLasers would build anew.
void Weapons::release()
{
    safeRelease(bombBullet);
    bombBullet = nullptr;
    safeRelease(lockTarget);
    lockTarget = nullptr;
    for (Laser*& laser : lasers) {
        safeRelease(laser);
        laser = nullptr;
    }
    safeRelease(playerBullet);
    safeRelease(playerBullet1);
    safeRelease(playerBullet3);
    safeRelease(playerBullet4);
    safeRelease(playerBullet5);
    playerBullet = nullptr;
    playerBullet1 = nullptr;
    playerBullet3 = nullptr;
    playerBullet4 = nullptr;
    playerBullet5 = nullptr;
}

void Weapons::arm()
{
    // Generators are made just where missing, so arm can run again; the delegates and the layer
    // below are set on each call. The player layer must exist before the first call, as
    // playerBullet3 is created with it.
    if (!playerBullet) {
        playerBullet = PlayerBullet::create();
        playerBullet->setType(0);
    }
    if (!playerBullet5) playerBullet5 = PlayerBullet5::create();
    if (!playerBullet1) playerBullet1 = PlayerBullet1::create();
    if (!playerBullet3) playerBullet3 = PlayerBullet3::create(field.playerLayer);
    if (!playerBullet4) {
        playerBullet4 = PlayerBullet4::create();
        playerBullet4->setType(1);
    }
    playerBullet->setDelegate(&battle);
    playerBullet1->setDelegate(&battle);
    playerBullet3->setDelegate(&battle);
    playerBullet4->setDelegate(&battle);
    playerBullet5->setLayer(field.bulletLayer);
}

void Weapons::forgetAura()
{
    bsFrontSprite = nullptr; // they went with the old hero
    bsBackSprite = nullptr;
}

void Weapons::advance(float dt)
{
    // The clock only grows here; whoever deals the beam's damage restarts it through
    // setLockHitTimer.
    lockHitTimer += dt;
}

void Weapons::dropLandedBomb()
{
    // The counted reference keeps the bomb valid after it leaves its parent, which is what makes
    // this isRunning check possible.
    if (bombBullet && !bombBullet->isRunning()) {
        bombBullet->release();
        bombBullet = nullptr;
    }
}

void Weapons::initLasers()
{
    for (Laser*& laser : lasers) {
        if (!laser) {
            laser = Laser::create();
            laser->retain(); // kept even when a lost battle clears the player layer
            field.playerLayer->addChild(laser, -100);
        }
        // Outside the creation branch, so beams kept from an earlier call are hidden again too.
        laser->setVisible(false);
    }
}

// --- the slay attack ----------------------------------------------------------------

void Weapons::startSlay()
{
    if (!field.hero) return;
    // Only from plain flight: a slay taking over the super attack would leave
    // the plane held in the middle for good, the attack never ending.
    if (field.hero->getActionState() != kActionNormal || field.hero->isInvulnerable() || playerBullet->getType() == 2 ||
        !field.hero->isAlive())
        return;
    // Asked after the state checks, so a press they refuse does not use up a charge.
    if (!field.hud || !field.hud->energyConsumption()) return;
    Bull7* bomb = Bull7::create(&battle, field.hero->getPosition() + Vec2(0, kSlayBombRise));
    // The new bomb takes the slot over from an earlier one that may still be held.
    assignRetained(bombBullet, static_cast<Node*>(bomb));
    if (bomb) field.playerLayer->addChild(bomb, 1000);
    field.hero->setActionState(kActionSlay);
    field.hero->toDeform();
    if (Plane* plane = battle.getPlane()) plane->startSlay(battle);
    slayTime = 0;
}

// --- super attack -------------------------------------------------------------------

void Weapons::buySuperAttack()
{
    UserInfo* user = UserInfo::shareUserInfo();
    // With too few coins nothing is spent and the hero's state stays as it is.
    if (user->money < GameLayer::kSuperAttackPrice) {
        if (field.hud) field.hud->showBuybsSure();
        return;
    }
    user->money -= GameLayer::kSuperAttackPrice;
    user->saveUserInfo();
    if (field.hud) {
        field.hud->updateMenoy(user->money);
        field.hud->unShowBuybsSure();
    }
    if (!field.hero) return;
    field.hero->setActionState(kActionBs);
    field.hero->setInvulnerable(true);
    field.hero->setIsMiddle(true);
    // The attack does not wait for this one-second move: its clock starts at once, so sweeps
    // already land while the hero is on its way.
    field.hero->runAction(EaseBackIn::create(MoveTo::create(1, Vec2(240, 500))));
    showAura();
    if (!bsSpritesMade) {
        // Room for 50 covers the 40 lines that superAttackStep lets stand at once.
        bsSprites.reserve(50);
        bsSpritesMade = true;
    }
    if (field.tileMap) field.tileMap->updateSpeed(900); // the background races
    bsTime = 0;
}

void Weapons::showAura()
{
    struct Aura {
        // A reference to the member pointer, so creating the sprite in the loop stores it in the
        // Weapons object itself.
        Sprite*& sprite;
        const char* first;
        const char* pattern;
        int z;
    };
    Aura auras[2] = {{bsFrontSprite, "bs_1_1.png", "bs_1_%d.png", 100}, {bsBackSprite, "bs_1.png", "bs_%d.png", -100}};
    for (Aura& a : auras) {
        // endSuperAttack merely hides the aura, so a later attack with the same hero shows it
        // again instead of adding a second one.
        if (a.sprite) {
            a.sprite->setVisible(true);
            continue;
        }
        a.sprite = Sprite::createWithSpriteFrameName(a.first);
        if (!a.sprite) continue;
        a.sprite->runAction(RepeatForever::create(Animate::create(numberedAnimation(a.pattern, countUp(1, 7), 0.1f))));
        // Anchored at the top centre, the sprite hangs down from the point set below.
        a.sprite->setAnchorPoint(Vec2(0.5f, 1.0f));
        a.sprite->setPosition(40, 170);
        field.hero->addChild(a.sprite, a.z);
    }
}

void Weapons::setLockTarget(EnemySpriteBase* target)
{
    assignRetained(lockTarget, target);
}

EnemySpriteBase* Weapons::firstTarget() const
{
    // The first slot in list order that holds a target wins, not the nearest one.
    for (ActObj* slot : field.targets)
        if (slot->getTarget()) return slot->getTarget();
    return nullptr;
}

void Weapons::heroUpdate(float dt)
{
    // The slay and super attack clocks advance below this check, so they stand still while there
    // is no living hero.
    if (!field.hero || !field.hero->isAlive()) return;
    switch (field.hero->getActionState()) {
    case kActionNormal:
        if (Plane* plane = battle.getPlane()) plane->fire(battle, dt);
        break;
    case kActionSlay:
        slayFire(dt);
        break;
    case kActionBs:
        superAttackStep(dt);
        break;
    default:
        break;
    }
}

void Weapons::slayFire(float dt)
{
    // The plane fires before the clock is checked, so the frame that ends the slay still shoots.
    if (Plane* plane = battle.getPlane()) plane->slayFire(battle, dt);
    slayTime += dt;
    if (slayTime > kSlaySeconds) endSlay();
}

// The hero keeps its changed shape until the next slay changes it back.
void Weapons::endSlay()
{
    slayTime = 0;
    field.hero->setActionState(kActionNormal);
    // The generators are reset before the plane's own endSlay, so whatever the plane sets there
    // stays.
    playerBullet3->setType(0);
    playerBullet->setInTime(0.05f);
    if (Plane* plane = battle.getPlane()) plane->endSlay(battle);
}

// --- the super attack -----------------------------------------------------------

void Weapons::superAttackStep(float dt)
{
    bsTime += dt;
    if (bsTime > kSuperAttackSeconds) {
        endSuperAttack();
        // Leaving here keeps a new speed line from being added just after endSuperAttack has
        // cleared the list.
        return;
    }
    bsStepTime += dt;
    if (bsStepTime >= kSweepInterval) {
        // The excess is dropped, not carried over: with frames of 0.04 s a sweep comes every third
        // frame, 0.12 s apart.
        bsStepTime = 0;
        superAttackSweep();
    }
    for (std::size_t i = 0; i < bsSprites.size();) {
        // A line that has removed itself is no longer running. The last entry fills the freed
        // place, so the index stays put to check that one as well.
        if (!bsSprites[i]->isRunning()) bsSprites.swapRemove(i);
        else ++i;
    }
    // At most one line is added a frame, so the field fills up gradually over some 40 frames.
    if (bsSprites.size() < static_cast<std::size_t>(kSpeedLines)) addSpeedLine();
}

// Ends the attack with a screen bomb where the hero is.
void Weapons::endSuperAttack()
{
    field.hero->setActionState(kActionNormal);
    if (bsFrontSprite) bsFrontSprite->setVisible(false);
    if (bsBackSprite) bsBackSprite->setVisible(false);
    // While the map is changing scene its speed is left alone.
    if (field.tileMap && !field.tileMap->isChangeSceneIng()) field.tileMap->updateSpeed(kFullSpeed);
    field.hero->setIsMiddle(false);
    for (Node* line : bsSprites)
        if (line->isRunning()) line->removeFromParent();
    bsSprites.clear();
    field.hero->setInvulnerable(false);
    Bull7* bomb = Bull7::create(&battle, field.hero->getPosition());
    assignRetained(bombBullet, static_cast<Node*>(bomb));
    if (bomb) field.playerLayer->addChild(bomb, 1000);
}

// Hits each living Robot inside the field bounds once. Enemies off the stage are dropped from the
// list along the way; other kinds, and ships outside the bounds, stay in it unharmed. The bounds
// are exclusive, so a ship at x = 50 is not hit.
void Weapons::superAttackSweep()
{
    for (std::size_t i = 0; i < field.enemies.size();) {
        if (!field.enemies[i]->isRunning()) {
            field.enemies.swapRemove(i);
            continue;
        }
        auto* e = dynamic_cast<Robot*>(field.enemies[i]);
        const Vec2& p = field.enemies[i]->getPosition();
        if (e && e->isAlive() && p.x > kFieldMinX && p.x < kFieldMaxX && p.y > kFieldMinY && p.y < kSweepMaxY) {
            // About half of the sparks pass their 0.05 s limit.
            battle.setSparkTime(0.05f + 0.02f * randomMinus1To1());
            // The spark and the combo count appear up to 20 points off the ship's position on each
            // axis, so repeated hits do not stack on one spot.
            Vec2 at = p + Vec2(20 * randomMinus1To1(), 20 * randomMinus1To1());
            battle.addHitEffect(at, hit::kSpark);
            e->beDamage(kSweepDamage, -1);
            if (field.hud) field.hud->updateBatterNum(at, 0);
            if (!e->isAlive()) {
                // The score needs the ship, so it comes first; the list entry goes last, as
                // dropping it may free the ship.
                battle.addKillScore(e);
                e->removeFromParent();
                field.enemies.swapRemove(i);
                continue;
            }
        }
        ++i;
    }
}

// Sends one streak from above the screen to below it, at a random size, column and speed.
void Weapons::addSpeedLine()
{
    Sprite* line = Sprite::createWithSpriteFrameName("line.png");
    if (!line) return;
    line->setScale(0.5f + 0.5f * randomFraction());
    float x = 10 + 460 * randomFraction();
    float y = 800 + 800 * randomFraction();
    line->setPosition(x, y);
    float endY = -150 - 100 * randomFraction();
    // Between 100 and 900 points a second, so the division below never meets zero. From y = 1200
    // to -200 at 500, the fall takes 2.8 s.
    float speed = 500 + 400 * randomMinus1To1();
    // EaseBackIn draws the line slightly upwards before it falls. RemoveSelf at the end is what
    // lets superAttackStep notice that the line is done and make room for another.
    line->runAction(Sequence::create({EaseBackIn::create(MoveTo::create((y - endY) / speed, Vec2(x, endY))),
                                      FadeOut::create(0.1f), RemoveSelf::create()}));
    field.bulletLayer->addChild(line);
    bsSprites.pushBack(line);
}
