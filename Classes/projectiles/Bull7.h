#pragma once
#include "projectiles/BullBase.h"

namespace engine {
class Sprite;
}

// The screen bomb that ends the super attack: a blast at the hero and, after
// a moment, a shock ring that grows over the screen. Enemies the ring reaches
// are hit once; enemy bullets inside it are wiped out.
class Bull7 : public BullBase {
public:
    /// Scale reported once the ring is gone.
    static constexpr float kNoRingScale = 10.0f;

    /// A blast at `at`, its ring added through the delegate. Null when a frame is missing.
    static Bull7* create(BulletDelegate* delegate, const engine::Vec2& at);
    ~Bull7() override;

    /// The ring's scale while it is on stage, else 10.
    float getBulletscale() const;
    /// The ring's radius (width x scale / 2) while it is on stage, else 0.
    float getBulletRadius() const;
    engine::Sprite* getRing() const { return ring; }

protected:
    explicit Bull7(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(const engine::Vec2& at);

    engine::Sprite* ring = nullptr; // counted
};
