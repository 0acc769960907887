#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Touch.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/app/Transitions.h"
#include "hud/HudLayer.h"
#include "menu/GameMenu.h"
#include "persistence/UserInfo.h"
#include "shell/AppDelegate.h"
#include "shell/ExitGame.h"
#include "shell/GameLoadingScene.h"
#include "shell/GameScene.h"
#include "shell/HostEntry.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A screen with a chosen preload list that counts its lives.
class TestView : public GameBaseView {
public:
    // created counts screens whose init succeeded and destroyed counts destructor runs, so their
    // difference is the number alive as long as no init has failed.
    static int created, destroyed;
    static TestView* create(int code, std::vector<std::string> files)
    {
        auto* v = new TestView();
        v->code = code;
        // The object is not in the autorelease pool yet, so release drops its one reference and
        // ends it here.
        if (!v->init()) {
            v->release();
            return nullptr;
        }
        // Set after init, so that the chosen list replaces anything init may put there.
        v->resList = std::move(files);
        ++created;
        v->autorelease();
        return v;
    }
    int code = -1;

protected:
    // Protected, so that a screen ends through its reference count and not by a delete from
    // outside.
    ~TestView() override { ++destroyed; }
};
int TestView::created = 0;
int TestView::destroyed = 0;

// Accepts every touch and counts them.
struct CountingHandler : TargetedTouchHandler {
    int began = 0;
    bool onTouchBegan(Touch*) override
    {
        ++began;
        return true;
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/ws-shell-XXXXXX";
        dir_ = mkdtemp(pattern);
        FileUtils::getInstance().setResourceRoot(dir_);
        FileUtils::getInstance().setWritablePath(dir_ + "/save");
        TestView::created = TestView::destroyed = 0;
    }
    void TearDown() override
    {
        // With an empty factory the game builds its real screens, which some tests below rely on.
        // The stage is torn down before the folder it reads from is deleted.
        GameLoadingScene::setScreenFactory({});
        Director::getInstance().reset();
        std::system(("rm -rf " + dir_).c_str());
    }

    void useTestScreens(std::vector<std::string> menuFiles, std::vector<std::string> battleFiles)
    {
        // The lambda copies both lists, because it runs after this function has returned and once
        // for each screen built.
        GameLoadingScene::setScreenFactory([=](int code) -> GameBaseView* {
            return TestView::create(code, code == 0 ? menuFiles : battleFiles);
        });
    }
    void launch()
    {
        // The delegate lives just for this call, while the game goes on in the Director and the
        // loading scene. A failed ASSERT returns from this helper alone, so the test itself would
        // continue.
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::getInstance().mainLoop(1.0f / 60);
    }
    // Frames until the running scene is a TestView of `code`; -1 if it never is.
    int framesUntilShown(int code, int limit = 300)
    {
        for (int i = 0; i < limit; ++i) {
            auto* v = dynamic_cast<TestView*>(Director::getInstance().getRunningScene());
            // During a fade the running scene is the transition and not the screen, so the count
            // ends when the fade is over. The result is 0 if the screen is already on stage.
            if (v && v->code == code) return i;
            frames(1);
        }
        return -1;
    }
    // Writes a small PNG into the resource folder.
    void writeImage(const std::string& name)
    {
        // 4 x 4 pixels of 4 bytes each, 64 bytes in all.
        std::vector<uint8_t> px(4 * 4 * 4, 200);
        ASSERT_TRUE(savePng(dir_ + "/" + name, px, 4, 4));
    }

    std::string dir_;
};

TEST_F(ShellTest, LaunchRunsTheLoadingSceneThenFadesToTheMenu)
{
    useTestScreens({}, {});
    launch();
    EXPECT_EQ(Director::getInstance().getRunningScene(), GameLoadingScene::shareLoading());
    EXPECT_EQ(GameLoadingScene::shareLoading()->getSceneCode(), 0);
    // -1 stands for a screen that never came, so 0 or more means it was shown.
    EXPECT_GE(framesUntilShown(0), 0);
    EXPECT_EQ(TestView::created, 1);
}

