// The hero step of the battle layer: each plane's fire schedule by power
// level, the slay attack's volleys and their end, and the super attack
// bought with coins.
#include <cmath>

#include "battle/GameLayer.h"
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

constexpr float kLockHitInterval = 0.05f;
constexpr float kWingInterval = 1.0f;
constexpr float kSlaySeconds = 4.0f;
constexpr float kSuperAttackSeconds = 6.0f;
constexpr float kSweepInterval = 0.1f;
constexpr float kSweepDamage = 10;
constexpr int kSpeedLines = 40;
constexpr int kFullSpeed = 300;
// Where a lock-on or super-attack target must be to count.
constexpr float kFieldMinX = 50, kFieldMaxX = 430, kFieldMinY = 50, kLockMaxY = 750, kSweepMaxY = 700;
// Plane 2's beams round the hero during its slay, in laser order.
const Vec2 kBeamOffsets[5] = {{70, -70}, {-70, -70}, {-30, 30}, {30, 30}, {0, 0}};

bool lockable(const Node* n)
{
    const Vec2& p = n->getPosition();
    return n->isRunning() && p.x > kFieldMinX && p.x < kFieldMaxX && p.y > kFieldMinY && p.y < kLockMaxY;
}

} // namespace

EnemySpriteBase* GameLayer::firstTarget() const
{
    for (ActObj* slot : targets)
        if (slot->getTarget()) return slot->getTarget();
    return nullptr;
}

