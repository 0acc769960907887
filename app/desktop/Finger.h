#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class Touch;
}

// One finger on the screen, in design points: down, moves, up, delivered
// through the engine's touch dispatcher exactly as a phone's touches are.
class Finger {
public:
    /// `id` tells this finger's touches from the others' (the mouse is 0).
    explicit Finger(int id = 0) : id_(id) {}
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;
    ~Finger();

    /// Puts the finger down (lifting it first if it was down elsewhere).
    void down(engine::Vec2 designPoint);
    /// Moves a finger that is down; nothing when it is up.
    void move(engine::Vec2 designPoint);
    /// Lifts the finger at the point; nothing when it is up.
    void up(engine::Vec2 designPoint);
    /// Lifts the finger where it is.
    void lift();
    /// Down and straight up again at the point.
    void tap(engine::Vec2 designPoint);

    bool isDown() const { return touch_ != nullptr; }
    /// Where the finger is (or was last).
    engine::Vec2 position() const { return position_; }

private:
    int id_;
    engine::Touch* touch_ = nullptr;
    engine::Vec2 position_;
};
