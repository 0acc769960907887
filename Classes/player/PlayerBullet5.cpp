/*
 * Draws short-lived streaks that rise, fade and remove themselves, so nothing here keeps track of
 * them after they join the layer.
 */
#include "player/PlayerBullet5.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "player/WeaponTimer.h"

using namespace engine;

namespace {

constexpr float kStreakSeconds = 0.12f;
constexpr float kStreakLength = 150;
constexpr float kFadeDelay = 0.03f;
constexpr float kFadeSeconds = 0.09f;

} // namespace

void PlayerBullet5::newBullet(float dt, const Vec2& from)
{
    // The timer is tested first, so it keeps running and restarting even while no layer is set.
    if (!volleyDue(timer, dt, intTime) || !layer) return;
    Sprite* streak = Sprite::createWithSpriteFrameName("zidan2.png");
    if (!streak) return;
    streak->setPosition(from);
    // The fade ends at 0.03 + 0.09 = 0.12 s, together with the move, so the streak is removed just
    // as it finishes rising.
    streak->runAction(Spawn::create({MoveBy::create(kStreakSeconds, Vec2(0, kStreakLength)),
                                     Sequence::create({DelayTime::create(kFadeDelay), FadeOut::create(kFadeSeconds),
                                                       RemoveSelf::create()})}));
    layer->addChild(streak);
}
