#pragma once
#include "engine/base/Ref.h"

// The main gun: weaving pairs of shots, or the large shots of the slay attack.
class PlayerBullet : public engine::Ref {
public:
    /// A new gun; the caller owns the reference.
    static PlayerBullet* create() { return new PlayerBullet(); }

    virtual int getType() const { return type; }
    virtual void setType(int t) { type = t; }
    /// Seconds between volleys.
    virtual float getInTime() const { return inTime; }
    virtual void setInTime(float t) { inTime = t; }
    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }

protected:
    PlayerBullet() = default;

    int type = 0;
    float inTime = 0.05f;
    float deamage = 0.7f;
    float timer = 0;
    // The weaving streams close in and open out continuously.
    float weaveInner = 0;
    bool weaveInnerUp = false;
    float weaveOuter = 0;
    bool weaveOuterUp = true;
};
