// A whole session with the keyboard alone, and again with a game pad alone
// (a virtual controller on SDL's dummy display): every screen and panel is
// reached and left, each press a tap on the focused button at its centre, so
// the game does what the same taps would. Pictures of the focus on several
// screens go to build/focus-previews/ for review.
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "hud/HudLayer.h"
#include "menu/GameMenu.h"
#include "menu/OptionsLayer.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"
#include "player/Hero.h"
#include "shell/GameLoadingScene.h"
#include "shell/GameScene.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// The title's options button, in the middle of its bottom row.
constexpr int kTitleOptionsButton = 65;

enum class Act { Left, Right, Up, Down, Press, Back, Super };

// Frames a screen may take to come (a switch between screens takes about a second).
constexpr int kPatience = 240;
constexpr int kRich = 100000;
// A look at the screen before the next press: dialogs fade in and out in
// 0.1 s, the pause panel's buttons slide in for 0.6 s.
constexpr int kLookFrames = 45;

// Where the session is: the menu's page, or the battle's state (with "+help" while the help pages show).
std::string where()
{
    Scene* scene = Director::getInstance().getRunningScene();
    if (auto* menu = dynamic_cast<GameMenu*>(scene)) return std::string("menu:") + menu->getPageName();
    auto* battle = dynamic_cast<GameScene*>(scene);
    if (!battle || !battle->getGameLayer()) return "switching";
    std::string at = "battle:" + std::to_string(battle->getGameLayer()->getGameStatus());
    HudLayer* hud = battle->getGameLayer()->getHud();
    if (hud && hud->isHelpShowing()) at += "+help";
    return at;
}

const std::string kPlaying = "battle:" + std::to_string(kGamePlaying);
const std::string kPaused = "battle:" + std::to_string(kGamePaused);
const std::string kOffer = "battle:" + std::to_string(kGameBsOffer);
const std::string kNoMoney = "battle:" + std::to_string(kGameBsNoMoney);
const std::string kRevive = "battle:" + std::to_string(kGameRevive);
const std::string kFailed = "battle:" + std::to_string(kGameFailed);
const std::string kTutorial = "battle:" + std::to_string(kGameHelp) + "+help";

} // namespace

class FocusSessionTest : public HostTest {
public:
    using Controls = std::function<void(FocusSessionTest&, Act)>;

