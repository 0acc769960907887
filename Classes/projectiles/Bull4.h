#pragma once
#include "battle/GameTypes.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// The boss's spark field: a short electric arc crackling under the boss,
// redrawn with a new shape and tint every frame, that now and then throws a
// spinning spark at the hero from wherever the arc last flickered. The boss
// keeps one, adds it to the upper play layer at the layer's origin (so its
// points are the layer's), shows it while the pattern runs and steps it once
// per pattern step; the sparks are enemy bullets of their own.
class Bull4 : public engine::Node {
public:
    /// Leaves of the arc are split no finer than this.
    static constexpr float kLeafBelow = 20;
    /// The arc runs this far either side of the start point, with this jolt.
    static constexpr float kHalfSpan = 22, kDisplacement = 50;
    /// A spark is thrown once this much stepped time has passed (and a point was picked).
    static constexpr float kSparkInterval = 0.1f;
    /// Chance that a drawn segment offers its start as the next spark's origin.
    static constexpr float kSparkPointChance = 0.1f;
    /// Sparks aimed inside this box fly on to its edge.
    static constexpr float kBoxMinX = -50, kBoxMaxX = 410, kBoxMinY = -50, kBoxMaxY = 650;

    /// A spark field handing its sparks to `delegate`, autoreleased.
    static Bull4* create(BulletDelegate* delegate);

    /// Where sparks are thrown (the boss gives its aim point).
    virtual engine::Vec2 getTargetPoint() const { return targetPoint; }
    virtual void setTargetPoint(const engine::Vec2& p) { targetPoint = p; }
    /// Centre of the arc (the boss's position).
    virtual engine::Vec2 getStartPoint() const { return startPoint; }
    virtual void setStartPoint(const engine::Vec2& p) { startPoint = p; }
    /// How far below the start point the arc is drawn.
    virtual float getYoff() const { return yoff; }
    virtual void setYoff(float y) { yoff = y; }
    /// Copied onto every spark.
    virtual int getNewTag() const { return newTag; }
    virtual void setNewTag(int tag) { newTag = tag; }
    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }

    /// Adds `dt` to the spark timer; throws at most one spark, once the timer is past the interval and a point was picked.
    void update(float dt) override;
    /// The arc in a random tint of blue, white and violet, then the colour back to white.
    void draw(engine::Renderer& renderer) override;
    /// One arc from (x1, y1) to (x2, y2); a segment may pick the next spark's origin.
    void drawLightning(engine::Renderer& renderer, float x1, float y1, float x2, float y2, float displacement);

    /// Where a spark from `from` aimed at `target` flies to: a target inside the box is carried on to its edge.
    static engine::Vec2 sparkTarget(const engine::Vec2& from, const engine::Vec2& target);

    engine::Vec2 getSparkPoint() const { return sparkPoint; }
    bool isSparkReady() const { return sparkReady; }
    float getSparkTimer() const { return sparkTimer; }

protected:
    explicit Bull4(BulletDelegate* delegate) : delegate(delegate) {}
    ~Bull4() override = default;

private:
    void throwSpark();

    engine::Vec2 targetPoint;
    engine::Vec2 startPoint;
    float yoff = 20;
    int newTag = 0;
    float deamage = 0;
    float sparkTimer = 0;
    engine::Vec2 sparkPoint;
    bool sparkReady = false;
    BulletDelegate* delegate; // not owned
};
