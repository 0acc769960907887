/*
 * Turns a point and an effect kind into sprites, particle bursts and sounds, and rolls the item
 * drops of destroyed turret ships. Requests enter through addHitEffect, which filters and counts
 * them; showHitEffect picks the recipe and answers whether the request was accepted. Timers that
 * advance moves forward hold back the kinds that would otherwise flood the screen, so it has to
 * run as the battle runs. Some kinds also change the battle: a small ship's explosion can lower
 * the wave count, and a turret ship's can put a pickup on the field.
 */
#include <cmath>
#include <cstdio>

#include "battle/HitEffects.h"

#include "battle/GameLayer.h"
#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "persistence/GameSettings.h"
#include "player/AnimationManger.h"
#include "player/Hero.h"
#include "projectiles/BullMenoy.h"

using namespace engine;

namespace {

constexpr float kRateLimit = 0.05f;    // sparks, puffs and hero flashes at most this often
// Counts every child of the player layer, not just particle emitters.
constexpr int kBurstCap = 9;           // capped bursts only while the player layer holds at most this many
constexpr int kBurstZ = -1000;
constexpr float kNearOrigin = 0.01f;   // callers pass the origin when they have no point
constexpr float kScatter = 50;
constexpr float kWideScatter = 150;

// Registry animations the effects play.
constexpr int kAnimSmoke = 0, kAnimSpark = 4, kAnimExplosion = 5, kAnimTurretBlast = 6, kAnimGlow = 7;

// Drop chances out of 100.
constexpr float kDropChance = 12.5f, kBetterDropChance = 22.5f;
// Upper bounds of one roll from 0 to 100: power 60 in 100, combo 15, shield 15, and repair the
// last 10.
constexpr float kPowerBelow = 60, kComboBelow = 75, kShieldBelow = 90;

float scatter(float range) { return range * randomMinus1To1(); }
// x and y are rolled apart, so points fill a square round p, not a circle.
Vec2 scattered(const Vec2& p, float range) { return p + Vec2(scatter(range), scatter(range)); }

// The frame animations of the registry end by removing their sprite.
FiniteTimeAction* animateThenRemove(int animation)
{
    Animation* a = AnimationManger::sharedAnimationManger()->getAnimaion(animation);
    // Without its animation the sprite would stay on stage, so it is removed at once.
    if (!a) return RemoveSelf::create();
    return Sequence::create({Animate::create(a), RemoveSelf::create()});
}

// With reduced flashing the battlefield's bursts of light are dimmed, so
// none lights up a large part of the screen.
void calm(Sprite* s)
{
    if (s && GameSettings::shared().reducedFlashing()) s->setOpacity(GameSettings::kCalmOpacity);
}

} // namespace

// All the limiters count up from their last accepted effect; without this step a timer that was
// reset would stay at zero and block its kinds.
void HitEffects::advance(float dt)
{
    sparkTime += dt;
    puffTime += dt;
    flashTime += dt;
    drawnFlashTime += dt;
    beamSparkTime += dt;
}

// A refusal leaves the timer running. At 0.04 s the call is refused, and at 0.06 s it passes and
// the timer starts again from zero.
bool HitEffects::passRateLimit(float& timer)
{
    if (timer < kRateLimit) return false;
    timer = 0;
    return true;
}

// With a positive showAfter the sprite is on stage from the start but hidden, and its animation
// begins only when it is shown. Returns null when the frame is missing.
Sprite* HitEffects::effectSprite(const char* frame, const Vec2& at, int animation, float showAfter)
{
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    if (!s) return nullptr;
    s->setPosition(at);
    if (showAfter > 0) {
        s->setVisible(false);
        s->runAction(Sequence::create({DelayTime::create(showAfter), Show::create(), animateThenRemove(animation)}));
    } else {
        s->runAction(animateThenRemove(animation));
    }
    calm(s);
    battle.addEffect(s, 0);
    return s;
}

void HitEffects::burst(const char* file, const Vec2& at, bool capped)
{
    // The test is "more than nine", so a tenth child can still be added. Uncapped bursts skip it.
    if (capped && field.playerLayer->getChildrenCount() > static_cast<std::size_t>(kBurstCap)) return;
    JoniyNode* emitter = ParticleManger::shareManger()->getParticle(file);
    if (!emitter) return;
    emitter->setPosition(at);
    emitter->setAutoRemoveOnFinish(true);
    // The low z draws the particles behind the rest of the player layer.
    field.playerLayer->addChild(emitter, kBurstZ);
}

