#pragma once
#include "projectiles/BullBase.h"

// A pickup. Coins (kind 0) fly to the hero, are drawn back to it whenever it
// comes within 200 points, and drop off the bottom otherwise. Items (power,
// combo bonus, repair, shield) drift and bounce round the screen with a
// trail and a spinning glint until the hero collects them.
class BullMenoy : public BullBase {
public:
    /// The coin kind; every other kind is an item.
    static constexpr int kCoin = 0;
    /// Seconds between two looks for the hero.
    static constexpr float kAttractInterval = 0.5f;
    /// A coin closer than this to the hero is drawn to it.
    static constexpr float kAttractDistance = 200;
    /// Items bounce inside this box.
    static constexpr float kBounceMinX = 10, kBounceMaxX = 470, kBounceMinY = 20, kBounceMaxY = 780;

    /// A pickup of `kind` at `at`, attracted to `target` (the hero). Null when the frame is missing.
    static BullMenoy* create(int kind, const engine::Vec2& at, engine::Sprite* target, BulletDelegate* delegate);
    ~BullMenoy() override;

    /// Replaces the unit step: follow the hero, bounce, leave the screen.
    void update(float dt) override;

    engine::Sprite* getTarget() const { return target; }
    const engine::Vec2& getVelocity() const { return velocity; }
    void setVelocity(const engine::Vec2& v) { velocity = v; }

protected:
    explicit BullMenoy(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& at, engine::Sprite* target);
    void flyToTarget();
    void addGlint(int kind);
    void bounce(float dt);

    engine::Sprite* target = nullptr; // counted
    float attractTimer = 0;
    engine::Vec2 velocity;
};
