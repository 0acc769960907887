/*
 * Draws a flickering lightning bolt and throws sparks off it. Every visible draw builds a fresh
 * random line and may record a point on it; update uses up that point once its timer has passed
 * the interval. Sparks therefore depend on drawing having taken place. Each spark is a separate
 * projectile that inherits the bolt's tags and damage, is moved by its own actions and is handed
 * to the delegate.
 */
#include "projectiles/Bull4.h"

#include <cmath>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/DrawPrimitives.h"
#include "player/AnimationManger.h"
#include "projectiles/BullBase.h"
#include "projectiles/Lightning.h"

using namespace engine;

namespace {

// Sparks: two spinning stars, or a star flickering between both frames.
constexpr int kStarKind = 27, kOtherStarKind = 28;
constexpr float kStarChance = 0.3f, kOtherStarChance = 0.6f;
constexpr float kFastSpinSeconds = 0.1f, kSlowSpinSeconds = 0.5f;
constexpr float kSpinDegrees = -360;
constexpr float kStarScale = 0.6f, kStarScaleSpread = 0.2f;
constexpr int kFlickerAnimation = 3;
// A spark jinks to a point near where it was thrown, then flies to its target.
constexpr float kJink = 50;
constexpr float kSpeed = 5, kSpeedSpread = 3; // points a frame
constexpr float kFramesPerSecond = 60;

} // namespace

Bull4* Bull4::create(BulletDelegate* delegate)
{
    auto* b = new Bull4(delegate);
    if (!b->init()) {
        // A failed init still leaves the reference from new, which has to be given back here. On
        // success autorelease takes it over, so the caller must retain the bolt or add it to a
        // parent to keep it.
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

void Bull4::draw(Renderer& renderer)
{
    // A hidden bolt records no new spark points, though one recorded earlier can still be used by
    // update.
    if (!isVisible()) return;
    float red = randomFraction();
    float green = randomFraction();
    DrawPrimitives::setDrawColor4F(red, green, 1, 1);
    drawLightning(renderer, startPoint.x - kHalfSpan, startPoint.y - yoff, startPoint.x + kHalfSpan,
                  startPoint.y - yoff, kDisplacement);
    // The draw colour is shared static state, so it is set back to white for whatever is drawn
    // next.
    DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
}

void Bull4::drawLightning(Renderer& renderer, float x1, float y1, float x2, float y2, float displacement)
{
    const AffineTransform& toWorld = worldTransform();
    auto leaf = [&](float ax, float ay, float bx, float by) {
        DrawPrimitives::drawLine(renderer, toWorld, Vec2(ax, ay), Vec2(bx, by));
        // Several segments may pass this test in one draw; the last to do so wins, and it also
        // replaces a point still waiting from an earlier draw.
        if (randomFraction() < kSparkPointChance) {
            sparkPoint = Vec2(ax, ay);
            sparkReady = true;
        }
    };
    lightning::midpointDisplace(x1, y1, x2, y2, displacement, kLeafBelow, leaf);
}

void Bull4::update(float dt)
{
    sparkTimer += dt;
    // The timer keeps growing while no point is ready, so after a long wait the first recorded
    // point throws a spark at once. Clearing the flag means the next spark needs a newly recorded
    // point.
    if (sparkTimer <= kSparkInterval || !sparkReady) return;
    sparkTimer = 0;
    sparkReady = false;
    throwSpark();
}

// A target inside the box is pushed out along the line from the start to the box edge, so the
// spark passes through it and on. A target on or outside the edge is returned unchanged.
Vec2 Bull4::sparkTarget(const Vec2& from, const Vec2& target)
{
    bool inside = target.x > kBoxMinX && target.x < kBoxMaxX && target.y > kBoxMinY && target.y < kBoxMaxY;
    if (!inside) return target;
    float dx = from.x - target.x, dy = from.y - target.y;
    if (dx == 0) return Vec2(from.x, dy > 0 ? kBoxMinY : kBoxMaxY);
    // The longer component picks the edge. From (300, 400) towards (200, 350), dx is 100 and dy
    // 50, so the left edge is used and y drops 1 point for every 2 points moved left.
    if (std::fabs(dx) > std::fabs(dy)) {
        float x = dx > 0 ? kBoxMinX : kBoxMaxX;
        return Vec2(x, from.y + (x - from.x) * dy / dx);
    }
    // dy cannot be 0 here: it is at least as large as dx in size, and a dx of 0 has already
    // returned.
    float y = dy > 0 ? kBoxMinY : kBoxMaxY;
    return Vec2(from.x + (y - from.y) * dx / dy, y);
}

void Bull4::throwSpark()
{
    // One draw settles both image and motion: below 0.3 the first star spins, from 0.3 up to 0.6
    // the second one does, and from 0.6 the first star flickers and spins more slowly.
    float look = randomFraction();
    bool flicker = look >= kOtherStarChance;
    BullBase* spark = BullBase::create(look < kStarChance || flicker ? kStarKind : kOtherStarKind, delegate);
    if (!spark) return; // the frame cache has named the missing frame
    spark->setOutType(true);
    if (!flicker) {
        spark->runAction(RepeatForever::create(RotateBy::create(kFastSpinSeconds, kSpinDegrees)));
        spark->setScale(kStarScale + kStarScaleSpread * randomMinus1To1());
    } else {
        if (Animation* a = AnimationManger::sharedAnimationManger()->getAnimaion(kFlickerAnimation))
            spark->runAction(RepeatForever::create(Animate::create(a)));
        spark->runAction(RepeatForever::create(RotateBy::create(kSlowSpinSeconds, kSpinDegrees)));
    }
    spark->setTag(getTag());
    spark->setNewTag(newTag);
    spark->setDeamage(deamage);

    const Vec2 from = sparkPoint;
    const Vec2 to = sparkTarget(from, targetPoint);
    // Separate statements fix the order of the random draws, which C++ leaves open for function
    // arguments.
    float jx = kJink * randomMinus1To1();
    float jy = kJink * randomMinus1To1();
    const Vec2 jink = from + Vec2(jx, jy);
    // A random factor of 0 gives 5 * 60 = 300 points a second. The spread is smaller than the
    // base, so a factor of -1 still leaves 120 and the divisions below stay valid.
    float speed = (kSpeed + kSpeedSpread * randomMinus1To1()) * kFramesPerSecond;
    spark->setPosition(from);
    // Doubling the time makes the first leg half as fast: a jink 50 points away at 300 points a
    // second takes 0.33 s.
    spark->runAction(Sequence::create({MoveTo::create(2 * from.distance(jink) / speed, jink),
                                       MoveTo::create(jink.distance(to) / speed, to), RemoveSelf::create()}));
    if (delegate) delegate->bulletAdd(spark, 0, 1);
}
