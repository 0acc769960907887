#pragma once
#include "engine/base/Ref.h"

// The muzzle streaks of plane 1's lock-on beam; they deal no damage.
class PlayerBullet5 : public engine::Ref {
public:
    /// A new streak maker; the caller owns the reference.
    static PlayerBullet5* create() { return new PlayerBullet5(); }

    /// Seconds between streaks.
    virtual float getIntTime() const { return intTime; }
    virtual void setIntTime(float t) { intTime = t; }

protected:
    PlayerBullet5() = default;

    float intTime = 0.1f;
    float timer = 0;
};