TEST_F(ShellTest, LaunchFixesTheDesignScreenAndTheFrameRate)
{
    useTestScreens({}, {});
    Director& director = Director::getInstance();
    director.setFrameSize(960, 1000); // a screen of another shape than the design
    director.setDisplayStats(true);
    launch();
    EXPECT_EQ(director.getWinSize().width, 480);
    EXPECT_EQ(director.getWinSize().height, 800);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStats());
    // The design screen keeps its shape: 1.25 pixels a point both ways, 600
    // pixels wide in the middle of the 960, bars of 180 either side.
    struct Corner {
        const char* name;
        Vec2 pixels, points;
        bool shown;
    };
    const Corner corners[] = {
        {"top left", {180, 0}, {0, 800}, true},
        {"bottom right", {780, 1000}, {480, 0}, true},
        {"centre", {480, 500}, {240, 400}, true},
        {"left bar", {90, 500}, {-72, 400}, false},
        {"right bar", {900, 10}, {576, 792}, false},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        Vec2 got = director.convertToGL(c.pixels);
        EXPECT_NEAR(got.x, c.points.x, 1e-3f);
        EXPECT_NEAR(got.y, c.points.y, 1e-3f);
        EXPECT_EQ(director.showsDesignAt(c.pixels), c.shown);
    }
    EXPECT_FALSE(director.getTouchDispatcher().isDispatchEvents()) << "touches wait for the first fade";
}

