#include "projectiles/BullBase.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Maths.h"
#include "engine/scene/SpriteFrameCache.h"
#include "persistence/GameSettings.h"

using namespace engine;

BullBase::BullBase(BulletDelegate* delegate) : EnemySpriteBase(delegate)
{
    // Every projectile leaves the battle once it is off screen.
    outType = true;
}

std::string BullBase::frameName(int kind)
{
    char name[24];
    // Clear bullets: the enemy's shots have pictures of their own, with
    // heavier outlines and larger cores on the same canvas; other kinds have none.
    if (GameSettings::shared().clearBullets()) {
        std::snprintf(name, sizeof name, "b%d_clear.png", kind);
        if (SpriteFrameCache::getInstance().hasSpriteFrame(name)) return name;
    }
    std::snprintf(name, sizeof name, "b%d.png", kind);
    return name;
}

BullBase* BullBase::create(int kind, BulletDelegate* delegate)
{
    return makeProjectile(new BullBase(delegate), [&](BullBase* b) { return b->initWithKind(kind); });
}

bool BullBase::initWithKind(int kind)
{
    btype = kind;
    return initWithSpriteFrameName(frameName(kind));
}

void BullBase::exitLine(const Vec2& from, const Vec2& toward, Vec2& exit, float& heading)
{
    float dx = from.x - toward.x;
    if (dx == 0) {
        // Straight down when the aim is below, otherwise straight up.
        if (from.y > toward.y) {
            exit = Vec2(from.x, kExitMinY);
            heading = 0;
        } else {
            exit = Vec2(from.x, kExitMaxY);
            heading = 180;
        }
        return;
    }
    float dy = from.y - toward.y;
    heading = dy == 0 ? (dx > 0 ? 90.0f : -90.0f) : maths::atan(dx / dy) * kDegreesPerRadian;
    if (dy < 0) heading = dx < 0 ? std::fabs(heading) + 180 : 180 - std::fabs(heading);
    float m = dy / dx;
    float c = from.y - from.x * m;
    if (std::fabs(dx) > std::fabs(dy)) {
        exit.x = dx > 0 ? kExitMinX : kExitMaxX;
        exit.y = m * exit.x + c;
    } else {
        exit.y = dy > 0 ? kExitMinY : kExitMaxY;
        exit.x = (exit.y - c) / m;
    }
}
