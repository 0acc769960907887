/*
 * Builds the player's plane and runs its touch steering, turn and shape-change animations,
 * shields, damage and revival. A touch handler moves the plane and starts a banking animation;
 * update counts the time since the last drag and levels the plane out. Animations pass through
 * playByIndex, which marks one as playing until animationFinsh clears the mark, and drags start no
 * turn in between. Shields and damage meet in one flag, invulnerable, which the callers of
 * addShield raise and delHoods settles when the shield's timing ends. Planes without touch control
 * skip the input, entry shield, glow and flame handling.
 */
#include "player/Hero.h"

#include "battle/BattleCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/GameLayer.h"
#include "effects/SoundManger.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/app/Director.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

// The battlefield the plane may roam: the whole design screen.
// Hit square side: the plane is hit only near its centre.
constexpr float kHitSquare = 30;
const Vec2 kStartPosition(240, 200);

GameLayer* battle() { return GameLayer::shareGameLayer(); }

// False also when no battle layer exists, so a caller that got true may use battle() without a
// null check.
bool inPlay()
{
    GameLayer* layer = battle();
    return layer && layer->getGameStatus() == kGamePlaying;
}

} // namespace

Hero* Hero::createWithSpriteFrameName(const std::string& frameName, bool touch)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    auto* hero = new Hero();
    hero->setMpartent(battle());
    // The new plane holds one reference of its own, so release destroys it when init fails; on
    // success autorelease hands that reference over.
    if (!hero->init(frame, touch)) {
        hero->release();
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

// --- stage life --------------------------------------------------------------

void Hero::onEnter()
{
    dragging = false;
    invulnerable = true;
    if (isTouch) {
        addShield(1, 3);
        Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, 50, true, this);
        addGlow();
    }
    ActionSprite::onEnter();
    const Size& s = getContentSize();
    // Centred in the sprite's own coordinates: a 100 by 80 picture gives a square from (35, 25) to
    // (65, 55).
    localRect = Rect(s.width * 0.5f - kHitSquare / 2, s.height * 0.5f - kHitSquare / 2, kHitSquare, kHitSquare);
}

void Hero::onExit()
{
    if (isTouch) Director::getInstance().getTouchDispatcher().removeDelegate(this);
    ActionSprite::onExit();
}

// Only ends protection, never starts it: callers set invulnerable themselves, and delHoods runs
// after hold + fade seconds, so (1, 3) lasts 4.
Sprite* Hero::addShield(float hold, float fade, int actionTag)
{
    // Without its picture the shield still has to end on time.
    Sprite* shield = SpriteFrameCache::getInstance().hasSpriteFrame("e15.png")
                         ? Sprite::createWithSpriteFrameName("e15.png")
                         : Sprite::create();
    shield->setFlipY(true);
    shield->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    shield->setBlendFunc(BlendFunc::additive());
    addChild(shield);
    Action* timing = Sequence::create({DelayTime::create(hold), FadeOut::create(fade),
                                       CallFuncN::create([this](Node* n) { delHoods(n); })});
    timing->setTag(actionTag);
    shield->runAction(timing);
    return shield;
}

void Hero::addGlow()
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    // Runs up and back down, so the loop has no jump; 8 frames at 0.05 s make a 0.4 s pulse.
    for (int n : {1, 2, 3, 4, 4, 3, 2, 1}) {
        char name[24];
        std::snprintf(name, sizeof name, "playLf%d.png", n);
        frames.push_back(cache.getSpriteFrameByName(name));
    }
    Sprite* glow = Sprite::createWithSpriteFrameName("playLf1.png");
    if (!glow) return;
    glow->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(glow);
    glow->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.05f))));
}

void Hero::delHoods(Node* shieldSprite)
{
    // A shield that runs out during the super attack leaves the attack's own guard on.
    invulnerable = getActionState() == kActionBs;
    if (shieldSprite) shieldSprite->removeFromParent();
}

void Hero::doInvulnerability()
{
    invulnerable = true;
    stopActionByTag(kShieldActionTag);
    addShield(4, 4, kShieldActionTag);
}

// --- touch ----------------------------------------------------------------

bool Hero::onTouchBegan(Touch* touch)
{
    if (isMiddle || dragging || !alive) return true;
    if (!inPlay()) return true;
    // The first tap zeroes the clock and a second within the window fires gameSlay. Setting 100
    // then makes the clock look long expired, so a third quick tap starts a new pair instead of
    // firing again.
    if (sinceTap > kDoubleTapWindow) {
        sinceTap = 0;
    } else {
        sinceTap = 100;
        battle()->gameSlay(0);
    }
    lastTouch = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    dragging = true;
    return true;
}

