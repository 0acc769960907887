#pragma once
#include "projectiles/BullBase.h"

// The hero's homing missile. It leaves its launcher (looping out to one side,
// or flying to a launch point first), then turns towards its target by at
// most 10 degrees a frame. Without a target it flies straight on, or, when
// it was launched without one, curves back to straight up.
class Bull1 : public BullBase {
public:
    /// Points a frame at launch, and once it is within 100 points of its target.
    static constexpr float kSpeed = 7, kCloseSpeed = 10;
    /// Degrees it may turn in one frame.
    static constexpr float kTurnLimit = 10;

    /// A missile of `kind` at `from`, homing on `target` (may be null). `side` is the
    /// launcher's side (+1 or -1). Launch mode 0 and 1 loop out to either side; any
    /// other mode flies to `aim` first. Null when the frame is missing.
    static Bull1* create(int kind, const engine::Vec2& from, EnemySpriteBase* target, BulletDelegate* delegate, int side,
                         const engine::Vec2& aim, int launchMode);
    ~Bull1() override;

    /// Starts homing.
    virtual void changeStatus();
    /// With a line, a missile launched without a target curves back to straight up.
    virtual bool getisLine() const { return isLine; }
    virtual void setisLine(bool on) { isLine = on; }

    /// The base step, then the turn and the move while homing.
    void update(float dt) override;

    /// Heading (0 up, clockwise degrees, in -180..180) from `from` towards `point`.
    static float headingTowards(const engine::Vec2& from, const engine::Vec2& point);

    EnemySpriteBase* getTarget() const { return target; }
    bool isHoming() const { return homing; }
    float getSpeed() const { return speed; }
    int getSide() const { return side; }

protected:
    explicit Bull1(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& from, EnemySpriteBase* target, int side, const engine::Vec2& aim,
                  int launchMode);
    void turnTowards(const engine::Vec2& point);
    void flyOn();

    bool isLine = true;
    EnemySpriteBase* target = nullptr; // counted
    float speed = kSpeed;
    bool hasTarget = false;
    bool homing = false;
    int side = 1;
};
