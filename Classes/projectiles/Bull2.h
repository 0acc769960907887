#pragma once
#include "projectiles/BullBase.h"

// A boss's aimed shot: it flies from where it was fired through the aim point
// and on until it leaves the screen, eased in and out, optionally after a
// launch delay. Kind 6 spins as it flies.
class Bull2 : public BullBase {
public:
    /// The kind that spins instead of pointing along its line.
    static constexpr int kSpinningKind = 6;

    /// A shot from `from` toward `toward` at `speed` points a frame (at 60 frames a second);
    /// hidden for `delay` s first, moving meanwhile only with `moveWhileHidden`. Null when the frame is missing.
    static Bull2* create(int kind, const engine::Vec2& from, const engine::Vec2& toward, float speed,
                         BulletDelegate* delegate, float delay, bool moveWhileHidden);

    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float s) { speed = s; }

protected:
    explicit Bull2(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& from, const engine::Vec2& toward, float speed, float delay,
                  bool moveWhileHidden);

    float speed = 0;
};

// The same line at an even pace and without delay: boss bullets and the
// hero's aimed shots.
class Bull3 : public BullBase {
public:
    /// A shot from `from` toward `toward` at `speed` points a frame; null when the frame is missing.
    static Bull3* create(int kind, const engine::Vec2& from, const engine::Vec2& toward, float speed,
                         BulletDelegate* delegate);

    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float s) { speed = s; }

protected:
    explicit Bull3(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& from, const engine::Vec2& toward, float speed);

    float speed = 0;
};
