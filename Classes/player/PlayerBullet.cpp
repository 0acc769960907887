/*
 * Fires the main gun: a timer gates the calls, and the type picks weaving pairs or a single big
 * shot. Each weave offset is kept between volleys and moves one step when its pair fires, so
 * successive shots trace a curve. Without a delegate nothing is handed over for display.
 */
#include "player/PlayerBullet.h"

#include <algorithm>
#include <cmath>

#include "battle/GameTypes.h"
#include "engine/base/Maths.h"
#include "player/WeaponTimer.h"
#include "projectiles/Bull0.h"

using namespace engine;

namespace {

constexpr int kPlainShot = 0;
constexpr int kSlayShotA = 31, kSlayShotB = 32;
constexpr int kSlayTagA = 11, kSlayTagB = 12;
constexpr uint8_t kDimmed = 200;
constexpr float kInnerHalfGap = 8, kInnerSwing = 16;
constexpr float kOuterHalfGap = 20, kOuterSwing = 40;

} // namespace

void PlayerBullet::newBullet(float dt, const Vec2& from, int z)
{
    // The timer must pass `inTime` strictly: at 0.05 and frames of 0.02 s, the third call (0.06)
    // fires.
    if (!volleyDue(timer, dt, inTime)) return;
    switch (type) {
    case 0:
        weavingPair(from, z);
        break;
    case 1:
        outerPair(from);
        weavingPair(from, z);
        break;
    case 2:
        bigShot(kSlayShotA, kSlayTagA, from, z);
        break;
    case 3:
        bigShot(kSlayShotB, kSlayTagB, from, z);
        break;
    default:
        break;
    }
}

// Two dimmed shots that close in and open out continuously.
void PlayerBullet::weavingPair(const Vec2& from, int z)
{
    // The offset runs from about 0 to 16 against a half gap of 8, so the two shots swap sides at
    // full swing.
    for (float x : {from.x - kInnerHalfGap + weaveInner, from.x + kInnerHalfGap - weaveInner}) {
        Bull0* shot = Bull0::create(delegate, kPlainShot, x, from.y);
        if (!shot) continue;
        shot->setDeamage(deamage);
        shot->setOpacity(kDimmed);
        if (delegate) delegate->bulletAdd(shot, z, 0);
    }
    // The sine makes the step largest, about 4, at mid-swing. The floor of 1 keeps the weave from
    // stalling at offset 0, where the sine is 0.
    float m = std::max(1.0f, 4 * maths::sin(weaveInner * 0.0625f * 3.14f));
    if (weaveInnerUp) {
        weaveInner += m;
        if (weaveInner > kInnerSwing) weaveInnerUp = false;
    } else {
        weaveInner -= m;
        if (weaveInner < 0) weaveInnerUp = true;
    }
}

// Two full-strength shots swinging wider, outside the weaving pair.
void PlayerBullet::outerPair(const Vec2& from)
{
    for (float x : {from.x - kOuterHalfGap + weaveOuter, from.x + kOuterHalfGap - weaveOuter}) {
        Bull0* shot = Bull0::create(delegate, kPlainShot, x, from.y);
        if (!shot) continue;
        shot->setDeamage(deamage);
        if (delegate) delegate->bulletAdd(shot, 0, 0);
    }
    // Steps stay within 2 to 6: 2 at offset 0, 6 at offset 20, where the sine alone would give
    // about 8.
    float m = std::clamp(8 * maths::sin(weaveOuter / kOuterSwing * 3.14f), 2.0f, 6.0f);
    if (weaveOuterUp) {
        weaveOuter += m;
        if (weaveOuter > kOuterSwing) weaveOuterUp = false;
    } else {
        weaveOuter -= m;
        if (weaveOuter < 0) weaveOuterUp = true;
    }
}

void PlayerBullet::bigShot(int kind, int tag, const Vec2& from, int z)
{
    Bull0* shot = Bull0::create(delegate, kind, from.x, from.y);
    if (!shot) return;
    shot->setNewTag(tag);
    shot->setDeamage(deamage);
    shot->setOpacity(kDimmed);
    if (delegate) delegate->bulletAdd(shot, z, 0);
}
