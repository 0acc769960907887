#pragma once
#include "engine/base/Ref.h"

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

protected:
    PlayerBullet1() = default;

    float deamage = 6.0f;
    int type = 0;
    float timer = 0;
};
