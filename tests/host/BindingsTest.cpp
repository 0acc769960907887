// Keys and pad buttons rebound on the options screen play the game in the
// host exactly as the defaults did, and the keys given away play nothing; a
// key pressed for the screen's rebinding never reaches the game.
#include <functional>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "battle/GameLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "hud/HudLayer.h"
#include "persistence/GameSettings.h"
#include "player/Hero.h"

using namespace engine;
using CB = ControlBindings;

namespace {

constexpr int kKeyJ = SDL_SCANCODE_J, kKeyI = SDL_SCANCODE_I;

// Each test changes the bindings in the shared GameSettings, sends keys or pad buttons through
// HostTest, runs frames, then judges the result by the hero's state and by the touches the
// fixture's recorder heard.
class BindingsTest : public HostTest {
protected:
    void TearDown() override
    {
        // The settings object is shared, so a rebinding or a capture still waiting for its key
        // would otherwise carry over into the next test.
        GameSettings::shared().resetBindings();
        GameSettings::shared().cancelCapture();
        HostTest::TearDown();
    }
    Hero* hero() { return battleLayer()->getHero(); }
    // A battle with a stored charge, the plane at rest and shield off, nothing recorded yet.
    void readyToSlay()
    {
        ASSERT_NE(startBattle(), nullptr);
        hero()->setPosition(240, 300);
        hero()->setInvulnerable(false);
        battleLayer()->getHud()->setCellsFull(1);
        // Cleared last, so touches recorded while the battle was starting do not count towards
        // taps().
        recorder.touches.clear();
    }
    // Counts touches by their Began phase alone, so a double tap gives 2 however many moves and
    // ends are recorded with it.
    int taps() const
    {
        int n = 0;
        for (const TouchRecord& t : recorder.touches) n += t.phase == TouchDispatcher::Phase::Began;
        return n;
    }
};

} // namespace

