/*
 * Binds an action to its target and turns frame times into clamped progress, which step() hands to
 * the virtual update().
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cfloat>

namespace engine {

void Action::startWithTarget(Node* target)
{
    originalTarget_ = target_ = target;
}

// originalTarget_ stays set after the stop.
void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = duration;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt)
{
    // The first dt is dropped: at duration 1, steps of 0.25 give progress 0, 0.25, 0.5.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // A duration near zero skips the division and goes straight to 1.
    float t = duration_ > FLT_EPSILON ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    update(t);
}

} // namespace engine
