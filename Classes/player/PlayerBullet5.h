#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// The muzzle streaks of plane 1's lock-on beam; they deal no damage.
class PlayerBullet5 : public engine::Ref {
public:
    /// A new streak maker; the caller owns the reference.
    static PlayerBullet5* create() { return new PlayerBullet5(); }

    /// Seconds between streaks.
    virtual float getIntTime() const { return intTime; }
    virtual void setIntTime(float t) { intTime = t; }

    /// The battle's bullet layer the streaks are drawn in; not owned.
    void setLayer(engine::Node* bulletLayer) { layer = bulletLayer; }
    /// Draws a streak at `from` once `intTime` has passed.
    void newBullet(float dt, const engine::Vec2& from);

protected:
    PlayerBullet5() = default;

    engine::Node* layer = nullptr;

    float intTime = 0.1f;
    float timer = 0;
};