// The stretched flash of kinds 1 and 3.
void HitEffects::flash(const Vec2& at)
{
    Sprite* s = Sprite::createWithSpriteFrameName("e15.png");
    if (!s) return;
    s->setPosition(at);
    s->setFlipY(true);
    s->setScaleX(0.36f);
    s->setScaleY(0.13f);
    // Grows from 0.36 by 0.13 to 1.4 by 3.0 while fading, all within 0.2 s, and then removes
    // itself.
    s->runAction(Sequence::create({Spawn::create({ScaleTo::create(0.2f, 1.4f, 3.0f), FadeOut::create(0.2f)}),
                                   RemoveSelf::create()}));
    calm(s);
    battle.addEffect(s, 0);
}

// The spark of plane 1's lock-on beam, drawn in the bullet batch; brighter
// and quicker the higher the power.
void HitEffects::lockOnSpark(const Vec2& at)
{
    float level = static_cast<float>(field.powerLevel);
    Sprite* s = Sprite::createWithSpriteFrameName(randomFraction() < 0.5f ? "baodian1.png" : "baodian2.png");
    if (!s) return;
    s->setScale(0.3f + 0.25f * randomFraction());
    s->setRotation(360 * randomFraction());
    // The sprite and its particle burst share this one scattered point, so they stay together.
    Vec2 p = scattered(at, kScatter);
    s->setPosition(p);
    // At power 0 the stretch is 0.5 to 1.5 and the fade 0.2 s; at power 7 they are 1.2 to 2.2 and
    // 0.13 s.
    float stretch = 0.5f + randomFraction() + level / 10;
    float grow = randomFraction();
    float fade = 0.2f - level / 100;
    s->runAction(Sequence::create({ScaleTo::create(grow, 1.0f, stretch),
                                   Spawn::create({ScaleTo::create(fade, 1.0f), FadeOut::create(fade)}),
                                   RemoveSelf::create()}));
    field.bulletLayer->addChild(s);
    burst("particle/p5.plist", p, false);
}

void HitEffects::heroFlash(const Vec2& at)
{
    // Calm: the plane flashes at most three times a second however often it
    // is hit; the hit counts all the same.
    if (GameSettings::shared().reducedFlashing()) {
        // Uses a timer of its own because flashTime restarts with each hit that passes the 0.05 s
        // limit. Under steady fire that one would never build up to the longer gap needed here.
        if (drawnFlashTime < 1 / GameSettings::kMaxCalmFlashesPerSecond) return;
        drawnFlashTime = 0;
    }
    Sprite* s = Sprite::createWithSpriteFrameName("hero1.png");
    if (!s) return;
    s->setPosition(at);
    s->setScale(0.1f);
    // The turn and the grow-then-fade both last 0.2 s, so the half turn ends as the sprite removes
    // itself.
    s->runAction(Spawn::create({Sequence::create({ScaleTo::create(0.1f, 1.0f), FadeOut::create(0.1f), RemoveSelf::create()}),
                                RotateTo::create(0.2f, 180)}));
    calm(s);
    battle.addEffect(s, 0);
}

// An explosion sprite scaled round `scale`, give or take 0.1.
void HitEffects::scaledBlast(const char* frame, const Vec2& at, int animation, float scale)
{
    // The scale is set after the sprite has joined the batch; a missing frame gives null and
    // nothing is scaled.
    if (Sprite* s = effectSprite(frame, at, animation)) s->setScale(scale + 0.1f * randomMinus1To1());
}

void HitEffects::addHitEffect(const Vec2& point, int kind)
{
    // Both coordinates must be near zero: (0, 300) is still a valid point.
    if (std::fabs(point.x) < kNearOrigin && std::fabs(point.y) < kNearOrigin) return;
    // The range check also guards the index into shown below.
    if (kind < 0 || kind > hit::kLast) return;
    // Effects refused by a rate limit, or of a kind without a recipe, are not counted.
    if (!showHitEffect(point, kind)) return;
    ++shown[kind];
}