TEST_F(ShellTest, EmptyResourceListFadesInRightAfterTheScreenIsBuilt)
{
    useTestScreens({}, {});
    launch();
    frames(1); // builds the screen; its empty list finishes preloading at once
    EXPECT_TRUE(GameLoadingScene::shareLoading()->isResReady());
    frames(1); // the step sees it ready and starts the 0.3 s fade
    EXPECT_NE(dynamic_cast<TransitionFade*>(Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(ShellTest, PreloadingLoadsAtlasesAtOnceAndImagesOneFrameEach)
{
    writeImage("a.png");
    writeImage("b.png");
    // A small atlas with one 2 x 2 frame, f.png, cut from the corner of a.png. Finding f.png in
    // the frame cache later proves that the atlas was read.
    const char* atlas = "<plist><dict><key>frames</key><dict><key>f.png</key><dict>"
                        "<key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
                        "<key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string></dict></dict>"
                        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>a.png</string></dict></dict></plist>";
    FILE* f = std::fopen((dir_ + "/a.plist").c_str(), "w");
    std::fputs(atlas, f);
    std::fclose(f);
    // a.png comes before the atlas that names it as its texture, so the image is in when the atlas
    // is read. The atlas costs no frame of its own: two images take two frames after the one that
    // builds the screen.
    useTestScreens({"a.png", "a.plist", "b.png"}, {});
    launch();
    frames(1); // built; a.png requested
    EXPECT_FALSE(GameLoadingScene::shareLoading()->isResReady());
    frames(1); // a.png in, a.plist read at once, b.png requested
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame("f.png"));
    EXPECT_FALSE(GameLoadingScene::shareLoading()->isResReady());
    frames(1); // b.png in: done, and the fade starts in the same frame
    EXPECT_NE(dynamic_cast<TransitionFade*>(Director::getInstance().getRunningScene()), nullptr);
    EXPECT_NE(TextureCache::getInstance().textureForKey("b.png"), nullptr);
}

TEST_F(ShellTest, SwitchingScreensDestroysTheOldOneAndBuildsTheNew)
{
    useTestScreens({}, {});
    launch();
    ASSERT_GE(framesUntilShown(0), 0);
    GameLoadingScene::shareLoading()->changeScene(1);
    ASSERT_GE(framesUntilShown(1), 0);
    EXPECT_EQ(TestView::created, 2);
    // Two built and one destroyed leave just the battle screen alive.
    EXPECT_EQ(TestView::destroyed, 1) << "the menu is gone once the battle screen is built";
}

TEST_F(ShellTest, SwitchRequestedWhileLoadingBuildsOnlyTheNewScreen)
{
    writeImage("a.png");
    writeImage("b.png");
    writeImage("c.png");
    // Three images make the battle's preload last several frames, long enough to ask for another
    // screen in the middle of it.
    useTestScreens({}, {"a.png", "b.png", "c.png"});
    launch();
    ASSERT_GE(framesUntilShown(0), 0);
    GameLoadingScene::shareLoading()->changeScene(1);
    // Wait until the battle screen is being preloaded, then ask for the menu.
    int guard = 0;
    while (!GameLoadingScene::shareLoading()->getNextScene() && guard++ < 120) frames(1);
    // getNextScene holds the screen being preloaded; null here would mean that the wait above ran
    // out.
    ASSERT_NE(GameLoadingScene::shareLoading()->getNextScene(), nullptr);
    GameLoadingScene::shareLoading()->changeScene(0);

    int fades = 0;
    // last is compared but never dereferenced, so it may point to a scene that has since been
    // destroyed.
    Scene* last = nullptr;
    for (int i = 0; i < 300; ++i) {
        Scene* now = Director::getInstance().getRunningScene();
        // A fade stays on stage for many frames, so it is counted when the running scene changes
        // and not once a frame.
        if (now != last && dynamic_cast<TransitionFade*>(now)) ++fades;
        auto* v = dynamic_cast<TestView*>(now);
        EXPECT_FALSE(v && v->code == 1) << "the dropped battle screen must never be shown";
        last = now;
        frames(1);
    }
    auto* shown = dynamic_cast<TestView*>(Director::getInstance().getRunningScene());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->code, 0);
    EXPECT_EQ(fades, 1) << "only one screen is ever faded in";
}

// A double tap, or two buttons in one frame: the first request is the switch
// that happens, with one cross-fade, and the other is let go.
TEST_F(ShellTest, TwoSwitchesAskedForInOneFrameMakeOneSwitch)
{
    struct Case {
        const char* name;
        int first, second;
    } const cases[] = {{"battle twice", 1, 1}, {"battle, then menu", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTestScreens({}, {});
        launch();
        ASSERT_GE(framesUntilShown(0), 0);
        // Forgets the menu built by the launch, so the count below covers just the two requests.
        TestView::created = 0;
        // Starts after the launch, so that messages from starting up are not counted.
        testing_support::LogCapture log;
        GameLoadingScene* loading = GameLoadingScene::shareLoading();
        loading->changeScene(c.first);
        // The first request is pending before a frame has run; the second one meets it and leaves
        // a line in the log instead of a switch.
        EXPECT_TRUE(loading->isSwitchPending());
        loading->changeScene(c.second);
        EXPECT_EQ(log.count("ignored"), 1);

        int crossFades = 0;
        Scene* last = nullptr;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            Scene* now = Director::getInstance().getRunningScene();
            // The cross-fade leads to the loading scene, so counting it counts the switches that
            // really began.
            if (now != last && dynamic_cast<TransitionCrossFade*>(now)) ++crossFades;
            last = now;
        }
        EXPECT_FALSE(loading->isSwitchPending());
        EXPECT_EQ(crossFades, 1);
        EXPECT_EQ(TestView::created, 1) << "one screen built";
        auto* shown = dynamic_cast<TestView*>(Director::getInstance().getRunningScene());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->code, c.first);
        // Ends this case's game, so that the next launch starts from an empty stage.
        Director::getInstance().reset();
    }
}

