#include "enemies/Formation.h"

#include <cstdio>

#include "enemies/Robot.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Formation ships are plain hulls: no bullets, kind 0 of size class 0, so
// one hit box over the whole frame whatever the art.
constexpr int kNoBullets = 0;
constexpr int kPlainKind = 0;
constexpr int kNoTurrets = 0;

using Builder = Formation* (*)(int shipKind, float life, float speed, BulletDelegate* delegate, float damage);

template <class T>
Formation* build(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    return T::createFormation(shipKind, life, speed, delegate, damage);
}

// The level script counts its waves 0..13 round and round; most layouts come
// up twice in a cycle, once early and once late.
constexpr Builder kByKind[Formation::kKinds] = {
    build<Formation1>, build<Formation1>, build<Formation2>, build<Formation3>, build<Formation4>,
    build<Formation5>, build<Formation6>, build<Formation6>, build<Formation8>, build<Formation9>,
    build<Formation9>, build<Formation8>, build<Formation5>, build<Formation4>,
};
constexpr int kKindCount = Formation::kKinds;

} // namespace

Formation* Formation::createFormation(int kind, int shipKind, float life, float speed, BulletDelegate* delegate,
                                      float damage)
{
    // A kind the table does not know still gets a wave: the falling columns.
    Builder builder = kind >= 0 && kind < kKindCount ? kByKind[kind] : build<Formation3>;
    return builder(shipKind, life, speed, delegate, damage);
}

bool Formation::beginWave(BulletDelegate* battle, int kind, float life, float damage)
{
    delegate = battle;
    shipKind = kind;
    shipLife = life;
    shipDamage = damage;
    if (!delegate) {
        log("Formation: no battle to hand the ships to; no wave");
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, kShipFrame, kind);
    frameName = name;
    if (!SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) {
        logOnce(frameName, "Formation: no ship art \"%s\" for ship kind %d; no wave", name, kind);
        return false;
    }
    return true;
}

void Formation::launch(const Start& start, Flight flight)
{
    Robot* ship = Robot::createRobot(frameName, delegate, 0, kNoBullets, kPlainKind, kNoTurrets);
    if (!ship) return; // the art was there when the wave began; the robot has said what went wrong
    ship->setLift(shipLife);
    ship->setEnemyDemage(shipDamage);
    // Placed before the flight starts: the first step of each path reads
    // where the ship is and how it is turned.
    ship->setPosition(start.position);
    ship->setRotation(start.rotation);
    ship->setScale(start.scale);
    flight.push_back(RemoveSelf::create());
    ship->runAction(Sequence::create(flight.data(), flight.size()));
    delegate->addEnemy(ship, kShipZ);
}

FiniteTimeAction* Formation::wait(float seconds) { return DelayTime::create(seconds); }

FiniteTimeAction* Formation::move(float seconds, const Vec2& to) { return MoveTo::create(seconds, to); }

FiniteTimeAction* Formation::turn(float seconds, float degrees) { return RotateTo::create(seconds, degrees); }

FiniteTimeAction* Formation::together(FiniteTimeAction* a, FiniteTimeAction* b) { return Spawn::create({a, b}); }

FiniteTimeAction* Formation::bezier(float seconds, const BezierConfig& path) { return BezierTo::create(seconds, path); }