// True means the request was accepted, even if a sprite or burst was left out because of the cap,
// missing art or the calm setting.
bool HitEffects::showHitEffect(const Vec2& point, int kind)
{
    SoundManger* sounds = SoundManger::shareManger();
    switch (kind) {
    case hit::kSpark:
    case hit::kSlayShotA:
    case hit::kSlayShotB:
        // The three kinds share one timer, so a slay shot's spark can hold back an ordinary one.
        if (!passRateLimit(sparkTime)) return false;
        effectSprite("e0.png", point, kAnimSpark);
        burst("particle/p10.plist", point, true);
        return true;
    case hit::kFlashBurst:
        flash(point);
        burst("particle/p9.plist", point + Vec2(0, 100), true);
        return true;
    case hit::kBeamHit:
        effectSprite("e0.png", point, kAnimSpark);
        burst("particle/p4.plist", point, true);
        return true;
    case hit::kMissileHit:
        flash(point);
        burst("particle/p5.plist", point, true);
        return true;
    case hit::kGlow:
        effectSprite("e21.png", point, kAnimGlow);
        burst("particle/p7.plist", point, true);
        return true;
    case hit::kPuff:
        if (!passRateLimit(puffTime)) return false;
        burst("particle/p12.plist", point, false);
        return true;
    case hit::kLockOnSpark: {
        // The gap shrinks with power: 0.08 s at level 0, 0.05 s at 3 and 0.02 s at 6. Level 7
        // would give 0.01 s and is held at 0.02 s.
        float interval = std::fmax(0.02f, 0.08f - static_cast<float>(field.powerLevel) / 100);
        if (beamSparkTime < interval) return false;
        beamSparkTime = 0;
        lockOnSpark(point);
        return true;
    }
    case hit::kThreeTurretShipDown:
        sounds->playSoundAt(sound::kBigBlast, point);
        effectSprite("e30.png", point, kAnimSmoke);
        // The second smoke follows 0.05 to 0.45 s after the first, so the blast seems to spread.
        effectSprite("e30.png", scattered(point, kScatter), kAnimSmoke, 0.05f + 0.4f * randomFraction());
        effectSprite("bao1.png", scattered(point, kScatter), kAnimExplosion);
        burst("particle/p6.plist", point, true);
        slayLogic(point);
        return true;
    case hit::kTurretLost:
        sounds->playSoundAt(sound::kSmallBlast, point);
        effectSprite("e16.png", point, kAnimTurretBlast);
        burst("particle/p6.plist", point, true);
        return true;
    case hit::kSmallShipDown:
        sounds->playSoundAt(sound::kSmallBlast, point);
        if (randomFraction() < 0.4f) scaledBlast("e30.png", point, kAnimSmoke, 0.6f);
        else scaledBlast("bao1.png", point, kAnimExplosion, 0.4f);
        burst("particle/p6.plist", point, true);
        // A small ship's explosion is also what counts it out of the current wave. While a
        // formation is pending the count is left alone.
        if (!battle.isFormationPending()) battle.setWaveLeft(battle.getWaveLeft() - 1);
        return true;
    case hit::kTurretShipDown:
        sounds->playSoundAt(sound::kBigBlast, point);
        scaledBlast("bao1.png", point, kAnimExplosion, 0.5f);
        // Each glow gets its own delay of up to 0.4 s.
        for (int i = 0; i < 3; ++i) effectSprite("e21.png", scattered(point, kScatter), kAnimGlow, 0.4f * randomFraction());
        burst("particle/p6.plist", point, true);
        slayLogic(point);
        return true;
    case hit::kHeroFlash:
        if (!passRateLimit(flashTime)) return false;
        heroFlash(point);
        return true;
    case hit::kHeroDown:
        sounds->playSoundAt(sound::kBigBlast, point);
        effectSprite("bao1.png", point, kAnimExplosion);
        for (int i = 0; i < 3; ++i) {
            effectSprite("e30.png", scattered(point, kScatter), kAnimSmoke, 0.4f * randomFraction() + 0.02f * i);
            effectSprite("e21.png", scattered(point, kWideScatter), kAnimGlow);
        }
        // Uncapped, so the hero's explosion keeps its particles however full the layer is.
        burst("particle/p6.plist", point, false);
        return true;
    default:
        return false; // kinds nobody draws
    }
}

// Uses two separate rolls, one for whether anything drops and one for what it is. While
// lastDropType is -1 nothing has dropped yet, and both are skipped in favour of a power item.
void HitEffects::slayLogic(const Vec2& point)
{
    int type = item::kPower;
    if (lastDropType != -1) {
        float chance = GameLayer::propStatus[4] == 1 ? kBetterDropChance : kDropChance;
        // With the better-drops prop 22.5 in 100 pass, otherwise 12.5. A miss leaves lastDropType
        // as it was.
        if (100 * randomFraction() >= chance) return;
        float r = 100 * randomFraction();
        // The bounds are tested in rising order, so a roll of 70 fails 60, passes 75 and gives a
        // combo.
        type = r < kPowerBelow ? item::kPower : r < kComboBelow ? item::kCombo : r < kShieldBelow ? item::kShield : item::kRepair;
    }
    // The first drop of a battle is always a power-up.
    lastDropType = type;
    battle.addPickup(BullMenoy::create(type, point, field.hero, &battle));
}
