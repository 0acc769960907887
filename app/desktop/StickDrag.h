#pragma once
#include "Finger.h"
#include "engine/base/Geometry.h"

// Keys and sticks steer the plane the way a finger drags it: while a
// direction is held, one finger is down and slides at a steady speed (full
// tilt kSpeed points a second, diagonals no faster than straight moves);
// when the direction is let go, the finger lifts. The finger goes down at a
// grip point the caller chooses (where the plane is) and stays on the design
// screen.
class StickDrag {
public:
    /// Finger speed at full tilt, in design points per second.
    static constexpr float kSpeed = 420;
    /// Touch id of the keyboard's and pad's finger (the mouse is 0).
    static constexpr int kTouchId = 1;

    /// The wanted direction, x right and y up; a vector longer than 1 is cut to length 1.
    void setDirection(engine::Vec2 direction);
    engine::Vec2 direction() const { return direction_; }
    /// True while a direction is held.
    bool isSteering() const { return direction_.x != 0 || direction_.y != 0; }
    /// True when the next step puts the finger down (and so needs a grip point).
    bool needsGrip() const { return isSteering() && !finger_.isDown(); }
    /// One frame: puts the finger down at `grip` when a direction is held and
    /// it is up, slides it by the frame's share of the way, lifts it when no
    /// direction is held.
    void step(float dt, engine::Vec2 grip);
    /// Lifts the finger (to tap with it, or when the plane cannot be steered).
    void release() { finger_.lift(); }
    Finger& finger() { return finger_; }

private:
    Finger finger_{kTouchId};
    engine::Vec2 direction_;
};
