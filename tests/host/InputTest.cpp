// Keys and pads play the game through the same touches a finger makes:
// scripted as SDL events on the dummy video driver, read by the host's input
// handling, delivered by the engine's touch dispatcher to the real battle.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "HostFixture.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/platform/Audio.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"
#include "hud/HudLayer.h"
#include "player/Hero.h"
#include "shell/GameScene.h"
#include "support/Printers.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// Half a second at 60 frames a second, which makes kFullTravel half of StickDrag::kSpeed.
constexpr int kHeldFrames = 30;
// How far the finger goes in kHeldFrames at full tilt.
constexpr float kFullTravel = StickDrag::kSpeed * kHeldFrames / 60.0f;
const Vec2 kPlaneStart(240, 300);

std::string describe(const std::vector<TouchRecord>& touches)
{
    std::string out;
    // Indexed by the numeric value of Phase, so the order must match that of the enumerators.
    const char* names[] = {"began", "moved", "ended", "cancelled"};
    for (const TouchRecord& t : touches)
        out += std::string(names[static_cast<int>(t.phase)]) + "#" + std::to_string(t.id) + "(" +
               std::to_string(t.at.x) + "," + std::to_string(t.at.y) + ") ";
    return out;
}

int count(const std::vector<TouchRecord>& touches, Phase phase)
{
    int n = 0;
    for (const TouchRecord& t : touches) n += t.phase == phase;
    return n;
}

} // namespace

// Adds what the battle tests share: quick access to the plane, and a reset that lets several table
// cases run in one battle from the same starting point.
class InputTest : public HostTest {
public:
    // Dereferences the battle layer unchecked, so a battle has to be running.
    Hero* hero() { return battleLayer()->getHero(); }
    // The plane at rest at kPlaneStart, shielded so stray fire cannot end the battle.
    void placePlane()
    {
        hero()->setPosition(kPlaneStart);
        hero()->setInvulnerable(true);
        // Later checks look at the first and last record or at the exact number of them, so
        // leftovers from the previous case would spoil them. The menu key count is left alone.
        recorder.touches.clear();
        recorder.backKeys = 0;
    }
};

