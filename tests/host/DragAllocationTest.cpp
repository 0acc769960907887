// A battle played with the mouse: button events and motion pushed onto SDL's
// queue go through the host's input handling, the finger and the touch
// dispatcher to the plane, and the frame is drawn by the backend the game
// picks for a window. Every allocator call of the process is counted frame by
// frame; only the frames that change the scenery or first read a file may
// make any (and the block pool its new chunks).
#include <SDL.h>

#include <cmath>

#include "HostFixture.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/render/BackendChoice.h"
#include "hud/MapLayer.h"
#include "player/Hero.h"
#include "support/AllocationCounter.h"
#include "support/FrameAllocations.h"

using namespace engine;

namespace {

// Two full swings of the drag a second, over most of the screen's width.
constexpr float kSwingsPerFrame = 2.0f / 60;
constexpr float kSwingPixels = 160;
constexpr int kGripX = 240, kGripY = 620;
// Long enough to hold the mouse down and let go again a few times.
constexpr int kDragFrames = 1500;
constexpr int kFramesPerPress = 300;

class DragAllocationTest : public HostTest {
protected:
    // The game's own window backend, as a window without a GPU gets it.
    RenderBackend* createBackend() override { return createWindowBackend(window); }
    void mouseButton(bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
};

TEST_F(DragAllocationTest, DraggingThePlaneInAWindowBattleAllocatesNothing)
{
    if (!testing_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    // The fixture's recorder keeps a journal of every touch; this test hears none.
    Director::getInstance().getTouchDispatcher().removeDelegate(&recorder);
    const bool undying = Hero::undying;
    Hero::undying = true;
    ASSERT_NE(startBattle(0), nullptr);
    // SDL makes its record of mouse buttons at the process's first click;
    // the right button (which plays no part) makes it here.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    push(click);
    click.type = SDL_MOUSEBUTTONUP;
    push(click);
    frames(120);

    testing_support::FrameAllocations tally;
    const auto sceneryChanging = [] {
        GameLayer* layer = GameLayer::runningLayer();
        return layer && layer->getTileMap() && layer->getTileMap()->isChangeSceneIng();
    };
    for (int i = 0; i < kDragFrames; ++i) {
        const int press = i % kFramesPerPress;
        const int x = kGripX + static_cast<int>(kSwingPixels * std::sin(6.2831853f * kSwingsPerFrame * static_cast<float>(i)));
        if (press == 0) mouseButton(true, x, kGripY);
        else if (press == kFramesPerPress - 1) mouseButton(false, x, kGripY);
        else mouseMotion(x, kGripY - press % 40);
        tally.count([&] { frame(); }, sceneryChanging);
    }
    Hero::undying = undying;

    EXPECT_GT(tally.steadyFrames(), kDragFrames / 2);
    EXPECT_EQ(tally.unexplainedAllocations(), 0u)
        << "first steady frame that allocated beyond the pool's growth: " << tally.firstUnexplainedFrame() << " of "
        << tally.steadyFrames() << " steady frames (" << tally.loadingFrames() << " loading)";
}

} // namespace
