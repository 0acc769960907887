/*
 * Builds one piece of a notice and hands its whole visible life to a single action sequence: fade
 * in, hop, wait, then fly up while fading out. The index picks the frame, the place in the row and
 * the delays, so pieces created together move as a wave without knowing of each other.
 */
#include "projectiles/Tip.h"

#include <cstdio>

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"

using namespace engine;

namespace {

constexpr float kPieceSpacing = 60;
constexpr float kRowOffsetX = -120;
constexpr float kRiseAbove = 60;
constexpr float kFadeInSeconds = 0.5f;
constexpr float kHopDelayPerPiece = 0.15f;
constexpr float kHopHeight = 50;
constexpr float kHopSeconds = 0.1f;
constexpr float kWaitPerPieceLeft = 0.05f;
constexpr float kFlyHeight = 860;
constexpr float kFlySeconds = 0.7f;
constexpr float kFlyEaseRate = 0.7f;
constexpr float kFadeOutSeconds = 0.5f;

} // namespace

Tip* Tip::create(int kind, int index, const Vec2& at, BulletDelegate* delegate)
{
    return makeProjectile(new Tip(delegate), [&](Tip* t) { return t->initNode(kind, at, index); });
}

bool Tip::initNode(int kind, const Vec2& at, int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "t%di%d.png", kind, index);
    btype = kind;
    if (!initWithSpriteFrameName(name)) return false;
    float i = static_cast<float>(index);
    setPosition(at.x + kPieceSpacing * i + kRowOffsetX, at.y + kRiseAbove);
    // Hidden first, so the piece does not show at full strength before the fade-in begins.
    setOpacity(0);
    // The two delays add up so that piece i takes off after 0.9 + 0.1 * i seconds: 0.9 for piece
    // 0, 1.2 for piece 3.
    runAction(Sequence::create({FadeIn::create(kFadeInSeconds), DelayTime::create(kHopDelayPerPiece * i),
                                MoveBy::create(kHopSeconds, Vec2(0, kHopHeight)),
                                MoveBy::create(kHopSeconds, Vec2(0, -kHopHeight)),
                                DelayTime::create(kWaitPerPieceLeft * (4 - i)),
                                Spawn::create({EaseOut::create(MoveBy::create(kFlySeconds, Vec2(0, kFlyHeight)), kFlyEaseRate),
                                               FadeOut::create(kFadeOutSeconds)})}));
    return true;
}
