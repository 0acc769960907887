#pragma once
#include "engine/base/Ref.h"

// The forward guns: two pairs of aimed shots, four pairs when upgraded.
class PlayerBullet4 : public engine::Ref {
public:
    /// A new gun; the caller owns the reference.
    static PlayerBullet4* create() { return new PlayerBullet4(); }

    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }
    virtual int getType() const { return type; }
    virtual void setType(int t) { type = t; }

protected:
    PlayerBullet4() = default;

    float deamage = 0.1f;
    int type = 0;
    float timer = 0;
};
