#pragma once
#include "engine/base/Ref.h"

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

protected:
    explicit PlayerBullet3(engine::Node* layer) : playerLayer(layer) {}

    engine::Node* playerLayer;
    float deamage = 1.0f;
    float intTime = 1.0f;
    int type = 0;
    float timer = 100; // the first call fires at once
};
