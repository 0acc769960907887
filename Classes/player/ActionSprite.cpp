/*
 * Keeps a unit and its drop shadow in step: the setters here apply a change to the unit first and
 * then repeat it on the shadow. init creates the shadow and picks its parent, and the destructor
 * undoes both. The null checks let the setters run while there is no shadow yet.
 */
#include "player/ActionSprite.h"

#include "battle/GameLayer.h"
#include "engine/base/Log.h"
#include "player/Hero.h"

using namespace engine;

ActionSprite::~ActionSprite()
{
    if (shadow) {
        // A rider's shadow stays on the hero and goes with it.
        if (isTouch) shadow->removeFromParent();
        shadow->release();
        shadow = nullptr;
    }
}

bool ActionSprite::init(SpriteFrame* frame, bool touch)
{
    if (!EffectSprite::init(frame)) return false;
    shadow = EffectSprite::create(frame);
    if (!shadow) return false;
    // This reference is the unit's own, since the shadow hangs under another node or, when neither
    // parent is found, under none; the destructor releases it.
    shadow->retain();
    shadow->setColor(Color3B(0, 0, 0));
    shadow->setOpacity(100);
    // Both sprites hold the same list, so an animation added later plays on both under one index.
    shadow->setAnimations(animations);
    shadowOffsetX = shadowOffsetY = kShadowOffset;
    GameLayer* layer = GameLayer::shareGameLayer();
    if (!layer) {
        log("ActionSprite: no battle layer for the shadow");
    } else if (touch) {
        layer->downLayerAdd(shadow, -1);
    } else if (Hero* hero = layer->getHero()) {
        hero->addChild(shadow, -1);
    } else {
        log("ActionSprite: no hero to carry the shadow");
    }
    setIsTouch(touch);
    return true;
}

bool ActionSprite::hurtWithDamage(float, int, int, int) { return true; }

void ActionSprite::updateAnimationList(AnimationList* list)
{
    assignRetained(animations, list);
    if (shadow) shadow->setAnimations(list);
}

void ActionSprite::playByIndex(int i)
{
    EffectSprite::playByIndex(i);
    if (shadow) shadow->playByIndex(i);
}

void ActionSprite::setPosition(const Vec2& p)
{
    EffectSprite::setPosition(p);
    if (shadow) shadow->setPosition(Vec2(p.x - shadowOffsetX, p.y - shadowOffsetY));
}

void ActionSprite::setScale(float s)
{
    EffectSprite::setScale(s);
    // At scale 0.5 the offset becomes 15, which setPosition subtracts from then on: a unit placed
    // at (100, 200) has its shadow at (85, 185).
    shadowOffsetX = shadowOffsetY = kShadowOffset * s;
    if (shadow) shadow->setScale(s);
}

void ActionSprite::setVisible(bool visible)
{
    EffectSprite::setVisible(visible);
    if (shadow) shadow->setVisible(visible);
}

void ActionSprite::setTag(int tag)
{
    EffectSprite::setTag(tag);
    if (shadow) shadow->setTag(tag);
}
