/*
 * Fires the forward guns on a fixed interval, with no sound or trail. Both types share the narrow
 * pairs, and type 1 adds a wider set from the same two guns, making eight shots instead of four.
 */
#include "player/PlayerBullet4.h"

#include "battle/GameTypes.h"
#include "player/WeaponTimer.h"
#include "projectiles/Bull2.h"

using namespace engine;

namespace {

constexpr float kInterval = 0.1f;
constexpr int kAimedShot = 7;
constexpr float kSpeed = 12;
constexpr float kSideOffset = 40;
constexpr float kWideRise = 20, kNarrowRise = 50;

} // namespace

void PlayerBullet4::newBullet(float dt, const Vec2& from, int)
{
    if (!volleyDue(timer, dt, kInterval)) return;
    if (type == 1) pairs(from, kWideRise);
    if (type == 0 || type == 1) pairs(from, kNarrowRise);
}

// From each side gun, two shots splayed by one point over `rise`.
void PlayerBullet4::pairs(const Vec2& from, float rise)
{
    for (float gun : {from.x - kSideOffset, from.x + kSideOffset}) {
        for (float splay : {-1.0f, 1.0f}) {
            // The aim point only sets a direction, since the shot flies on through it. One point
            // sideways over 50 up is about 1.1 degrees off vertical; over 20 it is about 2.9.
            Bull3* shot = Bull3::create(kAimedShot, Vec2(gun, from.y), Vec2(gun + splay, from.y + rise), kSpeed, delegate);
            if (!shot) continue;
            shot->setDeamage(deamage);
            if (delegate) delegate->bulletAdd(shot, 0, 0);
        }
    }
}
