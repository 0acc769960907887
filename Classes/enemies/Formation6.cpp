#include "enemies/Formation.h"

#include "engine/base/Random.h"
#include "projectiles/MotionPaths.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

// The streams cross somewhere between y 400 and 600.
constexpr float kMidHeight = 500, kHeightSpread = 100;
// Chances of the layouts: 3 in 10 the braid, 3 in 10 the crossing, else the double braid.
constexpr float kBraidBelow = 0.3f, kCrossingBelow = 0.6f;

constexpr int kSteps = 6;
// Ships queue off screen 70 points apart and set off a third of a second
// apart; each crosses in 4 s however far back it queued, so the tail catches up.
constexpr float kFirstQueueX = 530, kQueueSpacing = 70;
constexpr float kStaggerDivisor = 3;
constexpr float kCross = 4;
constexpr float kLeftGoneX = -50, kRightGoneX = 530;
constexpr float kWeave = 60; // a negative weave swings on the cosine, so two ships braid

// One ship of each loop step: which side it comes from and how it weaves.
struct Stream {
    bool fromRight;
    float weave;
};
struct Layout {
    int streams;
    Stream stream[4];
};
constexpr Layout kLayouts[] = {
    {2, {{true, -kWeave}, {true, kWeave}}},                                      // braid from the right
    {2, {{true, kWeave}, {false, kWeave}}},                                      // two crossing streams
    {4, {{true, kWeave}, {true, -kWeave}, {false, kWeave}, {false, -kWeave}}}, // a braid from each side
};

} // namespace

Formation6* Formation6::createFormation(int shipKind, float life, float speed, BulletDelegate* delegate, float damage)
{
    auto* made = new Formation6();
    return finish(made, made->init(shipKind, life, speed, delegate, damage));
}

Formation6::Variant Formation6::variantFor(float draw)
{
    if (draw < kBraidBelow) return kBraid;
    if (draw < kCrossingBelow) return kCrossing;
    return kDoubleBraid;
}

bool Formation6::init(int shipKind, float life, float, BulletDelegate* battle, float damage)
{
    if (!beginWave(battle, shipKind, life, damage)) return false;
    float f = kMidHeight + randomMinus1To1() * kHeightSpread;
    const Layout& layout = kLayouts[variantFor(randomFraction())];
    for (int i = 0; i < kSteps; ++i) {
        float x = kFirstQueueX + kQueueSpacing * i;
        float s = i / kStaggerDivisor;
        for (int k = 0; k < layout.streams; ++k) {
            const Stream& stream = layout.stream[k];
            Vec2 start(stream.fromRight ? x : kDesignWidth - x, f);
            Vec2 end(stream.fromRight ? kLeftGoneX : kRightGoneX, f);
            launch({start}, {wait(s), SinMoveTo1::create(kCross, stream.weave, end)});
        }
    }
    return true;
}
