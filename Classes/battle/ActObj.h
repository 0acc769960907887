#pragma once
#include "engine/base/Ref.h"

class EnemySpriteBase;

// One aiming slot of the homing weapons: which enemy (and which part of it)
// the slot has claimed, and how far it is from the hero.
class ActObj : public engine::Ref {
public:
    /// Squared distance of a free slot (500 points): anything at or beyond it is let go.
    static constexpr int kFreeDistanceSq = 250000;
    /// Squared distance of a slot that has never been used.
    static constexpr int kUnsetDistanceSq = 9999999;
    /// No part aimed at.
    static constexpr int kNoPart = -2;

    /// An empty slot, autoreleased.
    static ActObj* create();

    EnemySpriteBase* getTarget() const { return target; }
    /// Holds a counted reference to the new target (null frees the slot's target).
    void setTarget(EnemySpriteBase* enemy);
    int getPart() const { return part; }
    void setPart(int p) { part = p; }
    int getDistanceSq() const { return distanceSq; }
    void setDistanceSq(int d) { distanceSq = d; }

private:
    ActObj() = default;
    ~ActObj() override;

    EnemySpriteBase* target = nullptr;
    int part = kNoPart;
    int distanceSq = kUnsetDistanceSq;
};
