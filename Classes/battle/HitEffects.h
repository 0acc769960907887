#pragma once
#include "battle/BattleCodes.h"
#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
} // namespace engine

class GameLayer;
struct Battlefield;

// The battle's catalogue of hit effects and the item drops of turret ships.
// Every hit, explosion and flash on the battlefield is drawn here by kind;
// units only ask the battle layer for a kind at a point. It owns the effects'
// rate limiters, the count of effects shown and the last drop.
class HitEffects {
public:
    HitEffects(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    /// The frame step: the rate limiters' clocks.
    void advance(float dt);
    /// Shows the effect of `kind` at `point` (the origin means no point: nothing).
    void addHitEffect(const engine::Vec2& point, int kind);
    /// Possibly drops an item where a turret ship exploded.
    void slayLogic(const engine::Vec2& point);
    /// The spark limiter set part way (the super attack's sweep lets about half of its sparks through).
    void setSparkTime(float t) { sparkTime = t; }

    int getLastDropType() const { return lastDropType; }
    int getShown(int kind) const { return kind >= 0 && kind <= hit::kLast ? shown[kind] : 0; }

private:
    bool showHitEffect(const engine::Vec2& point, int kind);
    static bool passRateLimit(float& timer);
    engine::Sprite* effectSprite(const char* frame, const engine::Vec2& at, int animation, float showAfter = 0);
    void burst(const char* file, const engine::Vec2& at, bool capped);
    void flash(const engine::Vec2& at);
    void lockOnSpark(const engine::Vec2& at);
    void heroFlash(const engine::Vec2& at);
    void scaledBlast(const char* frame, const engine::Vec2& at, int animation, float scale);

    Battlefield& field;
    GameLayer& battle;
    int lastDropType = -1;
    float sparkTime = 0, puffTime = 0, flashTime = 0, beamSparkTime = 0;
    // Since the plane's hit flash was last drawn (reduced flashing draws fewer; play is the same).
    float drawnFlashTime = 0;
    int shown[hit::kLast + 1] = {};
};
