// The level script's side of the battle layer: how turret ships are made and
// released into the battle, and the weapon power they are fought with.
#include <cstdio>

#include "battle/GameLayer.h"
#include "enemies/Robot.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "player/Hero.h"
#include "projectiles/Bull2.h"

using namespace engine;

namespace {

// Highest weapon power; raisePowerTo stops here however large the level asked for.
constexpr int kMaxPower = 7;
constexpr int kShipZ = 10000;
// Ships appear above the screen, somewhere over its middle.
constexpr float kReleaseCentreX = 240, kReleaseSpreadX = 150;
// The release height falls between 850 and 950, and x between 90 and 390 (240 give or take 150).
constexpr float kReleaseMinY = 850, kReleaseSpreadY = 100;
constexpr int kAimedShotKind = 4;
constexpr float kAimedShotSpeed = 4;

} // namespace

// Fires one volley, with a shot from each turret part that reports a muzzle, aimed at where the
// hero is at that moment.
void GameLayer::fireAimedShots(Robot* ship)
{
    // Checked again on each volley, because the repeating action that calls this can outlast the
    // hero.
    if (!hero || !ship->isAlive()) return;
    for (int part = Robot::kPartLeft; part <= Robot::kPartRight; ++part) {
        Vec2 muzzle = ship->toShooting(part, false);
        // A zero vector stands for no muzzle, so that part is passed over and the others still
        // fire.
        if (muzzle == Vec2()) continue;
        Bull2* shot = Bull2::create(kAimedShotKind, muzzle, hero->getPosition(), kAimedShotSpeed, this, 0, false);
        if (!shot) continue;
        shot->setDeamage(ship->getEnemyDemage());
        // Both tags come from the ship, which ties the shot to its ship and to the release it
        // belongs to.
        shot->setTag(ship->getRobotID());
        shot->setNewTag(ship->getNewTag());
        bulletAdd(shot, 0, 1);
    }
}

// Climbs one level at a time because plane 2 needs createAttach for each level passed. From 2 to 4
// it calls createAttach(3, 0) and then createAttach(4, 0). A level at or below the current one
// changes nothing.
void GameLayer::raisePowerTo(int level)
{
    for (int next = powerLevel + 1; next <= level && next <= kMaxPower; ++next) {
        powerLevel = next;
        if (playerIndex == 2) createAttach(powerLevel, 0);
    }
}

Robot* GameLayer::spawnTurretShip(int enemyType, int sizeType, int budget)
{
    // The bounds also protect the reads of robotData below, which use the pair at 2 * sizeType:
    // entries 2 and 3 for size 1, 6 and 7 for size 3.
    if (sizeType < 1 || sizeType > 3) return nullptr;
    char frame[32];
    // Type 2 in size 3 gives "e2t3p0.png".
    std::snprintf(frame, sizeof frame, "e%dt%dp0.png", enemyType, sizeType);
    Robot* ship = Robot::createRobot(frame, this, 0, bossBullType, enemyType, sizeType);
    if (!ship) return nullptr;
    ship->setDefit(budget);
    bosses.pushBack(ship);
    ship->setNewTag(ROBOT_ID);
    ship->setLift(robotData[2 * sizeType]);
    ship->setEnemyDemage(robotData[2 * sizeType + 1]);
    float x = randomMinus1To1() * kReleaseSpreadX + kReleaseCentreX;
    float y = randomFraction() * kReleaseSpreadY + kReleaseMinY;
    ship->setPosition(x, y);
    // Until the boss schedule flies them, ships come down, sway and fire
    // aimed shots from their turrets.
    float stopY = 520 + 120 * randomFraction();
    // Starts once the descent has ended. Two endless actions then run side by side: a swing
    // between x 150 and x 330 that takes 5 s there and back, and a volley every 1.5 s.
    auto sway = [this, stopY](Node* n) {
        n->runAction(RepeatForever::create(Sequence::create({MoveTo::create(2.5f, Vec2(kReleaseCentreX - 90, stopY)),
                                                             MoveTo::create(2.5f, Vec2(kReleaseCentreX + 90, stopY))})));
        n->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(1.5f), CallFuncN::create([this](Node* s) { fireAimedShots(static_cast<Robot*>(s)); })})));
    };
    ship->setisNeedAim(true);
    // The ship keeps its release x on the way down, slows towards stopY (520 to 640) over 3 s, and
    // only then begins to sway and fire.
    ship->runAction(Sequence::create({EaseOut::create(MoveTo::create(3, Vec2(x, stopY)), 2), CallFuncN::create(sway)}));
    addEnemy(ship, kShipZ);
    return ship;
}
