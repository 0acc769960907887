#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class BulletDelegate;

// The forward guns: two pairs of aimed shots, four pairs when upgraded.
class PlayerBullet4 : public engine::Ref {
public:
    /// A new gun; the caller owns the reference.
    static PlayerBullet4* create() { return new PlayerBullet4(); }

    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }
    virtual int getType() const { return type; }
    virtual void setType(int t) { type = t; }

    /// Where the shots go (the battle layer); not owned.
    void setDelegate(BulletDelegate* d) { delegate = d; }
    /// Fires its pairs every 0.1 s at `from`; the third argument is not used.
    void newBullet(float dt, const engine::Vec2& from, int unused);

protected:
    PlayerBullet4() = default;
    void pairs(const engine::Vec2& from, float rise);

    BulletDelegate* delegate = nullptr;

    float deamage = 0.1f;
    int type = 0;
    float timer = 0;
};
