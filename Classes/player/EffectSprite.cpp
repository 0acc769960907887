/*
 * Gives a sprite a retained list of animations and plays them by index, reporting the end through
 * animationFinsh. init starts the sprite with an empty list of its own, which setAnimations can
 * swap for a shared one.
 */
#include "player/EffectSprite.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

using namespace engine;

AnimationList* AnimationList::create(unsigned capacity)
{
    auto* list = new AnimationList();
    list->items.reserve(capacity);
    list->autorelease();
    return list;
}

EffectSprite* EffectSprite::create(SpriteFrame* frame)
{
    auto* sprite = new EffectSprite();
    if (!sprite->init(frame)) {
        // Autorelease has not happened yet, so a failed sprite must be released here.
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

EffectSprite::~EffectSprite() { safeRelease(animations); }

bool EffectSprite::init(SpriteFrame* frame)
{
    if (!Sprite::init()) return false;
    if (frame) initWithSpriteFrame(frame);
    assignRetained(animations, AnimationList::create(1));
    return true;
}

void EffectSprite::addAnimation(Animation* animation)
{
    if (animations) animations->pushBack(animation);
}

void EffectSprite::playByIndex(int i)
{
    // A negative index becomes a huge unsigned one, so at returns null and the call ends in the
    // log line.
    Animation* animation = animations ? animations->at(static_cast<std::size_t>(i)) : nullptr;
    if (!animation) {
        log("EffectSprite: no animation %d", i);
        return;
    }
    runAction(Sequence::create({Animate::create(animation), CallFunc::create([this] { animationFinsh(); })}));
}