TEST_F(BindingsTest, AReboundSlayKeyOrButtonSlaysAndTheOldOneDoesNothing)
{
    // Each row pairs a rebinding with the input it takes away and the input it puts in its place,
    // so keyboard and pad go through the same checks.
    const struct {
        const char* what;
        std::function<void()> rebind;
        std::function<void(BindingsTest&, bool)> oldPress, newPress;
    } cases[] = {
        {"key J for Space", [] { ASSERT_TRUE(GameSettings::shared().bindKey(CB::Slay, 0, kKeyJ)); },
         [](BindingsTest& t, bool down) { t.key(SDL_SCANCODE_SPACE, down); },
         [](BindingsTest& t, bool down) { t.key(SDL_SCANCODE_J, down); }},
        {"pad Y for A", [] { ASSERT_TRUE(GameSettings::shared().bindPadButton(CB::PadSlay, SDL_CONTROLLER_BUTTON_Y)); },
         [](BindingsTest& t, bool down) { t.padButton(SDL_CONTROLLER_BUTTON_A, down); },
         [](BindingsTest& t, bool down) { t.padButton(SDL_CONTROLLER_BUTTON_Y, down); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the pad's round would start with J still bound from the keyboard's round.
        GameSettings::shared().resetBindings();
        c.rebind();
        readyToSlay();
        // The old input goes first: once the new one has started the slay, the check that the hero
        // is not slaying could no longer tell anything.
        c.oldPress(*this, true);
        c.oldPress(*this, false);
        frame();
        EXPECT_EQ(taps(), 0) << "the key given away plays nothing";
        EXPECT_NE(hero()->getActionState(), kActionSlay);
        c.newPress(*this, true);
        c.newPress(*this, false);
        frame();
        EXPECT_EQ(taps(), 2) << "the double tap";
        EXPECT_EQ(hero()->getActionState(), kActionSlay);
    }
}

TEST_F(BindingsTest, AReboundSteeringKeyDragsThePlane)
{
    ASSERT_TRUE(GameSettings::shared().bindKey(CB::Up, 0, kKeyI));
    ASSERT_NE(startBattle(), nullptr);
    hero()->setPosition(240, 300);
    hero()->setInvulnerable(true);
    frames(2);
    float before = hero()->getPositionY();
    key(SDL_SCANCODE_UP, true);
    frames(20);
    key(SDL_SCANCODE_UP, false);
    frames(2);
    EXPECT_NEAR(hero()->getPositionY(), before, 0.5f) << "the arrow given away steers nothing";
    key(SDL_SCANCODE_I, true);
    frames(20);
    key(SDL_SCANCODE_I, false);
    frames(2);
    EXPECT_GT(hero()->getPositionY(), before + 20) << "I now steers up";
}

TEST_F(BindingsTest, TheKeyPressedForARebindingIsTheScreensAlone)
{
    readyToSlay();
    GameSettings::shared().captureKey(CB::Slay, 0);
    key(SDL_SCANCODE_J, true);
    key(SDL_SCANCODE_J, false);
    frame();
    EXPECT_EQ(taps(), 0) << "the game does not see the key being bound";
    EXPECT_FALSE(GameSettings::shared().isCapturing());
    EXPECT_EQ(GameSettings::shared().bindings().key(CB::Slay, 0), kKeyJ);

    // The slot now holds J instead of its default, so finding J afterwards shows that Escape
    // neither bound itself nor reset the slot.
    GameSettings::shared().captureKey(CB::Slay, 0);
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_EQ(recorder.backKeys, 0) << "Escape gives the rebinding up and goes no further";
    EXPECT_FALSE(hero()->getParent() == nullptr);
    EXPECT_EQ(GameSettings::shared().bindings().key(CB::Slay, 0), kKeyJ) << "unchanged";

    GameSettings::shared().capturePadButton(CB::PadPause);
    padButton(SDL_CONTROLLER_BUTTON_Y, true);
    frame();
    EXPECT_EQ(GameSettings::shared().bindings().padButton(CB::PadPause), SDL_CONTROLLER_BUTTON_Y);
    // Y is the pause button from this press on, so a press that was both bound and played would
    // show here as a paused battle.
    EXPECT_EQ(battleLayer()->getGameStatus(), kGamePlaying) << "the button being bound did not pause";
}

TEST_F(BindingsTest, ARecordingHoldsTheGamesOwnKeysSoItReplaysWithAnyBindings)
{
    std::vector<InputEvent> heard;
    input->setListener([&heard](const InputEvent& e) { heard.push_back(e); });
    ASSERT_TRUE(GameSettings::shared().bindKey(CB::Slay, 0, kKeyJ));
    ASSERT_TRUE(GameSettings::shared().bindPadButton(CB::PadSlay, SDL_CONTROLLER_BUTTON_Y));
    key(SDL_SCANCODE_J, true);
    key(SDL_SCANCODE_SPACE, true); // given away: not even recorded
    padButton(SDL_CONTROLLER_BUTTON_Y, true);
    frame();
    GameSettings::shared().captureKey(CB::Up, 0);
    key(SDL_SCANCODE_K, true); // bound by the screen, never the game's
    frame();
    // The listener holds a reference to the local vector, so it is taken off before the test ends.
    input->setListener({});
    // Four presses went in and two come out: J and pad Y are heard, while Space and the captured K
    // are dropped.
    ASSERT_EQ(heard.size(), 2u);
    int keys = 0, buttons = 0;
    for (const InputEvent& e : heard) {
        if (e.kind == InputEvent::Kind::Key) {
            ++keys;
            EXPECT_EQ(e.code, SDL_SCANCODE_SPACE) << "J is written down as the slay key it plays";
        } else if (e.kind == InputEvent::Kind::PadButton) {
            ++buttons;
            EXPECT_EQ(e.code, SDL_CONTROLLER_BUTTON_A) << "X as the pad's slay button";
        }
    }
    // The total of two could also be two keys, so each kind is counted separately.
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(buttons, 1);
}
