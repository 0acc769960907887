// The pilot in a real battle, through the host's input: a finger that came
// down while the battle held the plane (the super attack parks it in the
// middle and takes no drags) finds the plane not following and grips it
// again once it is free, instead of dragging on at nothing.
#include "HostFixture.h"
#include "Pilot.h"
#include "battle/GameLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "player/Hero.h"

using namespace engine;

namespace {

// A seed whose pilot keeps its eyes on the plane through the test.
constexpr uint64_t kSeed = 1;
// Far from where the pilot likes to fly, so it drags the plane the whole time.
const Vec2 kParked(100, 600);
// The plane is held this long with the finger on it, then let go.
constexpr int kHeldFrames = 30;
// By then a finger that keeps dragging at nothing would not yet have reached
// the screen's edge, where it lifts anyway.
constexpr int kFramesToFollow = 30;
constexpr float kFollowed = 20;

} // namespace

class PilotTest : public HostTest {};

TEST_F(PilotTest, GripsThePlaneAgainWhenItStopsFollowingTheFinger)
{
    ASSERT_NE(startBattle(), nullptr);
    GameLayer* layer = battleLayer();
    layer->holdLevelScript(true);
    Hero* hero = layer->getHero();
    hero->setInvulnerable(true);
    hero->setPosition(kParked);
    hero->setIsMiddle(true);

    Pilot pilot(kSeed);
    auto play = [&](int count) {
        for (int i = 0; i < count; ++i) {
            pilot.step(*input);
            frame();
        }
    };
    play(kHeldFrames);
    ASSERT_EQ(hero->getPosition(), kParked) << "a held plane takes no drags";

    hero->setIsMiddle(false);
    play(kFramesToFollow);
    EXPECT_GT(hero->getPosition().distance(kParked), kFollowed) << "the pilot has the plane again";
}
