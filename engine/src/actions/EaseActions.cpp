/*
 * Bends the time of another interval action: an ease owns one inner action, passes start and stop
 * on to it, and on each update hands it ease(t) in place of t. The two macros write create and
 * clone for eases with and without a rate, and the eases differ in their curve alone. The inner
 * action is retained in initWithAction and released in the destructor.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Maths.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;

} // namespace

ActionEase::~ActionEase() { safeRelease(inner_); }

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) return false;
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

#define ENGINE_EASE_CREATE(Type)                                  \
    Type* Type::create(ActionInterval* action)                    \
    {                                                             \
        auto* e = new Type();                                     \
        e->initWithAction(action);                                \
        e->autorelease();                                         \
        return e;                                                 \
    }                                                             \
    Type* Type::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

// The clone gets a clone of the inner action rather than a share in it, because an inner action
// carries the state of its own run.
#define ENGINE_EASE_RATE_CREATE(Type)                             \
    Type* Type::create(ActionInterval* action, float rate)        \
    {                                                             \
        auto* e = new Type();                                     \
        e->initWithAction(action);                                \
        e->rate_ = rate;                                          \
        e->autorelease();                                         \
        return e;                                                 \
    }                                                             \
    Type* Type::clone() const { return create(static_cast<ActionInterval*>(inner_->clone()), rate_); }

ENGINE_EASE_RATE_CREATE(EaseIn)
ENGINE_EASE_RATE_CREATE(EaseOut)
ENGINE_EASE_RATE_CREATE(EaseInOut)
ENGINE_EASE_CREATE(EaseBackIn)
ENGINE_EASE_CREATE(EaseBackOut)
ENGINE_EASE_CREATE(EaseBackInOut)

float EaseIn::ease(float t) const { return maths::pow(t, rate_); }

float EaseOut::ease(float t) const { return maths::pow(t, 1.0f / rate_); }

// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t =
// 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
float EaseInOut::ease(float t) const
{
    t *= 2;
    if (t < 1) return 0.5f * maths::pow(t, rate_);
    return 1.0f - 0.5f * maths::pow(2.0f - t, rate_);
}

// Goes below 0 before it rises: t = 0.5 gives about -0.088, so the inner action must cope with
// times outside 0 to 1.
float EaseBackIn::ease(float t) const
{
    if (t >= 1) return 1;
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

// The mirror of EaseBackIn: it passes 1 and comes back, with t = 0.5 giving about 1.088.
float EaseBackOut::ease(float t) const
{
    if (t >= 1) return 1;
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

float EaseBackInOut::ease(float t) const
{
    if (t >= 1) return 1;
    const float o = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
    t -= 2;
    return (t * t * ((o + 1) * t + o)) / 2 + 1;
}

} // namespace engine
