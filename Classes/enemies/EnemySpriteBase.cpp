/*
 * Moves a unit's glued effects along with it every frame, then hides or removes the unit by its
 * position. Entering the scene fixes the hit rectangle and half sizes that the hit tests use, so a
 * later change of content size does not reach them. The effects list is filled by addEffect,
 * thinned as emitters stop and wound down by the destructor.
 */
#include "enemies/EnemySpriteBase.h"

#include <algorithm>

#include "effects/Particles.h"

using namespace engine;

EnemySpriteBase::EnemySpriteBase(BulletDelegate* delegate) : mpartent(delegate) {}

EnemySpriteBase::~EnemySpriteBase()
{
    // Trails fade out with their particles; one-shot glow vanishes with the unit.
    for (JoniyNode* e : effects) {
        if (!e->isRunning()) continue;
        if (e->getNewTag() != 0) {
            e->setEmissionRate(0);
            e->setAutoRemoveOnFinish(true);
        } else {
            e->removeFromParent();
        }
    }
    effects.clear();
}

void EnemySpriteBase::onEnter()
{
    const Size& s = getContentSize();
    localRect = Rect(0, 0, s.width, s.height);
    halfWidth = s.width * 0.5f;
    halfHeight = s.height * 0.5f;
    Sprite::onEnter();
    scheduleUpdate();
}

void EnemySpriteBase::update(float)
{
    followEffects();
    applyScreenBox();
}

void EnemySpriteBase::followEffects()
{
    const Vec2& p = getPosition();
    for (std::size_t i = 0; i < effects.size();) {
        JoniyNode* e = effects[i];
        if (!e->isRunning()) {
            effects.swapRemove(i); // the element that took its place is looked at next
            continue;
        }
        e->setPosition(p.x + e->offsetX, p.y + e->offsetY);
        ++i;
    }
}

void EnemySpriteBase::applyScreenBox()
{
    const Vec2& p = getPosition();
    bool inside = p.x >= kBoxMinX && p.x <= kBoxMaxX && p.y >= kBoxMinY && p.y <= kBoxMaxY;
    if (inside) {
        if (!outType) setVisible(true);
        return;
    }
    // Removal may free the unit, so nothing here touches it afterwards, and update makes this its
    // last call.
    if (outType) removeFromParent();
    else if (isVisible()) setVisible(false);
}

void EnemySpriteBase::addEffect(JoniyNode* emitter, int z)
{
    if (!emitter) return;
    // Both nodes need their positions beforehand: an emitter at y 90 on a unit at y 100 stays 10
    // below it.
    emitter->offsetX = emitter->getPositionX() - getPositionX();
    emitter->offsetY = emitter->getPositionY() - getPositionY();
    if (mpartent) {
        if (z < 0) mpartent->downLayerAdd(emitter, z);
        else mpartent->upLayerAdd(emitter, z);
    }
    effects.pushBack(emitter);
}

bool EnemySpriteBase::isCollon(const Vec2& point)
{
    return localRect.containsPoint(convertToNodeSpace(point));
}

bool EnemySpriteBase::isCollon(const Rect& rect, const Vec2& point, float scaleX, float scaleY, int, bool isSmall)
{
    // Measured from the lower left corner of a centred unit, without its rotation or scale, unlike
    // the point test.
    Vec2 p = point - Vec2(getPositionX() - halfWidth, getPositionY() - halfHeight);
    // A small 80 by 6 box at scale 1 is tested as 10 by 6.
    float cap = isSmall ? 10.0f : 60.0f;
    Size box(std::min(rect.size.width * scaleX, cap), std::min(rect.size.height * scaleY, cap));
    Rect test(p.x - box.width * 0.5f, p.y - box.height * 0.5f, box.width, box.height);
    return test.intersectsRect(localRect);
}

void EnemySpriteBase::toDead()
{
    alive = false;
    removeFromParent();
}