    void TearDown() override
    {
        publicres::setLocalTimeSource({});
        if (pad_) SDL_JoystickClose(pad_);
        if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
        if (padUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        HostTest::TearDown();
    }

    /// Today's gift is taken: the menu opens on the title page.
    static void noGiftDue()
    {
        std::tm today{};
        today.tm_year = 2027 - 1900;
        today.tm_mon = 0;
        today.tm_mday = 3;
        publicres::setLocalTimeSource([today] { return today; });
        UserInfo* user = UserInfo::shareUserInfo();
        user->giftYear = 2027;
        user->giftMonth = 1;
        user->giftDay = 3;
    }

    /// The keyboard: arrows, Return, Escape, X.
    static void keyboard(FocusSessionTest& t, Act act)
    {
        static const SDL_Scancode keys[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
                                            SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_X};
        SDL_Scancode k = keys[static_cast<int>(act)];
        t.key(k, true);
        t.frame();
        t.key(k, false);
        t.frame();
    }

    /// The virtual pad: d-pad, A, B, X.
    static void gamepad(FocusSessionTest& t, Act act)
    {
        static const SDL_GameControllerButton buttons[] = {
            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
            SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X};
        t.padPress(buttons[static_cast<int>(act)]);
    }

    /// Plugs in a virtual game controller; false when this SDL cannot make one.
    bool plugPad()
    {
        // The test's window is hidden and never has the keyboard: pad events count all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        padUp_ = true;
        padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (padIndex_ < 0) return false;
        pad_ = SDL_JoystickOpen(padIndex_);
        frames(2); // the host hears it plugged in and opens it
        return pad_ && input->gamepads().connected() == 1;
    }
    void padPress(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(pad_, button, 1);
        frame();
        SDL_JoystickSetVirtualButton(pad_, button, 0);
        frame();
    }
    /// The left stick pushed over one way and let go.
    void padStick(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(pad_, axis, value);
        frame();
        SDL_JoystickSetVirtualAxis(pad_, axis, 0);
        frame();
    }

    /// Runs frames until the session is at `place` and its dialogs have faded
    /// in or out, as a player looks before pressing; false (after kPatience
    /// frames) when it never gets there.
    bool reach(const std::string& place)
    {
        for (int i = 0; i < kPatience; ++i) {
            if (where() == place && Director::getInstance().getTouchDispatcher().isDispatchEvents()) {
                frames(kLookFrames);
                return where() == place;
            }
            frame();
        }
        return false;
    }
    ui::Widget* focused() { return input->focusRing().navigator().focused(); }
    int focusedTag()
    {
        input->focusRing().refresh();
        return focused() ? focused()->getTag() : -1;
    }
    /// Moves the focus until it is on `tag` (at most a few steps); false when it never gets there.
    bool focusOn(int tag, Act way)
    {
        for (int i = 0; i < 6 && focusedTag() != tag; ++i) act(way);
        return focusedTag() == tag;
    }
    /// Presses the focused button; checks the press was one tap at its centre.
    void press()
    {
        ui::Widget* target = focused();
        ASSERT_NE(target, nullptr);
        Vec2 centre = ui::FocusNavigator::pressPoint(*target);
        recorder.touches.clear();
        act(Act::Press);
        std::vector<TouchRecord> taps;
        for (const TouchRecord& t : recorder.touches)
            if (t.phase == Phase::Began || t.phase == Phase::Ended) taps.push_back(t);
        ASSERT_GE(taps.size(), 2u) << "a tap";
        EXPECT_EQ(taps[0].phase, Phase::Began);
        EXPECT_VEC2_NEAR(taps[0].at, centre, 0.01f) << "at the focused button's centre";
    }
    void act(Act a) { controls(*this, a); }
    void preview(const std::string& name)
    {
        if (!keepPictures) return;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        Director::getInstance().captureNextFrame(&rgba, &w, &h);
        frame();
        std::string dir = std::string(WS_TEST_ASSETS) + "/../focus-previews";
        ::mkdir(dir.c_str(), 0755);
        if (!rgba.empty()) savePng(dir + "/" + name + ".png", rgba, w, h);
    }

    /// The session: gift, title, about, best scores, plane, props, tutorial,
    /// super-attack offer and notice, pause panel and its help, revive, result.
    void playSession()
    {
        UserInfo* user = UserInfo::shareUserInfo();
        user->giftYear = 2000; // a gift is due
        user->helpDone = 0;    // the tutorial comes first
        user->money = kRich;
        GameLoadingScene::shareLoading()->changeScene(0);
        ASSERT_TRUE(reach("menu:gift")) << where();

        // The gift: its one button has the focus.
        act(Act::Down); // the first step only shows the focus
        EXPECT_EQ(focusedTag(), 117);
        preview("gift");
        int money = user->money;
        press();
        ASSERT_TRUE(reach("menu:title"));
        EXPECT_GT(user->money, money) << "collected as a tap collects it";

        // Title -> options (the middle of the bottom row) and back by DONE.
        ASSERT_TRUE(focusOn(kTitleOptionsButton, Act::Down));
        preview("title");
        press();
        ASSERT_TRUE(reach("menu:options"));
        EXPECT_EQ(focusedTag(), OptionsLayer::kDoneButton) << "DONE is the options screen's default";
        preview("options");
        press();
        ASSERT_TRUE(reach("menu:title"));

        // Title -> about and back with the back key.
        ASSERT_TRUE(focusOn(63, Act::Left));
        press();
        ASSERT_TRUE(reach("menu:about"));
        EXPECT_EQ(focusedTag(), 201);
        preview("about");
        act(Act::Back);
        ASSERT_TRUE(reach("menu:title"));

        // Best scores, then on to the planes from there.
        EXPECT_EQ(focusedTag(), 63) << "back on the title, where it was";
        ASSERT_TRUE(focusOn(59, Act::Left));
        press();
        ASSERT_TRUE(reach("menu:ranking"));
        EXPECT_EQ(focusedTag(), 114) << "PLAY";
        preview("ranking");
        press();
        ASSERT_TRUE(reach("menu:select"));

        // The third plane, then back to the title and in again by its start.
        auto* menu = dynamic_cast<GameMenu*>(Director::getInstance().getRunningScene());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(focusedTag(), 19) << "the go button";
        act(Act::Up);
        EXPECT_EQ(focusedTag(), 12);
        press();
        EXPECT_EQ(menu->getSelectedPlane(), 2);
        preview("select");
        act(Act::Back);
        ASSERT_TRUE(reach("menu:title"));
        EXPECT_EQ(focusedTag(), 59) << "where it was left";
        ASSERT_TRUE(focusOn(63, Act::Right));
        act(Act::Up);
        ASSERT_TRUE(focused()->isDefaultButton());
        press(); // TAP TO START
        ASSERT_TRUE(reach("menu:select"));
        EXPECT_EQ(focusedTag(), 12) << "the planes' page where it was left";
        ASSERT_TRUE(focusOn(19, Act::Down));
        press(); // go
        ASSERT_TRUE(reach("menu:props"));

        // A prop from the list, then START.
        EXPECT_EQ(focusedTag(), 19) << "START";
        act(Act::Up);
        int prop = focusedTag() - 151;
        ASSERT_GE(prop, 0);
        ASSERT_LT(prop, 5);
        press();
        EXPECT_EQ(menu->getPropTaken(prop), 1);
        preview("props");
        ASSERT_TRUE(focusOn(19, Act::Down));
        press();
        ASSERT_TRUE(reach(kTutorial)) << where();
        EXPECT_EQ(GameLayer::playerIndex, 2);
        EXPECT_EQ(GameLayer::propStatus[prop], 1);

        // The tutorial: the next page, and its start button.
        HudLayer* hud = battleLayer()->getHud();
        act(Act::Right);
        frames(60);
        EXPECT_EQ(hud->getHelpPage(), 1);
        preview("tutorial");
        press();
        ASSERT_TRUE(reach(kPlaying)) << where();
        battleLayer()->getHero()->setInvulnerable(true);

        // The super attack's offer, declined with the back key; then the
        // notice (too few coins), back to the offer and out.
        act(Act::Super);
        ASSERT_TRUE(reach(kOffer));
        EXPECT_EQ(focusedTag(), 108) << "buy";
        preview("offer");
        act(Act::Back);
        ASSERT_TRUE(reach(kPlaying));
        user->money = 10;
        act(Act::Super);
        ASSERT_TRUE(reach(kOffer));
        press();
        ASSERT_TRUE(reach(kNoMoney));
        preview("notice");
        act(Act::Back);
        ASSERT_TRUE(reach(kOffer));
        act(Act::Back);
        ASSERT_TRUE(reach(kPlaying));
        user->money = kRich;

        // The pause panel, its help pages, and resume.
        act(Act::Back);
        ASSERT_TRUE(reach(kPaused));
        EXPECT_EQ(focusedTag(), 25) << "resume";
        ASSERT_TRUE(focusOn(31, Act::Down));
        preview("pause");
        press();
        ASSERT_TRUE(reach(kPaused + "+help"));
        preview("help");
        act(Act::Back);
        ASSERT_TRUE(reach(kPlaying));
        act(Act::Back);
        ASSERT_TRUE(reach(kPaused));
        press();
        ASSERT_TRUE(reach(kPlaying));

        // Lost: revive by keys, then lost again and given up.
        int revives = battleLayer()->getRevivesLeft();
        battleLayer()->gameFinish();
        ASSERT_TRUE(reach(kRevive));
        EXPECT_EQ(focusedTag(), 60) << "REVIVE";
        preview("revive");
        press();
        ASSERT_TRUE(reach(kPlaying));
        EXPECT_EQ(battleLayer()->getRevivesLeft(), revives - 1);
        battleLayer()->gameFinish();
        ASSERT_TRUE(reach(kRevive));
        act(Act::Down);
        EXPECT_EQ(focusedTag(), 59) << "give up";
        press();
        ASSERT_TRUE(reach(kFailed));
        EXPECT_EQ(focusedTag(), 114) << "PLAY";
        preview("result");
        press();
        ASSERT_TRUE(reach("menu:select")) << "play again opens on the planes";
    }

    Controls controls = keyboard;
    bool keepPictures = false;
    SDL_Joystick* pad_ = nullptr;

private:
    int padIndex_ = -1;
    bool padUp_ = false;
};

TEST_F(FocusSessionTest, AWholeSessionWithTheKeyboardAlone)
{
    controls = keyboard;
    keepPictures = true;
    playSession();
}

TEST_F(FocusSessionTest, AWholeSessionWithAGamePadAlone)
{
    if (!plugPad()) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    controls = gamepad;
    playSession();
}

TEST_F(FocusSessionTest, ThePadsStickStepsTheFocusOnceAPush)
{
    if (!plugPad()) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    noGiftDue();
    GameLoadingScene::shareLoading()->changeScene(0);
    ASSERT_TRUE(reach("menu:title")) << where();
    constexpr Sint16 kFull = 32767;
    padStick(SDL_CONTROLLER_AXIS_LEFTY, kFull); // shows the focus, on TAP TO START
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(focused()->isDefaultButton());
    padStick(SDL_CONTROLLER_AXIS_LEFTY, kFull); // down into the bottom row, on its middle
    EXPECT_EQ(focusedTag(), kTitleOptionsButton);
    // Held over, it steps once; it must come back before the next step.
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, -kFull);
    frames(20);
    EXPECT_EQ(focusedTag(), 63);
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 0);
    frame();
    padStick(SDL_CONTROLLER_AXIS_LEFTX, kFull);
    EXPECT_EQ(focusedTag(), kTitleOptionsButton);
}

