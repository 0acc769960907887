#pragma once
#include "engine/base/RefVector.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

class EnemySpriteBase;
class GameLayer;
class Laser;
class PlayerBullet;
class PlayerBullet1;
class PlayerBullet3;
class PlayerBullet4;
class PlayerBullet5;
struct Battlefield;

// The hero's weapons: the five generators the plane fires with, the slay
// attack's timing, the screen bomb, plane 2's beams, the lock-on target, and
// the super attack bought with coins (its aura, timers and speed lines). How
// each plane fires is the plane's own (player/Plane); this is what it fires
// with.
class Weapons {
public:
    Weapons(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    /// Gives up every counted reference (the battle layer is going).
    void release();
    /// Makes the generators (once) and hands them the battle.
    void arm();
    /// The aura went with the old hero.
    void forgetAura();
    /// Makes the five beams of plane 2's slay (once), hidden.
    void initLasers();
    /// The frame step: the lock-on beam's damage clock.
    void advance(float dt);
    /// The hero step: plain fire, the slay or the super attack.
    void heroUpdate(float dt);
    /// The slay attack begins, if a charge pays for it.
    void startSlay();
    /// Command 6: the super attack for coins.
    void buySuperAttack();
    /// Lets go of the bomb once it has left the stage.
    void dropLandedBomb();
    void setLockTarget(EnemySpriteBase* target);
    EnemySpriteBase* firstTarget() const;

    float getLockHitTimer() const { return lockHitTimer; }
    void setLockHitTimer(float t) { lockHitTimer = t; }
    float getBsTime() const { return bsTime; }
    float getSlayTime() const { return slayTime; }
    Laser* getLaser(int i) const { return i >= 0 && i < 5 ? lasers[i] : nullptr; }
    engine::Sprite* getBsFrontSprite() const { return bsFrontSprite; }
    engine::Sprite* getBsBackSprite() const { return bsBackSprite; }
    PlayerBullet* getPlayerBullet() const { return playerBullet; }
    PlayerBullet1* getPlayerBullet1() const { return playerBullet1; }
    PlayerBullet3* getPlayerBullet3() const { return playerBullet3; }
    PlayerBullet4* getPlayerBullet4() const { return playerBullet4; }
    PlayerBullet5* getPlayerBullet5() const { return playerBullet5; }
    EnemySpriteBase* getLockTarget() const { return lockTarget; }
    engine::Node* getBombBullet() const { return bombBullet; }

private:
    void slayFire(float dt);
    void endSlay();
    void superAttackStep(float dt);
    void endSuperAttack();
    void superAttackSweep();
    void addSpeedLine();
    void showAura();

    Battlefield& field;
    GameLayer& battle;
    PlayerBullet* playerBullet = nullptr;
    PlayerBullet1* playerBullet1 = nullptr;
    PlayerBullet3* playerBullet3 = nullptr;
    PlayerBullet4* playerBullet4 = nullptr;
    PlayerBullet5* playerBullet5 = nullptr;
    engine::Sprite* bsFrontSprite = nullptr;
    engine::Sprite* bsBackSprite = nullptr;
    engine::Node* bombBullet = nullptr;    // the flying screen bomb (counted)
    EnemySpriteBase* lockTarget = nullptr; // held by the lock-on beam (counted)
    float slayTime = 0;
    float lockHitTimer = 0;
    Laser* lasers[5] = {nullptr, nullptr, nullptr, nullptr, nullptr}; // counted
    float bsTime = 0, bsStepTime = 0;
    engine::RefVector<engine::Node> bsSprites;
    bool bsSpritesMade = false;
};
