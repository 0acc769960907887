/*
 * Builds the hero's straight shots, which are driven entirely by actions: a move to kTopY at an
 * unchanged x, then removal. The kind chooses the image, the speed and the entry effect when the
 * shot is made. A hit arrives later through toDead, which goes by btype instead of the kind.
 */
#include "projectiles/Bull0.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;

namespace {

constexpr float kSwellSeconds = 0.1f;
constexpr float kStartScale = 0.01f;
constexpr float kCannonSpeed = 600;   // points a second, eased out
constexpr float kCannonEaseRate = 1.5f;
constexpr float kSlaySpeed = 2000;    // the big shots 31 and 32
constexpr float kPlainSpeed = 700;
constexpr float kBurstSeconds = 0.1f;
constexpr float kBurstScale = 2.0f;

} // namespace

Bull0* Bull0::create(BulletDelegate* delegate, int kind, float x, float y)
{
    return makeProjectile(new Bull0(delegate), [&](Bull0* b) { return b->initNode(kind, x, y); });
}

bool Bull0::initNode(int kind, float x, float y)
{
    // Kind 2 is the half-size cannon shot: it looks and bursts like kind 1.
    int shown = kind == 2 ? 1 : kind;
    if (!initWithKind(shown)) return false;
    setPosition(x, y);
    Vec2 top(x, kTopY);
    // Durations come from the remaining distance, so the pace does not depend on the starting
    // height: a plain shot from y 150 has 700 points to go and takes 1 s.
    float distance = kTopY - y;
    FiniteTimeAction* flight = nullptr;
    if (kind == 1 || kind == 2) {
        // Starts tiny and transparent, then grows and fades in while the flight is already under
        // way.
        setScale(kStartScale);
        setOpacity(0);
        runAction(FadeIn::create(kSwellSeconds));
        runAction(ScaleTo::create(kSwellSeconds, kind == 1 ? 1.0f : 0.5f));
        flight = EaseOut::create(MoveTo::create(distance / kCannonSpeed, top), kCannonEaseRate);
    } else if (kind == 31 || kind == 32) {
        flight = MoveTo::create(distance / kSlaySpeed, top);
    } else {
        flight = MoveTo::create(distance / kPlainSpeed, top);
    }
    runAction(Sequence::create({flight, RemoveSelf::create()}));
    return true;
}

void Bull0::toDead()
{
    if (btype == 0) {
        BullBase::toDead();
    } else if (btype == 1) {
        // The shot stops counting as alive at once, although its node stays for the 0.1 s burst.
        // The flight action is not stopped, so it goes on rising meanwhile.
        alive = false;
        runAction(Sequence::create({Spawn::create({FadeOut::create(kBurstSeconds), ScaleTo::create(kBurstSeconds, kBurstScale)}),
                                    RemoveSelf::create()}));
    }
    // The big shots fly on.
}