// Each case is held for 30 frames and let go. The record must read as one finger: down on the
// plane, a move of equal length per frame, up at the last position. Since 30 such steps make up
// the full travel, the frame that puts the finger down must already move it.
TEST_F(InputTest, HeldKeysAndSticksDragThePlaneLikeOneFinger)
{
    struct Case {
        const char* name;
        std::function<void(InputTest&, bool)> hold; // true presses, false lets go
        Vec2 travel;                                // expected finger travel over kHeldFrames
    };
    // Full speed split over two axes: each gets about 0.707 of it, so the length of the diagonal
    // is still kFullTravel.
    const float diagonal = kFullTravel / std::sqrt(2.0f);
    // Comes to 0.625, and (0.625 - 0.25) / 0.75 is 0.5, hence the half travel expected below. The
    // 0.25 is written out here, so it has to agree with Gamepads::kDeadZone.
    const float tiltHalf = 0.25f + 0.75f * 0.5f; // half way from the dead zone's edge to full tilt
    // Expected travel is in design coordinates, where y grows upwards: W is positive and the down
    // arrow negative. The stick cases pass SDL's own sign, so pushing up is -1.
    const Case cases[] = {
        {"right arrow", [](InputTest& t, bool on) { t.key(SDL_SCANCODE_RIGHT, on); }, Vec2(kFullTravel, 0)},
        {"W", [](InputTest& t, bool on) { t.key(SDL_SCANCODE_W, on); }, Vec2(0, kFullTravel)},
        {"A and W: a diagonal is no faster than a straight move",
         [](InputTest& t, bool on) { t.key(SDL_SCANCODE_A, on); t.key(SDL_SCANCODE_W, on); },
         Vec2(-diagonal, diagonal)},
        {"left arrow and A point the same way and count once",
         [](InputTest& t, bool on) { t.key(SDL_SCANCODE_LEFT, on); t.key(SDL_SCANCODE_A, on); },
         Vec2(-kFullTravel, 0)},
        {"down arrow and D", [](InputTest& t, bool on) { t.key(SDL_SCANCODE_DOWN, on); t.key(SDL_SCANCODE_D, on); },
         Vec2(diagonal, -diagonal)},
        {"d-pad down", [](InputTest& t, bool on) { t.padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, on); },
         Vec2(0, -kFullTravel)},
        {"stick full right", [](InputTest& t, bool on) { t.padAxis(SDL_CONTROLLER_AXIS_LEFTX, on ? 1.0f : 0.0f); },
         Vec2(kFullTravel, 0)},
        {"stick pushed up (SDL's y grows downwards)",
         [](InputTest& t, bool on) { t.padAxis(SDL_CONTROLLER_AXIS_LEFTY, on ? -1.0f : 0.0f); }, Vec2(0, kFullTravel)},
        {"stick half way past the dead zone: half speed",
         [=](InputTest& t, bool on) { t.padAxis(SDL_CONTROLLER_AXIS_LEFTX, on ? -tiltHalf : 0.0f); },
         Vec2(-kFullTravel / 2, 0)},
    };
    ASSERT_NE(startBattle(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placePlane();
        c.hold(*this, true);
        frames(kHeldFrames);
        c.hold(*this, false);
        // The release is still in the queue after hold(false); this frame reads it and lifts the
        // finger.
        frame();

        const auto& touches = recorder.touches;
        // Began, at least one move and Ended. It is an ASSERT because front() and back() below
        // need records to look at.
        ASSERT_GE(touches.size(), 3u) << describe(touches);
        EXPECT_EQ(touches.front().phase, Phase::Began) << describe(touches);
        EXPECT_EQ(touches.back().phase, Phase::Ended) << describe(touches);
        EXPECT_EQ(count(touches, Phase::Began), 1) << "one finger, from press to release: " << describe(touches);
        EXPECT_EQ(touches.front().id, StickDrag::kTouchId);
        EXPECT_VEC2_NEAR(touches.front().at, kPlaneStart, 0.01f) << "the finger grips the plane";
        Vec2 travel = touches.back().at - touches.front().at;
        // Wider than the 0.01 used for single points, since rounding adds up over 30 steps.
        EXPECT_VEC2_NEAR(travel, c.travel, 0.05f) << describe(touches);
        // A steady speed: every frame's step is the same length.
        float step = std::hypot(c.travel.x, c.travel.y) / kHeldFrames;
        // Starts at 1 because the first record has nothing before it, and stops short of the last,
        // which is the finger lifting and not a step.
        for (std::size_t i = 1; i + 1 < touches.size(); ++i)
            EXPECT_NEAR((touches[i].at - touches[i - 1].at).length(), step, 0.01f) << "move " << i;
        EXPECT_VEC2_NEAR(hero()->getPosition(), kPlaneStart + c.travel, 0.05f) << "the plane follows the finger";
    }
}

