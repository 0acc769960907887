/*
 * Runs the blast on the bullet itself and gives the shock ring to the delegate's upper layer as a
 * separate sprite with its own actions. create calls initNode, which starts both at once; the two
 * getters then read the ring's live scale. A counted reference keeps the ring valid for them after
 * it has removed itself from the stage.
 */
#include "projectiles/Bull7.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "persistence/GameSettings.h"
#include "player/AnimationManger.h"

using namespace engine;

namespace {

constexpr int kBombKind = 7;
constexpr int kBlastAnimation = 2;
constexpr float kRingStartScale = 0.1f;
constexpr float kRingWait = 0.6f;
constexpr float kRingGrowSeconds = 0.3f;
constexpr float kRingEndScale = 5.0f;
constexpr float kRingFadeDelay = 0.2f;
constexpr float kRingFadeSeconds = 0.1f;

} // namespace

Bull7* Bull7::create(BulletDelegate* delegate, const Vec2& at)
{
    return makeProjectile(new Bull7(delegate), [&](Bull7* b) { return b->initNode(at); });
}

Bull7::~Bull7() { safeRelease(ring); }

bool Bull7::initNode(const Vec2& at)
{
    btype = kBombKind;
    deamage = 1.0f;
    if (!initWithSpriteFrameName("b2e0.png")) return false;
    setPosition(at);
    if (Animation* blast = AnimationManger::sharedAnimationManger()->getAnimaion(kBlastAnimation))
        runAction(Sequence::create({Animate::create(blast), RemoveSelf::create()}));
    else
        runAction(RemoveSelf::create());

    Sprite* r = Sprite::createWithSpriteFrameName("b2e91.png");
    if (!r) return false;
    assignRetained(ring, r);
    ring->setPosition(at);
    ring->setScale(kRingStartScale);
    ring->setVisible(false);
    if (mpartent) mpartent->upLayerAdd(ring, 0);
    // The fade waits 0.2 s and takes 0.1 s, so it ends with the 0.3 s growth; with the 0.6 s wait
    // the ring lasts 0.9 s.
    ring->runAction(Sequence::create(
        {DelayTime::create(kRingWait), Show::create(),
         Spawn::create({ScaleTo::create(kRingGrowSeconds, kRingEndScale),
                        Sequence::create({DelayTime::create(kRingFadeDelay), FadeOut::create(kRingFadeSeconds)})}),
         RemoveSelf::create()}));
    // The screen-wide ring and the blast, dimmed for reduced flashing.
    if (GameSettings::shared().reducedFlashing()) {
        setOpacity(GameSettings::kCalmOpacity);
        ring->setOpacity(GameSettings::kCalmOpacity);
    }
    return true;
}

// The pointer outlives the ring's time on stage, hence the isRunning test. During the hidden wait
// the ring is already on stage, so this gives 0.1 then.
float Bull7::getBulletscale() const { return ring && ring->isRunning() ? ring->getScale() : kNoRingScale; }

float Bull7::getBulletRadius() const
{
    return ring && ring->isRunning() ? ring->getContentSize().width * ring->getScale() * 0.5f : 0.0f;
}
