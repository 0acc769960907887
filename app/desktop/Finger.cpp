/*
 * Plays one finger by sending touch events through the director's dispatcher. A single Touch
 * serves a whole press, from down through the moves to up. Its pointer doubles as the state: null
 * means the finger is up.
 */
#include "Finger.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/Touch.h"

using namespace engine;

Finger::~Finger() { safeRelease(touch_); }

void Finger::down(Vec2 p)
{
    if (touch_) up(position_);
    position_ = p;
    touch_ = Touch::create(id_, p);
    touch_->retain();
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, touch_);
}

void Finger::move(Vec2 p)
{
    if (!touch_) return;
    position_ = p;
    touch_->moveTo(p);
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Moved, touch_);
}

void Finger::up(Vec2 p)
{
    if (!touch_) return;
    position_ = p;
    touch_->moveTo(p);
    Touch* t = touch_;
    // Cleared before the dispatch, so a handler already sees the finger as lifted; the local
    // pointer keeps our reference until the release.
    touch_ = nullptr;
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Ended, t);
    t->release();
}

void Finger::lift() { up(position_); }

void Finger::tap(Vec2 p)
{
    down(p);
    up(p);
}
