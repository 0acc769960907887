// The hero step of the battle layer: the plane's fire schedule (player/Plane),
// the slay attack's timing and end, and the super attack bought with coins.
#include <cmath>

#include "battle/GameLayer.h"
#include "player/Plane.h"
#include "effects/SoundManger.h"
#include "enemies/Robot.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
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
// At most ten sweeps a second, so an enemy that stays in the field takes up to about 100 damage a
// second from kSweepDamage.
constexpr float kSweepInterval = 0.1f;
constexpr float kSweepDamage = 10;
constexpr int kSpeedLines = 40;
constexpr int kFullSpeed = 300;
// Where a super-attack target must be to count.
constexpr float kFieldMinX = 50, kFieldMaxX = 430, kFieldMinY = 50, kSweepMaxY = 700;

} // namespace

// The held target is counted, so the pointer stays valid even after the enemy has left the stage.
void GameLayer::setLockTarget(EnemySpriteBase* target)
{
    assignRetained(lockTarget, target);
}

// Slots are searched in list order and empty ones skipped, so the result is the earliest claimed
// slot, not the nearest enemy.
EnemySpriteBase* GameLayer::firstTarget() const
{
    for (ActObj* slot : field.targets)
        if (slot->getTarget()) return slot->getTarget();
    return nullptr;
}

// The action state picks exactly one kind of fire per frame, so the plane's normal schedule stands
// still during a slay or a super attack.
void GameLayer::heroUpdate(float dt)
{
    if (!field.hero || !field.hero->isAlive()) return;
    switch (field.hero->getActionState()) {
    case kActionNormal:
        if (plane) plane->fire(*this, dt);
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

void GameLayer::slayFire(float dt)
{
    // The plane fires before the time is checked, so the frame that passes 4 s still shoots and
    // then ends the slay.
    if (plane) plane->slayFire(*this, dt);
    slayTime += dt;
    if (slayTime > kSlaySeconds) endSlay();
}

// The hero keeps its changed shape until the next slay changes it back.
void GameLayer::endSlay()
{
    slayTime = 0;
    // The state goes back to normal first, so the next hero step returns to the plane's own
    // schedule; the plane's endSlay runs last, after the shared weapons are reset.
    field.hero->setActionState(kActionNormal);
    playerBullet3->setType(0);
    playerBullet->setInTime(0.05f);
    if (plane) plane->endSlay(*this);
}

// --- the super attack -----------------------------------------------------------

void GameLayer::superAttackStep(float dt)
{
    bsTime += dt;
    if (bsTime > kSuperAttackSeconds) {
        endSuperAttack();
        // Returning here keeps a new speed line from being added just after endSuperAttack has
        // cleared them.
        return;
    }
    bsStepTime += dt;
    if (bsStepTime >= kSweepInterval) {
        // Set to zero instead of reduced by the interval, so a long frame of 0.25 s gives one
        // sweep and no catching up.
        bsStepTime = 0;
        superAttackSweep();
    }
    for (std::size_t i = 0; i < bsSprites.size();) {
        // Lines that finished their fall have removed themselves from the stage and are dropped
        // here. The index stays put after a removal because another line now fills that place.
        if (!bsSprites[i]->isRunning()) bsSprites.swapRemove(i);
        else ++i;
    }
    // One line per frame until 40 are falling, so the effect thickens gradually.
    if (bsSprites.size() < static_cast<std::size_t>(kSpeedLines)) addSpeedLine();
}

// Ends the attack with a screen bomb where the hero is.
void GameLayer::endSuperAttack()
{
    field.hero->setActionState(kActionNormal);
    if (bsFrontSprite) bsFrontSprite->setVisible(false);
    if (bsBackSprite) bsBackSprite->setVisible(false);
    // A map that is changing scene is left alone, as its speed belongs to that change.
    if (field.tileMap && !field.tileMap->isChangeSceneIng()) field.tileMap->updateSpeed(kFullSpeed);
    field.hero->setIsMiddle(false);
    // Lines still falling are taken off the stage before the list lets go of them.
    for (Node* line : bsSprites)
        if (line->isRunning()) line->removeFromParent();
    bsSprites.clear();
    field.hero->setInvulnerable(false);
    Bull7* bomb = Bull7::create(this, field.hero->getPosition());
    // The bomb is held in bombBullet as well as by the player layer, so it can still be reached
    // after it leaves the stage.
    assignRetained(bombBullet, static_cast<Node*>(bomb));
    if (bomb) field.playerLayer->addChild(bomb, 1000);
}

// Damages the living ships inside the field and also drops enemies that have left the stage.
// Removal puts another entry at the same index, so i advances only when the current enemy stays.
void GameLayer::superAttackSweep()
{
    for (std::size_t i = 0; i < field.enemies.size();) {
        if (!field.enemies[i]->isRunning()) {
            field.enemies.swapRemove(i);
            continue;
        }
        // Entries that are not a Robot take no damage but stay in the list.
        auto* e = dynamic_cast<Robot*>(field.enemies[i]);
        const Vec2& p = field.enemies[i]->getPosition();
        if (e && e->isAlive() && p.x > kFieldMinX && p.x < kFieldMaxX && p.y > kFieldMinY && p.y < kSweepMaxY) {
            // About half of the sparks pass their 0.05 s limit.
            effects.setSparkTime(0.05f + 0.02f * randomMinus1To1());
            Vec2 at = p + Vec2(20 * randomMinus1To1(), 20 * randomMinus1To1());
            addHitEffect(at, hit::kSpark);
            e->beDamage(kSweepDamage, -1);
            if (field.hud) field.hud->updateBatterNum(at, 0);
            if (!e->isAlive()) {
                // Score first, then the stage, then the list: the enemy is still needed for the
                // first two, and the list's hold on it goes last.
                addKillScore(e);
                e->removeFromParent();
                field.enemies.swapRemove(i);
                continue;
            }
        }
        ++i;
    }
}

void GameLayer::addSpeedLine()
{
    Sprite* line = Sprite::createWithSpriteFrameName("line.png");
    if (!line) return;
    line->setScale(0.5f + 0.5f * randomFraction());
    // Lines start 0 to 800 above y 800, so they enter the screen at different times.
    float x = 10 + 460 * randomFraction();
    float y = 800 + 800 * randomFraction();
    line->setPosition(x, y);
    float endY = -150 - 100 * randomFraction();
    float speed = 500 + 400 * randomMinus1To1();
    // The duration is distance over speed: from 1200 down to -200 at 500 takes 2.8 s. Speeds run
    // from 100 to 900, so the divisor stays positive.
    line->runAction(Sequence::create({EaseBackIn::create(MoveTo::create((y - endY) / speed, Vec2(x, endY))),
                                      FadeOut::create(0.1f), RemoveSelf::create()}));
    field.bulletLayer->addChild(line);
    bsSprites.pushBack(line);
}
