/*
 * Creates aiming slots and keeps the reference count of the enemy each one claims.
 */
#include "battle/ActObj.h"

#include "enemies/EnemySpriteBase.h"

ActObj* ActObj::create()
{
    auto* slot = new ActObj();
    slot->autorelease();
    return slot;
}

ActObj::~ActObj() { engine::safeRelease(target); }

void ActObj::setTarget(EnemySpriteBase* enemy) { engine::assignRetained(target, enemy); }