TEST_F(ShellTest, SwitchBeforeAnythingWasBuiltDoesNotReleaseAnEmptyScreen)
{
    useTestScreens({}, {});
    launch();
    // Still on the loading scene with nothing built: a switch must be harmless.
    GameLoadingScene::shareLoading()->changeScene(1);
    // The request itself builds nothing; the screen comes with the frames that follow.
    EXPECT_EQ(GameLoadingScene::shareLoading()->getNextScene(), nullptr);
    EXPECT_GE(framesUntilShown(1), 0);
}

TEST_F(ShellTest, TouchesDuringTheFirstLoadAreIgnored)
{
    useTestScreens({}, {});
    CountingHandler handler;
    // Registered before the launch, so that it is already listening when the launch turns
    // dispatching off.
    Director::getInstance().getTouchDispatcher().addTargetedDelegate(&handler, 0, true);
    launch();
    RefPtr<Touch> t(Touch::create(1, Vec2(100, 100))); // outlives the frames' pool drains
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, t);
    EXPECT_EQ(handler.began, 0);
    ASSERT_GE(framesUntilShown(0), 0);
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, t);
    // The count is 1 and not 2: the touch sent while loading was dropped, not kept for later.
    EXPECT_EQ(handler.began, 1) << "touches work after the first fade";
    // The dispatcher was given the address of a local, so it is taken out before the function
    // ends.
    Director::getInstance().getTouchDispatcher().removeDelegate(&handler);
}

TEST_F(ShellTest, BackAndMenuKeysDoNothing)
{
    useTestScreens({}, {});
    launch();
    ASSERT_GE(framesUntilShown(0), 0);
    Scene* before = Director::getInstance().getRunningScene();
    Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Back);
    Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Menu);
    // A second gives a switch time to show itself, since the running scene would have become a
    // transition or another screen.
    frames(60);
    EXPECT_EQ(Director::getInstance().getRunningScene(), before);
}

TEST_F(ShellTest, GoingToTheBackgroundDuringABattleLeavesItPaused)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS); // the real screens with the generated art
    launch();
    GameLoadingScene::shareLoading()->changeScene(1);
    GameScene* battle = nullptr;
    // Ten seconds at most, as the real screens have art to preload. The cast fails on the loading
    // scene and on transitions, so battle is set once the fade is over.
    for (int i = 0; i < 600 && !battle; ++i) {
        frames(1);
        battle = dynamic_cast<GameScene*>(Director::getInstance().getRunningScene());
    }
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getGameLayer(), nullptr);
    // Puts the battle into play, so that the paused status at the end is a change made by the
    // hooks.
    battle->getGameLayer()->setGameStatus(kGamePlaying);

    // This is not the delegate that launched the game. The hooks work all the same, because they
    // reach the game through shared objects and not through anything stored in the delegate.
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance().isAnimating());
    unsigned long framesBefore = Director::getInstance().getTotalFrames();
    // mainLoop is still called while the Director is stopped and has to return without counting a
    // frame.
    frames(5);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), framesBefore) << "stopped: no updates, no drawing";
    app.applicationWillEnterForeground();
    frames(5);
    // Coming back restarts the frames but not the battle, which keeps its paused status and does
    // not play on by itself.
    EXPECT_EQ(battle->getGameLayer()->getGameStatus(), kGamePaused);
}

