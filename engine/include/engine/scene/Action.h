#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

// A timed change applied to a node. The action manager calls `step(dt)` once
// per frame until `isDone()`; subclasses usually override `update(t)`, which
// receives progress from 0 to 1.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to `target` and resets its progress.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; unbinds the target.
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const { return true; }
    /// Advances by one frame of `dt` seconds.
    virtual void step(float dt);
    /// Applies progress `t` (0 start .. 1 end).
    virtual void update(float t);
    /// A fresh copy with the same settings, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// Runs over `duration` seconds. The first step after starting sees t = 0;
// elapsed time then grows by each frame's dt and the action is done once it
// reaches the duration.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration; false never (kept for two-phase creation).
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    /// Done once the elapsed time reaches the duration (rounding hairs below kTimeEpsilon count as reached).
    bool isDone() const override { return elapsed_ + kTimeEpsilon >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

    /// Time differences this small are rounding, not time: sixty frames of
    /// 1/60 s make one second even though their float sum falls just short.
    static constexpr float kTimeEpsilon = 1e-5f;

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;

private:
    // The running sum in double, so long actions do not drift by whole frames.
    double exactElapsed_ = 0;
};

// Happens at once: done after its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override { update(1); }
};

} // namespace engine