void GameLayer::heroUpdate(float dt)
{
    if (!hero || !hero->isAlive()) return;
    switch (hero->getActionState()) {
    case kActionNormal:
        fireSchedule(dt);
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

void GameLayer::fireSchedule(float dt)
{
    switch (playerIndex) {
    case 0:
        plane0Fire(dt);
        break;
    case 1:
        plane1Fire(dt);
        break;
    case 2:
        plane2Fire(dt);
        break;
    default:
        break;
    }
}

// Plane 0: the weaving guns, side cannons from level 1, homing missiles
// from level 3 when there is something to home on, forward guns from 4.
void GameLayer::plane0Fire(float dt)
{
    const Vec2& at = hero->getPosition();
    const int L = powerLevel;
    SoundManger::shareManger()->playSoundAt(sound::kFire, at);
    playerBullet->setType(L <= 1 ? 0 : 1);
    playerBullet->newBullet(dt, at, 0);
    if (L >= 1) {
        playerBullet1->setType(L <= 3 ? 0 : L == 4 ? 1 : 2);
        playerBullet1->setDeamage(6.0f);
        playerBullet1->newBullet(dt, at, 0);
    }
    if (L >= 3) {
        if (EnemySpriteBase* target = firstTarget()) {
            playerBullet3->setIntTime(L <= 5 ? 2.0f : L == 6 ? 1.0f : 0.5f);
            playerBullet3->newBullet(dt, at, target);
        }
    }
    if (L >= 4) {
        playerBullet4->setType(L == 4 ? 0 : 1);
        playerBullet4->newBullet(dt, at, 0);
    }
}

// Plane 1: a lock-on beam that holds one enemy and burns it.
void GameLayer::plane1Fire(float dt)
{
    playerBullet5->newBullet(dt, hero->getPosition());
    if (lockTarget && lockTarget->isRunning()) {
        SoundManger::shareManger()->playSoundAt(sound::kLockOnBeam, lockTarget->getPosition());
        if (lockHitTimer > kLockHitInterval) {
            lockHitTimer = 0;
            if (auto* robot = dynamic_cast<Robot*>(lockTarget)) {
                robot->beDamage(1.5f + 0.5f * static_cast<float>(powerLevel), -1);
                if (!robot->isAlive()) addKillScore(robot);
            }
        }
        addHitEffect(lockTarget->getPosition(), hit::kLockOnSpark);
        if (hud) hud->updateBatterNum(lockTarget->getPosition(), 0);
        return;
    }
    safeRelease(lockTarget);
    lockTarget = nullptr;
    EnemySpriteBase* chosen = firstTarget();
    if (!chosen || !lockable(chosen)) {
        chosen = nullptr;
        for (Node* n : enemies) {
            if (lockable(n)) {
                chosen = dynamic_cast<EnemySpriteBase*>(n);
                if (chosen) break;
            }
        }
    }
    assignRetained(lockTarget, chosen);
}

// Plane 2: one big shot every 0.05 s and its wing planes' missiles.
void GameLayer::plane2Fire(float dt)
{
    SoundManger::shareManger()->playSoundAt(sound::kFire, hero->getPosition());
    playerBullet->setDeamage(2.0f + 0.2f * static_cast<float>(powerLevel));
    playerBullet->setType(3);
    playerBullet->newBullet(dt, hero->getPosition(), 0);
    wingMissiles(dt);
}

void GameLayer::wingMissiles(float dt)
{
    for (Node* n : attachPlanes) {
        auto* wing = dynamic_cast<Hero*>(n);
        if (!wing || !wing->isVisible()) continue;
        float t = wing->getPTimeo() + dt;
        if (t > kWingInterval) {
            t = 0;
            bool full = wing->getDamage() >= 1.0f;
            const Vec2& at = hero->getPosition();
            if (Bull0* shot = Bull0::create(this, full ? 1 : 2, at.x + wing->getXOff(), at.y + wing->getYOff())) {
                shot->setDeamage(full ? 2.0f : 1.0f);
                PlayerBullet1::addTrail(shot);
                bulletAdd(shot, 0, 0);
            }
        }
        wing->setPTimeo(t);
    }
}

void GameLayer::slayFire(float dt)
{
    const Vec2& at = hero->getPosition();
    switch (playerIndex) {
    case 0:
        playerBullet->newBullet(dt, at, 0);
        playerBullet3->setDeamage(2.0f);
        playerBullet3->setIntTime(1.0f);
        playerBullet3->newBullet(dt, at, firstTarget());
        break;
    case 1:
        playerBullet3->setDeamage(20);
        playerBullet3->setIntTime(0.8f);
        if (playerBullet3->newBullet(dt, at, firstTarget()))
            SoundManger::shareManger()->playSound(sound::kPlane1SlayVolley, false);
        break;
    case 2:
        for (int i = 0; i < 5; ++i) {
            if (!lasers[i]) continue;
            lasers[i]->setPosition(at + kBeamOffsets[i]);
            lasers[i]->update(dt);
        }
        break;
    default:
        break;
    }
    slayTime += dt;
    if (slayTime > kSlaySeconds) endSlay();
}

// The hero keeps its changed shape until the next slay changes it back.
void GameLayer::endSlay()
{
    slayTime = 0;
    hero->setActionState(kActionNormal);
    playerBullet3->setType(0);
    playerBullet->setInTime(0.05f);
    if (playerIndex != 2) return;
    for (int index : {0, 2, 4, 6}) createAttach(index, 2);
    for (Laser* laser : lasers)
        if (laser) laser->setVisible(false);
}

// --- the super attack -----------------------------------------------------------

void GameLayer::superAttackStep(float dt)
{
    bsTime += dt;
    if (bsTime > kSuperAttackSeconds) {
        endSuperAttack();
        return;
    }
    bsStepTime += dt;
    if (bsStepTime >= kSweepInterval) {
        bsStepTime = 0;
        superAttackSweep();
    }
    for (std::size_t i = 0; i < bsSprites.size();) {
        if (!bsSprites[i]->isRunning()) bsSprites.swapRemove(i);
        else ++i;
    }
    if (bsSprites.size() < static_cast<std::size_t>(kSpeedLines)) addSpeedLine();
}

// Ends the attack with a screen bomb where the hero is.
void GameLayer::endSuperAttack()
{
    hero->setActionState(kActionNormal);
    if (bsFrontSprite) bsFrontSprite->setVisible(false);
    if (bsBackSprite) bsBackSprite->setVisible(false);
    if (tileMap && !tileMap->isChangeSceneIng()) tileMap->updateSpeed(kFullSpeed);
    hero->setIsMiddle(false);
    for (Node* line : bsSprites)
        if (line->isRunning()) line->removeFromParent();
    bsSprites.clear();
    hero->setInvulnerable(false);
    Bull7* bomb = Bull7::create(this, hero->getPosition());
    assignRetained(bombBullet, static_cast<Node*>(bomb));
    if (bomb) playerLayer->addChild(bomb, 1000);
}

void GameLayer::superAttackSweep()
{
    for (std::size_t i = 0; i < enemies.size();) {
        if (!enemies[i]->isRunning()) {
            enemies.swapRemove(i);
            continue;
        }
        auto* e = dynamic_cast<Robot*>(enemies[i]);
        const Vec2& p = enemies[i]->getPosition();
        if (e && e->isAlive() && p.x > kFieldMinX && p.x < kFieldMaxX && p.y > kFieldMinY && p.y < kSweepMaxY) {
            // About half of the sparks pass their 0.05 s limit.
            sparkTime = 0.05f + 0.02f * randomMinus1To1();
            Vec2 at = p + Vec2(20 * randomMinus1To1(), 20 * randomMinus1To1());
            addHitEffect(at, hit::kSpark);
            e->beDamage(kSweepDamage, -1);
            if (hud) hud->updateBatterNum(at, 0);
            if (!e->isAlive()) {
                addKillScore(e);
                e->removeFromParent();
                enemies.swapRemove(i);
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
    float x = 10 + 460 * randomFraction();
    float y = 800 + 800 * randomFraction();
    line->setPosition(x, y);
    float endY = -150 - 100 * randomFraction();
    float speed = 500 + 400 * randomMinus1To1();
    line->runAction(Sequence::create({EaseBackIn::create(MoveTo::create((y - endY) / speed, Vec2(x, endY))),
                                      FadeOut::create(0.1f), RemoveSelf::create()}));
    bulletLayer->addChild(line);
    bsSprites.pushBack(line);
}
