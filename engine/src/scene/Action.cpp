/*
 * Binds actions to a target and turns frame times into progress from 0 to 1, which step passes to
 * update. Starting an interval again rewinds its clock but keeps its duration.
 */
#include "engine/scene/Action.h"

#include <algorithm>
#include <cfloat>

namespace engine {

void Action::startWithTarget(Node* target)
{
    originalTarget_ = target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration)
{
    duration_ = duration;
    elapsed_ = 0;
    exactElapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    exactElapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt)
{
    // The first step ignores dt: with duration 1 and steps of 0.25, update gets 0, 0.25, 0.5.
    if (firstTick_) {
        firstTick_ = false;
        exactElapsed_ = 0;
    } else {
        exactElapsed_ += dt;
    }
    elapsed_ = static_cast<float>(exactElapsed_);
    // The frame that completes the action hands over exactly 1, so moves end on their target.
    bool complete = duration_ <= FLT_EPSILON || exactElapsed_ + kTimeEpsilon >= duration_;
    // A duration near zero is already complete, so it never divides.
    float t = complete ? 1.0f : std::clamp(static_cast<float>(exactElapsed_ / duration_), 0.0f, 1.0f);
    update(t);
}

} // namespace engine