void Hero::onTouchMoved(Touch* touch)
{
    if (!dragging) return;
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    float dx = p.x - lastTouch.x, dy = p.y - lastTouch.y;
    // Small movements add up until one axis passes the threshold.
    if (!(std::abs(dx) > kDragThreshold) && !(std::abs(dy) > kDragThreshold)) return;
    sinceTap = 100; // a drag cancels a pending double tap
    idleTime = 0;
    Vec2 next = getPosition() + Vec2(dx, dy);
    if (!animPlaying) {
        if (dx > 0) toRight();
        else if (dx < 0) toLeft();
    }
    next.x = std::clamp(next.x, 0.0f, kDesignWidth);
    next.y = std::clamp(next.y, 0.0f, kDesignHeight);
    // Follows the finger even when the plane was clamped. At x = 10, a move of -30 stops at 0, and
    // a later +30 leads to 30 at once, without first making up the lost 20.
    lastTouch = p;
    setPosition(next);
}

void Hero::onTouchEnded(Touch*) { dragging = false; }

void Hero::onTouchCancelled(Touch*) { dragging = false; }

void Hero::update(float dt)
{
    if (!isTouch) return;
    sinceTap += dt;
    idleTime += dt;
    if (idleTime > kLevelOutDelay && turnAnim != -1 && !animPlaying) toNomal();
}

// --- animations -------------------------------------------------------------

void Hero::playTurn(int index)
{
    // A plane already banked this way holds its pose; continued dragging must not restart the
    // animation.
    if (index == turnAnim) return;
    turnAnim = index;
    playByIndex(index);
}

void Hero::toLeft() { playTurn(deformed ? 6 : 2); }

void Hero::toRight() { playTurn(deformed ? 8 : 4); }

// Each levelling animation sits right after its turn: 2 to 3, 4 to 5, 6 to 7, 8 to 9. With
// turnAnim at -1 the sum would be 0, the shape change, which is why update checks for -1 first.
void Hero::toNomal()
{
    int next = turnAnim + 1;
    if (next > 9) return;
    playByIndex(next);
    turnAnim = -1;
}

void Hero::toDeform()
{
    if (deformed) {
        restoration();
        return;
    }
    playByIndex(0);
    deformed = true;
}

void Hero::restoration()
{
    playByIndex(1);
    deformed = false;
}

// Null when no child has the tag or it is no particle system; callers test for that.
ParticleSystem* Hero::flame(int i) const { return dynamic_cast<ParticleSystem*>(getChildByTag(kFlameTags[i])); }

void Hero::setFlameRate(float rate)
{
    for (int i = 0; i < 2; ++i)
        if (ParticleSystem* f = flame(i)) f->setEmissionRate(rate);
}

void Hero::playByIndex(int i)
{
    animPlaying = true;
    ActionSprite::playByIndex(i);
    // The flames go out while the plane changes shape.
    if ((i == 0 || i == 1) && isTouch) setFlameRate(0);
    // Riders play the same index, so their animation lists must hold it too.
    if (!slayList) return;
    for (Node* n : *slayList)
        if (auto* rider = dynamic_cast<EffectSprite*>(n)) rider->playByIndex(i);
}

void Hero::animationFinsh()
{
    if (isTouch) {
        ParticleSystem* first = flame(0);
        // A rate under 100 means the flames were put out for a shape change; testing one is enough
        // because setFlameRate sets both.
        if (first && first->getEmissionRate() < 100) setFlameRate(500);
    }
    animPlaying = false;
}

// --- damage, death, revival -------------------------------------------------

void Hero::beDamage(float amount)
{
    if (invulnerable) return;
    if (!inPlay()) return;
    if (actionState != kActionNormal) return;
    lifePoints -= amount;
    if (lifePoints <= 0 && undying) lifePoints = 1; // a testing aid: hits still land, the plane stays
    // With 20 life left, a hit of 35 gives -15: the plane dies and life ends at 0, or at 1 when
    // undying is set.
    if (lifePoints <= 0) {
        toDead();
        lifePoints = 0;
    } else {
        SoundManger::shareManger()->playSoundAt(sound::kHeroHurt, getPosition());
    }
}

bool Hero::undying = false;

void Hero::toDead()
{
    // Hidden rather than removed, so reLive can bring the same object back.
    setVisible(false);
    alive = false;
    if (GameLayer* layer = battle()) {
        layer->addHitEffect(getPosition(), hit::kHeroDown);
        layer->gameFinish();
    }
}

void Hero::reLive()
{
    alive = true;
    setVisible(true);
    lifePoints = lifeTotalPoints;
    runAction(Blink::create(1, 3));
    invulnerable = true;
    addShield(1, 3);
    setPosition(kStartPosition);
}