// Input that adds up to no direction must not put a finger down at all: a Began without moves
// would already fail here.
TEST_F(InputTest, KeysThatCancelOutAndARestingStickMakeNoTouch)
{
    const std::pair<const char*, std::function<void(InputTest&, bool)>> cases[] = {
        {"left and right together", [](InputTest& t, bool on) { t.key(SDL_SCANCODE_LEFT, on); t.key(SDL_SCANCODE_RIGHT, on); }},
        {"stick resting inside the dead zone",
         [](InputTest& t, bool on) {
             // With 0.3 of the dead zone on the other axis the stick is out by sqrt(0.81 + 0.09),
             // about 0.95 of it, so it rests inside whether the zone is measured per axis or as a
             // circle.
             t.padAxis(SDL_CONTROLLER_AXIS_LEFTX, on ? Gamepads::kDeadZone * 0.9f : 0.0f);
             t.padAxis(SDL_CONTROLLER_AXIS_LEFTY, on ? -Gamepads::kDeadZone * 0.3f : 0.0f);
         }},
    };
    ASSERT_NE(startBattle(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        placePlane();
        c.second(*this, true);
        frames(kHeldFrames);
        c.second(*this, false);
        frame();
        EXPECT_TRUE(recorder.touches.empty()) << describe(recorder.touches);
        EXPECT_VEC2_NEAR(hero()->getPosition(), kPlaneStart, 0.01f);
    }
}

// One press has to yield two complete taps on the plane within a single frame, and the battle must
// take them as the double tap that spends a stored charge.
TEST_F(InputTest, SpaceAndPadAAreTheDoubleTapThatStartsTheSlayAttack)
{
    const std::pair<const char*, std::function<void(InputTest&)>> cases[] = {
        {"space", [](InputTest& t) { t.key(SDL_SCANCODE_SPACE, true); t.key(SDL_SCANCODE_SPACE, false); }},
        {"pad A", [](InputTest& t) { t.padButton(SDL_CONTROLLER_BUTTON_A, true); t.padButton(SDL_CONTROLLER_BUTTON_A, false); }},
        {"space while steering",
         [](InputTest& t) {
             // Three frames with the arrow held put the steering finger on the screen before the
             // space arrives. Clearing the record then drops its Began and moves, leaving its
             // Ended as the first thing this case can record.
             t.key(SDL_SCANCODE_RIGHT, true);
             t.frames(3);
             t.recorder.touches.clear();
             t.key(SDL_SCANCODE_SPACE, true);
             // Let go in the same frame as the space, so steering has no cause to put its finger
             // down again; another Began would break the count of four.
             t.key(SDL_SCANCODE_RIGHT, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The attack changes the plane's action and uses up the charge, so each case gets a battle
        // of its own.
        ASSERT_NE(startBattle(), nullptr);
        placePlane();
        hero()->setInvulnerable(false); // the entry shield would hold the attack back
        // One full cell is what the attack consumes; the check at the end expects it to be back at
        // 0.
        battleLayer()->getHud()->setCellsFull(1);
        c.second(*this);
        frame();
        std::vector<TouchRecord> taps;
        for (const TouchRecord& t : recorder.touches)
            if (t.phase != Phase::Moved) taps.push_back(t);
        // Steering's finger first comes off the screen where it is.
        if (!taps.empty() && taps.front().phase == Phase::Ended) taps.erase(taps.begin());
        // Has to stop the test on a mismatch, because the loop below indexes four entries.
        ASSERT_EQ(taps.size(), 4u) << describe(recorder.touches);
        const Phase expected[] = {Phase::Began, Phase::Ended, Phase::Began, Phase::Ended};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(taps[i].phase, expected[i]) << describe(taps);
            // The plane's position is relative to its parent while touches are recorded in world
            // coordinates, so it is converted before comparing.
            EXPECT_VEC2_NEAR(taps[i].at, hero()->getParent()->convertToWorldSpace(hero()->getPosition()), 0.01f)
                << "taps land on the plane";
        }
        EXPECT_EQ(hero()->getActionState(), kActionSlay);
        EXPECT_EQ(battleLayer()->getHud()->getCellsFull(), 0) << "the attack took the stored charge";
    }
}

// Shows that the pause keys work as a tap on whichever button carries the pause tag: the button's
// own listener fires, and the recorder sees the tap at its centre.
TEST_F(InputTest, PauseKeysPressTheHudsPauseButtonAtItsCentre)
{
    ASSERT_NE(startBattle(), nullptr);
    frames(60); // the HUD has slid in: the button is where it stays
    HudLayer* hud = battleLayer()->getHud();
    // Null both when no widget has the tag and when the one that has it is not a Button; either
    // way the test supplies its own.
    auto* button = dynamic_cast<ui::Button*>(ui::helper::seekWidgetByTag(hud, HudLayer::kPauseButtonTag));
    if (!button) {
        // The HUD shows no pause button of its own yet: one where a layout puts it.
        ui::TouchGroup* group = ui::TouchGroup::create();
        button = ui::Button::create();
        button->setSize(Size(60, 60));
        button->setTag(HudLayer::kPauseButtonTag);
        button->setPosition(440, 760);
        group->addWidget(button);
        hud->addChild(group, 10);
    }
    int presses = 0;
    // The listener refers to a local variable, so no press may reach this button once the test
    // body has returned.
    button->setReleaseListener([&](ui::Widget*) { ++presses; });
    // Read once for all three cases, which works because the button has stopped moving by now.
    // Taking the centre from the world rectangle avoids assuming how the button is anchored.
    Rect r = button->getWorldRect();
    const Vec2 centre(r.getMidX(), r.getMidY());

    const std::pair<const char*, std::function<void(InputTest&)>> cases[] = {
        {"P", [](InputTest& t) { t.key(SDL_SCANCODE_P, true); }},
        {"Escape", [](InputTest& t) { t.key(SDL_SCANCODE_ESCAPE, true); }},
        {"pad Start", [](InputTest& t) { t.padButton(SDL_CONTROLLER_BUTTON_START, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        placePlane();
        presses = 0;
        c.second(*this);
        frame();
        EXPECT_EQ(presses, 1);
        // Down and up, both within the one frame run. The scripts push no key release, so the tap
        // must be complete on the press alone.
        ASSERT_EQ(recorder.touches.size(), 2u) << describe(recorder.touches);
        EXPECT_VEC2_NEAR(recorder.touches[0].at, centre, 0.01f);
        EXPECT_EQ(recorder.backKeys, 0) << "in a battle being played the key pauses";
    }
}

// Covers the other route to a pause, then the way back: with no button to tap, the key must still
// pause the battle and lift the steering finger, and the close keys must resume it.
TEST_F(InputTest, WithoutAPauseButtonThePauseKeyAsksTheHudToPause)
{
    ASSERT_NE(startBattle(), nullptr);
    HudLayer* hud = battleLayer()->getHud();
    // A HUD without the button already fits the test; one that has it gets it hidden, so both
    // start from the same situation.
    if (ui::Widget* button = ui::helper::seekWidgetByTag(hud, HudLayer::kPauseButtonTag)) button->setVisible(false);
    placePlane();
    // This arrow is not released before the pause, so a finger that is up afterwards was lifted by
    // the pause and not by the player.
    key(SDL_SCANCODE_RIGHT, true);
    frames(3);
    key(SDL_SCANCODE_P, true);
    frame();
    EXPECT_EQ(battleLayer()->getGameStatus(), kGamePaused);
    EXPECT_FALSE(input->stick().finger().isDown()) << "a paused battle is not steered";
    // Taken after the pause, so it includes the steering touches up to then; the held arrow must
    // add nothing to it in the next five frames.
    int touchesWhilePaused = static_cast<int>(recorder.touches.size());
    frames(5);
    EXPECT_EQ(static_cast<int>(recorder.touches.size()), touchesWhilePaused) << describe(recorder.touches);

    // Paused, Escape and pad B press the panel's close button: the battle goes on.
    for (const auto& press : std::vector<std::function<void(InputTest&)>>{
             [](InputTest& t) { t.key(SDL_SCANCODE_ESCAPE, true); },
             [](InputTest& t) { t.padButton(SDL_CONTROLLER_BUTTON_B, true); }}) {
        // The first pass finds the battle still paused from above. Escape resumes it, so the
        // second pass has to pause it again before trying pad B. key() leaves the repeat field at
        // 0, so this P counts as a new press although none was released.
        if (battleLayer()->getGameStatus() == kGamePlaying) {
            key(SDL_SCANCODE_P, true);
            frame();
        }
        ASSERT_EQ(battleLayer()->getGameStatus(), kGamePaused);
        press(*this);
        frame();
        EXPECT_EQ(battleLayer()->getGameStatus(), kGamePlaying);
        EXPECT_EQ(recorder.backKeys, 0) << "a screen with a close button takes the key as a tap on it";
    }
}

TEST_F(InputTest, ReturnPressesTheFrontMostDefaultButton)
{
    ASSERT_NE(startBattle(), nullptr);
    // Set directly, without opening the pause panel, so the dialog built below is what Return
    // finds. It also puts pad A in its confirming role, as the battle is no longer being played.
    battleLayer()->setGameStatus(kGamePaused); // a dialog over the battle
    ui::TouchGroup* dialog = ui::TouchGroup::create();
    ui::Layout* panel = ui::Layout::create();
    panel->setSize(Size(300, 200));
    panel->setPosition(90, 300);
    int pressed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        ui::Button* b = ui::Button::create();
        b->setSize(Size(100, 50));
        b->setPosition(80 + 140 * i, 60);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // pressed; the counters are captured by reference and must outlast the presses.
        b->setReleaseListener([&pressed, i](ui::Widget*) { ++pressed[i]; });
        panel->addChild(b);
        // The second button, at x 220, is the default, so pressing merely the first one found
        // would show up in pressed[0].
        if (i == 1) b->setDefaultButton(true);
    }
    dialog->addWidget(panel);
    Director::getInstance().getRunningScene()->addChild(dialog, 100);
    frame();

    key(SDL_SCANCODE_RETURN, true);
    frame();
    EXPECT_EQ(pressed[0], 0);
    EXPECT_EQ(pressed[1], 1);
    ASSERT_EQ(recorder.touches.size(), 2u);
    // The panel's corner plus the button's position inside it, giving (310, 360).
    EXPECT_VEC2_NEAR(recorder.touches[0].at, Vec2(90 + 220, 300 + 60), 0.01f) << "at the button's centre";

    // Covered by something that takes touches, it is not pressed through it.
    ui::Layout* cover = ui::Layout::create();
    // As large as the design screen and added after the panel, so it lies over both buttons.
    cover->setSize(Size(480, 800));
    cover->setTouchEnabled(true);
    dialog->addWidget(cover);
    key(SDL_SCANCODE_KP_ENTER, true);
    padButton(SDL_CONTROLLER_BUTTON_A, true); // outside a battle being played, pad A confirms too
    frame();
    EXPECT_EQ(pressed[1], 1);
    cover->removeFromParent();
    // The same press as under the cover, now with the cover gone. Its success shows that the
    // cover, and not the key, kept the count at 1 before.
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_EQ(pressed[1], 2);
}

// Leaving the window must stop the Director, the sound and the battle; returning must restart the
// first two and leave the battle paused. Minimising sends two events each way, yet the application
// may be told once.
TEST_F(InputTest, LosingFocusOrMinimisingPausesTheBattleOnce)
{
    struct Case {
        const char* name;
        // Events are pushed in the listed order and read within one frame.
        std::vector<SDL_WindowEventID> away, back;
    };
    const Case cases[] = {
        {"focus lost and regained", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
        {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startBattle(), nullptr);
        // The application object lives through both cases, so its counts start over here.
        app->backgrounds = app->foregrounds = 0;
        key(SDL_SCANCODE_LEFT, true); // held while the window goes away: its release never comes
        frame();
        for (SDL_WindowEventID e : c.away) windowEvent(e);
        frame();
        EXPECT_EQ(app->backgrounds, 1);
        EXPECT_EQ(battleLayer()->getGameStatus(), kGamePaused);
        EXPECT_FALSE(Director::getInstance().isAnimating());
        EXPECT_TRUE(Audio::getInstance().isPaused());

        for (SDL_WindowEventID e : c.back) windowEvent(e);
        // frame() polls the input before it calls the Director, so the return is noticed even
        // while the Director is stopped.
        frame();
        EXPECT_EQ(app->foregrounds, 1);
        EXPECT_TRUE(Director::getInstance().isAnimating());
        EXPECT_FALSE(Audio::getInstance().isPaused());
        EXPECT_EQ(battleLayer()->getGameStatus(), kGamePaused) << "the player resumes the battle, not the window";

        // The battle has to be playing for the next check to mean something: while paused, a key
        // still counted as held would make no touches either.
        battleLayer()->simpleDPadTouch(1); // resume
        recorder.touches.clear();
        frames(5);
        EXPECT_TRUE(recorder.touches.empty()) << "the held key was forgotten: " << describe(recorder.touches);
    }
}

// The design screen is scaled by the smaller of the two window ratios and centred. The test
// resizes the window, checks that the backend and the Director took the new size, then clicks on
// points in the picture and on the bars beside it.
TEST_F(InputTest, AResizedWindowShowsTheWholeDesignScreenAndTheMouseMapsThroughTheSameFit)
{
    ASSERT_NE(startBattle(), nullptr);
    placePlane();

    struct Tap {
        // Window points have y growing downwards from the top left, design points upwards from the
        // bottom left. In the narrow window (75, 425) gives x = 75 / 0.625 = 120 and y = 800 -
        // (425 - 50) / 0.625 = 200.
        int x, y;
        bool touches; // false: on a bar
        Vec2 design;
    };
    struct Case {
        const char* name;
        int width, height;
        std::vector<Tap> taps;
    };
    // 300 x 600: 0.625 points a pixel, 300 x 500 with bars of 50 above and below.
    // 960 x 800: one to one, 480 x 800 with bars of 240 left and right.
    const Case cases[] = {
        {"narrow window", 300, 600,
         {{0, 50, true, Vec2(0, 800)}, {300, 550, true, Vec2(480, 0)}, {150, 300, true, Vec2(240, 400)},
          {75, 425, true, Vec2(120, 200)}, {150, 20, false, Vec2()}, {150, 580, false, Vec2()}}},
        {"wide window", 960, 800,
         {{240, 0, true, Vec2(0, 800)}, {480, 400, true, Vec2(240, 400)}, {100, 400, false, Vec2()},
          {900, 400, false, Vec2()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(window, c.width, c.height);
        // Pushed by hand, so the next frame handles the new size without depending on the video
        // driver to report it.
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        frame();
        int w = 0, h = 0;
        backend->outputSize(w, h);
        ASSERT_EQ(Size(static_cast<float>(w), static_cast<float>(h)), Size(static_cast<float>(c.width), static_cast<float>(c.height)))
            << "the drawing follows the window";
        EXPECT_EQ(Director::getInstance().getFrameSize(), Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        for (const Tap& t : c.taps) {
            SCOPED_TRACE("window point " + std::to_string(t.x) + "," + std::to_string(t.y));
            recorder.touches.clear();
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = t.x;
            e.button.y = t.y;
            push(e);
            // Reuses the same event: the button and position stay as they were, so the release
            // lands where the press did.
            e.type = SDL_MOUSEBUTTONUP;
            push(e);
            frame();
            if (!t.touches) {
                EXPECT_TRUE(recorder.touches.empty()) << "a bar shows nothing to touch: " << describe(recorder.touches);
                continue;
            }
            // Press and release, both read in the single frame above; the checks below index the
            // first.
            ASSERT_EQ(recorder.touches.size(), 2u);
            EXPECT_EQ(recorder.touches[0].id, 0) << "the mouse is finger 0";
            EXPECT_VEC2_NEAR(recorder.touches[0].at, t.design, 0.01f);
        }
    }
}