TEST_F(ShellTest, TheBattleSceneHoldsTheBattleUnderItsHudAndDropsItWhenLeaving)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    launch();
    GameLoadingScene::shareLoading()->changeScene(1);
    GameScene* battle = nullptr;
    for (int i = 0; i < 600 && !battle; ++i) {
        frames(1);
        battle = dynamic_cast<GameScene*>(Director::getInstance().getRunningScene());
    }
    ASSERT_NE(battle, nullptr);
    GameLayer* layer = battle->getGameLayer();
    HudLayer* hud = battle->getHudLayer();
    ASSERT_TRUE(layer && hud);
    EXPECT_EQ(layer->getParent(), battle);
    EXPECT_EQ(hud->getParent(), battle);
    EXPECT_EQ(layer->getZOrder(), 0);
    EXPECT_EQ(hud->getZOrder(), 1) << "the HUD draws over the battlefield";
    // The two layers know each other: the battle layer keeps its HUD, and the HUD reports its pad
    // to the battle layer through the delegate base class.
    EXPECT_EQ(layer->getHud(), hud);
    EXPECT_EQ(hud->getDelegate(), static_cast<SimpleDPadDelegate*>(layer));

    // Held here past the cross-fade so it can be looked at off stage; the
    // menu is built only once it is gone.
    RefPtr<GameScene> keep(battle);
    GameLoadingScene::shareLoading()->changeScene(0);
    for (int i = 0; i < 600 && battle->isRunning(); ++i) frames(1);
    ASSERT_FALSE(battle->isRunning());
    // Asks the scene again instead of using the layer pointer from above, which may no longer
    // point to a living object.
    EXPECT_EQ(battle->getGameLayer(), nullptr) << "a battle scene off stage holds no battle layer";
    // Without this the loop below would run through its 600 frames and find no menu.
    keep = nullptr;
    bool menuShown = false;
    for (int i = 0; i < 600 && !menuShown; ++i) {
        frames(1);
        menuShown = dynamic_cast<GameMenu*>(Director::getInstance().getRunningScene()) != nullptr;
    }
    EXPECT_TRUE(menuShown);
}

// A battle flies one plane and opens on the battlefield: it holds that
// plane's atlas (and plane 0's, whose frames every plane shows) but not the
// other planes', nor the revive and result pictures, nor the help pages
// unless the help opens with it. Passing a picture over takes its turn, so
// the battle opens on the same frame whatever it leaves out.
TEST_F(ShellTest, ABattleOpensHoldingOnlyThePicturesItShowsOnTheSameFrame)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    if (!FileUtils::getInstance().isFileExist("game/play1.png")) GTEST_SKIP() << "no generated art";
    struct Case {
        int plane;
        bool helpDone;
        std::vector<const char*> held, notHeld;
    };
    const std::vector<Case> cases = {
        {0, true, {"game/play0.png"}, {"game/play1.png", "game/play2.png", "rateLayer/rateLayer0.png",
                                       "rateLayer/rateLayer1.png", "rateLayer/rateLayer2.jpg"}},
        {1, true, {"game/play0.png", "game/play1.png"}, {"game/play2.png", "rateLayer/rateLayer0.png"}},
        {2, false, {"game/play0.png", "game/play2.png", "rateLayer/rateLayer1.png", "rateLayer/rateLayer2.jpg"},
         {"game/play1.png", "rateLayer/rateLayer0.png"}},
    };
    const int savedPlane = GameLayer::playerIndex;
    std::vector<int> openedAfter;
    for (const Case& c : cases) {
        SCOPED_TRACE("plane " + std::to_string(c.plane));
        launch();
        GameLayer::playerIndex = c.plane;
        UserInfo::shareUserInfo()->helpDone = c.helpDone ? 1 : 0;
        GameLoadingScene::shareLoading()->changeScene(1);
        int n = 0;
        while (n < 600 && !dynamic_cast<GameScene*>(Director::getInstance().getRunningScene())) {
            frames(1);
            ++n;
        }
        ASSERT_LT(n, 600);
        openedAfter.push_back(n);
        for (const char* name : c.held) EXPECT_NE(TextureCache::getInstance().textureForKey(name), nullptr) << name;
        for (const char* name : c.notHeld) EXPECT_EQ(TextureCache::getInstance().textureForKey(name), nullptr) << name;
        GameLoadingScene::setScreenFactory({});
        Director::getInstance().reset();
    }
    GameLayer::playerIndex = savedPlane;
    EXPECT_EQ(openedAfter[0], openedAfter[1]);
    EXPECT_EQ(openedAfter[0], openedAfter[2]);
}

