/*
 * Fires the side cannons: once the one-second timer is passed, two shots leave at equal distances
 * either side of the given point, each with a smoke trail attached before it is handed to the
 * delegate.
 */
#include "player/PlayerBullet1.h"

#include "battle/BattleCodes.h"
#include "battle/GameTypes.h"
#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "player/WeaponTimer.h"
#include "projectiles/Bull0.h"

using namespace engine;

namespace {

constexpr float kInterval = 1.0f;
constexpr int kCannonShot = 1;
constexpr int kTrailTag = 1;

float offsetFor(int type)
{
    // With `from.x` at 240, type 1 places the shots at 180 and 300; any type but 1 and 2 gets the
    // narrowest gap, 200 and 280.
    switch (type) {
    case 1: return 60;
    case 2: return 80;
    default: return 40;
    }
}

} // namespace

void PlayerBullet1::addTrail(EnemySpriteBase* shot)
{
    JoniyNode* trail = ParticleManger::shareManger()->getParticle("particle/p2.plist");
    if (!trail) return;
    trail->setPosition(shot->getPosition());
    trail->setNewTag(kTrailTag);
    shot->addEffect(trail, -1);
}

void PlayerBullet1::newBullet(float dt, const Vec2& from, int z)
{
    if (!volleyDue(timer, dt, kInterval)) return;
    float offset = offsetFor(type);
    for (float x : {from.x - offset, from.x + offset}) {
        Bull0* shot = Bull0::create(delegate, kCannonShot, x, from.y);
        if (!shot) continue;
        shot->setDeamage(kShotDamage);
        addTrail(shot);
        if (delegate) delegate->bulletAdd(shot, z, 0);
    }
    SoundManger::shareManger()->playSoundAt(sound::kMissiles, from);
}
