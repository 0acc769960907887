#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class BulletDelegate;
class EnemySpriteBase;

// The side cannons: a pair of heavy shots with smoke trails once a second.
class PlayerBullet1 : public engine::Ref {
public:
    /// A new gun; the caller owns the reference.
    static PlayerBullet1* create() { return new PlayerBullet1(); }

    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }
    /// 0, 1 or 2: how far apart the pair flies.
    virtual int getType() const { return type; }
    virtual void setType(int t) { type = t; }

    /// Where the shots go (the battle layer); not owned.
    void setDelegate(BulletDelegate* d) { delegate = d; }
    /// Fires the pair once a second at `from`, added at `z`.
    void newBullet(float dt, const engine::Vec2& from, int z);

    /// Damage of each cannon shot (the generator's own damage is not used for them).
    static constexpr float kShotDamage = 2.0f;
    /// Smoke trail of a cannon shot, also given to the wing planes' missiles.
    static void addTrail(EnemySpriteBase* shot);

protected:
    PlayerBullet1() = default;

    BulletDelegate* delegate = nullptr;

    float deamage = 6.0f;
    int type = 0;
    float timer = 0;
};