TEST_F(FocusSessionTest, PressesAFingerCouldNotMakeGoWhereTwoTapsWouldGo)
{
    noGiftDue();
    GameLoadingScene::shareLoading()->changeScene(0);
    ASSERT_TRUE(reach("menu:title")) << where();
    // Two presses in one frame are two taps, one after the other: the first
    // opens the plane page, the second presses what is focused then (go).
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_EQ(where(), "menu:props");
    key(SDL_SCANCODE_RETURN, false);
    key(SDL_SCANCODE_SPACE, false);

    // A press while the screen switches goes nowhere, as a tap would.
    act(Act::Back); // props' back rebuilds the menu
    ASSERT_EQ(where(), "switching");
    ASSERT_FALSE(Director::getInstance().getTouchDispatcher().isDispatchEvents()) << "switching";
    recorder.touches.clear();
    key(SDL_SCANCODE_RETURN, true);
    frame();
    key(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(recorder.touches.empty());
    ASSERT_TRUE(reach("menu:title")) << "the new menu, not a page the lost press would have opened";
}

TEST_F(FocusSessionTest, InABattleTheKeysSteerAndNoFocusShowsOverTheHud)
{
    ASSERT_NE(startBattle(), nullptr);
    battleLayer()->getHero()->setInvulnerable(true);
    key(SDL_SCANCODE_UP, true);
    frames(5);
    key(SDL_SCANCODE_UP, false);
    frame();
    EXPECT_EQ(where(), kPlaying) << "the arrow steered, it pressed nothing";
    // The ring is on (keys were used) but draws nothing over the HUD in play.
    EXPECT_TRUE(input->focusRing().isShown());
    NullRenderBackend nothing(480, 800);
    Renderer own(&nothing);
    auto ringQuads = [&] {
        own.beginFrame();
        input->focusRing().visit(own, AffineTransform::identity(), 255, Color3B::white());
        own.endFrame();
        return own.lastFrameStats().quads;
    };
    EXPECT_EQ(ringQuads(), 0);
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(reach(kPaused));
    EXPECT_GT(ringQuads(), 0) << "on the pause panel it frames resume";
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(reach(kPlaying));
    AutoreleasePool::instance().drain(); // the renderer's own white texture
    // The mouse hides it.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 240;
    e.button.y = 400;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    frame();
    EXPECT_FALSE(input->focusRing().isShown());
}
