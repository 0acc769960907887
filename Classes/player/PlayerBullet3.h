#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class BulletDelegate;
class EnemySpriteBase;

namespace engine {
class Node;
}

// The homing-missile launcher.
class PlayerBullet3 : public engine::Ref {
public:
    /// A new launcher; `layer` is the player layer (kept for reference only). The caller owns the reference.
    static PlayerBullet3* create(engine::Node* layer) { return new PlayerBullet3(layer); }

    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }
    /// Seconds between volleys.
    virtual float getIntTime() const { return intTime; }
    virtual void setIntTime(float t) { intTime = t; }
    /// 0: a pair at the target; 1: the eight-missile fan of the slay attack.
    virtual int getType() const { return type; }
    virtual void setType(int t) { type = t; }

    /// Where the missiles go (the battle layer); not owned.
    void setDelegate(BulletDelegate* d) { delegate = d; }
    /// Fires a volley at `from` homing on `target` (may be null) once `intTime` has passed; true when one was due.
    bool newBullet(float dt, const engine::Vec2& from, EnemySpriteBase* target);

protected:
    explicit PlayerBullet3(engine::Node* layer) : playerLayer(layer) {}
    void launch(const engine::Vec2& from, EnemySpriteBase* target, int side, const engine::Vec2& aim, int mode);

    BulletDelegate* delegate = nullptr;

    engine::Node* playerLayer;
    float deamage = 1.0f;
    float intTime = 1.0f;
    int type = 0;
    float timer = 100; // the first call fires at once
};
