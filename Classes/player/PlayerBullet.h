#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class BulletDelegate;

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

    /// Where the shots go (the battle layer); not owned.
    void setDelegate(BulletDelegate* d) { delegate = d; }
    /// Adds `dt` to the timer and fires one volley at `from` once `inTime` has passed; shots are added at `z`.
    void newBullet(float dt, const engine::Vec2& from, int z);

    float getWeaveInner() const { return weaveInner; }
    bool isWeaveInnerUp() const { return weaveInnerUp; }
    float getWeaveOuter() const { return weaveOuter; }

protected:
    PlayerBullet() = default;
    void weavingPair(const engine::Vec2& from, int z);
    void outerPair(const engine::Vec2& from);
    void bigShot(int kind, int tag, const engine::Vec2& from, int z);

    BulletDelegate* delegate = nullptr;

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
