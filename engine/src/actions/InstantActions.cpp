/*
 * Actions that do their whole work in update() and ignore the fraction they are handed, so a
 * second update() repeats the effect. The factories return autoreleased objects, with position or
 * callback already stored.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class T>
T* finish(T* a)
{
    a->autorelease();
    return a;
}
} // namespace

Show* Show::create() { return finish(new Show()); }
void Show::update(float) { if (target_) target_->setVisible(true); }

Hide* Hide::create() { return finish(new Hide()); }
void Hide::update(float) { if (target_) target_->setVisible(false); }

Place* Place::create(const Vec2& position)
{
    auto* a = new Place();
    a->position_ = position;
    return finish(a);
}
void Place::update(float) { if (target_) target_->setPosition(position_); }

CallFunc* CallFunc::create(std::function<void()> fn)
{
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return finish(a);
}
void CallFunc::update(float)
{
    // Calling an empty std::function would throw, so an action without a callback does nothing.
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn)
{
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return finish(a);
}
void CallFuncN::update(float)
{
    // The target goes to the callback without a null test, unlike in the actions that use it
    // themselves.
    if (fn_) fn_(target_);
}

RemoveSelf* RemoveSelf::create() { return finish(new RemoveSelf()); }
void RemoveSelf::update(float) { if (target_) target_->removeFromParentAndCleanup(true); }

} // namespace engine