TEST_F(ShellTest, HooksDoNothingWhileTheLoadingSceneIsOnStage)
{
    useTestScreens({}, {});
    launch();
    AppDelegate app;
    // There is no battle to pause here. The stop still has to be undone by the foreground hook, or
    // the frames below would not advance and the menu would never come.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_GE(framesUntilShown(0), 0);
}

// The only test that lets the host create its surface: the game starts once
// per process.
TEST_F(ShellTest, TheFirstSurfaceStartsTheGameAndLaterOnesAnnounceTheForeground)
{
    useTestScreens({}, {});
    // The other tests launch through a delegate of their own, so the host's application is still
    // unset here.
    ASSERT_EQ(hostApplication(), nullptr);
    nativeInit(720, 1280);
    ASSERT_NE(hostApplication(), nullptr);
    Director& director = Director::getInstance();
    EXPECT_EQ(director.getFrameSize().width, 720);
    EXPECT_EQ(director.getFrameSize().height, 1280);
    EXPECT_EQ(director.getRunningScene(), GameLoadingScene::shareLoading());

    int announced = 0;
    // Serves just as an address to register under, by which the observer can be removed again.
    int owner = 0;
    NotificationCenter::getInstance().addObserver(&owner, "event_come_to_foreground", [&](Ref* object) {
        ++announced;
        EXPECT_EQ(object, nullptr);
    });
    AppDelegate* app = hostApplication();
    // The size differs from the first call, so a frame width that stays at 720 shows that the
    // second call does not go through the start again.
    nativeInit(100, 100); // the drawing context was lost and made again
    // The observer refers to locals of this test, so it is removed before they go out of scope.
    NotificationCenter::getInstance().removeAllObservers(&owner);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(hostApplication(), app) << "the game is not started a second time";
    EXPECT_EQ(director.getFrameSize().width, 720);
    EXPECT_EQ(director.getRunningScene(), GameLoadingScene::shareLoading());
}

TEST(HostBridge, ExitGameCallsTheHostOnlyWhenItHasTheMethod)
{
    testing_support::LogCapture log;
    HostBridge bridge;
    // JNI_OnLoad passes on the bridge that exitGame will use and, as JNI requires, returns the JNI
    // version it needs.
    EXPECT_EQ(JNI_OnLoad(&bridge, nullptr), 0x00010004);
    exitGame();
    EXPECT_FALSE(log.contains("exitGame")) << "a missing method is silent";

    int calls = 0;
    // In JNI notation "()V" is a method without arguments or result. Class, name and signature
    // together identify it.
    bridge.registerStaticMethod(kHostBridgeClass, "exitGame", "()V", [&] { ++calls; });
    exitGame();
    EXPECT_EQ(calls, 1);
    // One line in total: the earlier call, made without the method, wrote none.
    EXPECT_EQ(log.count("exitGame"), 1);
    // The helper still points to the local bridge, so it is cleared before the bridge goes out of
    // scope.
    HostBridgeHelper::setBridge(nullptr);
}

} // namespace

// The loading screen: a background with two additive highlights sweeping
// across its bar, each half of the cycle a 0.625 s fade while sliding 75
// points and a 73/24 s glide.
TEST_F(ShellTest, TheLoadingScreenSweepsTwoHighlightsAcrossItsBar)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    if (!FileUtils::getInstance().isFileExist("loading/load1.plist")) GTEST_SKIP() << "no generated art";
    // No screen can be built, so the loading scene stays on stage.
    GameLoadingScene::setScreenFactory([](int) -> GameBaseView* { return nullptr; });
    launch();
    GameLoadingScene* loading = GameLoadingScene::shareLoading();
    // The scene holds one layer, the layer the background, and the background both highlights. As
    // children of the background, the highlights have positions in its space and not the screen's.
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    Node* layer = loading->getChildren()[0];
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* back = dynamic_cast<Sprite*>(layer->getChildren()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), Vec2(240, 400));
    ASSERT_EQ(back->getChildrenCount(), 2u);
    auto* first = dynamic_cast<Sprite*>(back->getChildren()[0]);
    auto* second = dynamic_cast<Sprite*>(back->getChildren()[1]);
    ASSERT_TRUE(first && second);
    for (Sprite* s : {first, second}) EXPECT_EQ(s->getBlendFunc(), BlendFunc::additive());

    // The glide covers 292 points in this time, which is 96 points a second.
    const float glide = 73.0f / 24.0f;
    // Actions start on the frame after they are run, so a sample may trail by
    // one 1/64 s step: at most 75 * (1/64) / 0.625 points.
    const float kLag = 2.0f;
    struct Sample {
        const char* when;
        float t;
        Vec2 first, second;
        // -1 leaves the opacity unchecked at that moment.
        int firstOpacity;
    };
    // The second highlight runs the same course half a cycle apart. By 0.625 s + glide it has
    // glided 292 points from 540 to 248 and slid 75 more while fading, to 173. It then fades in
    // again up to 248, as the first did from 174 to 249.
    const Sample samples[] = {
        {"at the start", 0.0f, {174, 104}, {540, 22}, -1},
        // The second glides back while the first fades in.
        // 0.625 s is 60 of the 292 points the second one glides.
        {"first faded in", 0.625f, {249, 104}, {480, 22}, 255},
        {"first across the bar", 0.625f + glide, {540, 104}, {173, 22}, 255},
        {"second faded back in", 1.25f + glide, {480, 104}, {248, 22}, -1},
    };
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.when);
        // The small margin keeps rounding errors in now from adding a frame of almost no length.
        while (now + 1e-4f < s.t) {
            // The last step is cut short to land on the sample's time, because the glide is not a
            // whole number of 1/64 s steps.
            float step = std::min(1.0f / 64, s.t - now);
            Director::getInstance().mainLoop(step);
            now += step;
        }
        EXPECT_NEAR(first->getPosition().x, s.first.x, kLag);
        EXPECT_NEAR(first->getPosition().y, s.first.y, 1e-3f);
        EXPECT_NEAR(second->getPosition().x, s.second.x, kLag);
        EXPECT_NEAR(second->getPosition().y, s.second.y, 1e-3f);
        if (s.firstOpacity >= 0) {
            // The fade takes 40 steps, so one step is 255 / 40, about 6.4, and a tolerance of 8
            // allows for being one step behind.
            EXPECT_NEAR(first->getOpacity(), s.firstOpacity, 8);
        }
    }
}

// The loading art is held only while a switch shows it: the screens between
// switches get its memory, and the next switch reads it back.
TEST_F(ShellTest, TheLoadingArtIsLetGoOnceTheScreenIsShownAndReadAgainForTheNextSwitch)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    if (!FileUtils::getInstance().isFileExist("loading/load1.plist")) GTEST_SKIP() << "no generated art";
    useTestScreens({}, {});
    TextureCache& textures = TextureCache::getInstance();
    launch();
    EXPECT_NE(textures.textureForKey("loading/load1.jpg"), nullptr) << "shown while the first screen is built";
    ASSERT_GE(framesUntilShown(0), 0);
    // framesUntilShown stops as soon as the screen is on stage; one more frame gives the release
    // time to happen.
    frames(1);
    EXPECT_EQ(textures.textureForKey("loading/load1.jpg"), nullptr);
    // The frame cache has to let go as well, since a sprite frame left there would still refer to
    // the texture.
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("load_back.jpg"), nullptr);

    GameLoadingScene::shareLoading()->changeScene(1);
    // One frame is enough to read the art back, because the cross-fade already draws the loading
    // scene.
    frames(1);
    EXPECT_NE(textures.textureForKey("loading/load1.jpg"), nullptr) << "the next switch shows it again";
    EXPECT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName("load_back.jpg"), nullptr);
    ASSERT_GE(framesUntilShown(1), 0);
}
