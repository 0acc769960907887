/*
 * Plays the animations stored in a layout file and checks the widgets' values after a counted
 * number of frames. Loading a layout makes its tree known to the manager under the file name
 * without its folder, and play, stop and isPlaying take that key with an animation name. When
 * several trees share a key, what is on screen decides which one is animated, and the newest is
 * the fallback. The first frame after play shows time 0, so n frames show (n - 1)/60 s. Trees are
 * not kept alive by the manager, so tests that take one off stage hold it themselves.
 */
#include "engine/ui/LayoutAnimationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/GuiCaches.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;
using testing_support::LogCapture;
using testing_support::ScopedResourceRoot;
using testing_support::TempDir;

namespace {

// Widget 5 slides from (0, 0) to (120, 60) over 1 s while fading in over
// 0.5 s and appearing at 0.25 s; widget "star" turns a full circle in 2 s,
// looping; widget 6 grows in "pop".
const char* kLayout = R"({
  "root": {"type": "Widget", "tag": 1, "children": [
    {"type": "Widget", "tag": 5, "position": [300, 300]},
    {"type": "Widget", "name": "star"},
    {"type": "Widget", "tag": 6}
  ]},
  "animations": [
    {"name": "Animation0", "timelines": [
      {"tag": 5,
       "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [120, 60]}],
       "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 255}],
       "visible": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]}]},
    {"name": "spin", "loop": true, "timelines": [
      {"name": "star", "rotation": [{"time": 0, "value": 0}, {"time": 2, "value": 360}]}]},
    {"name": "pop", "timelines": [
      {"tag": 6, "scale": [{"time": 0, "value": 0.5}, {"time": 0.5, "value": [2, 3], "easing": "backOut"}]}]}
  ]
})";

class LayoutAnimationManagerTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The root must point at the directory before a test loads from it, since the loader is
        // given a relative path.
        root_ = std::make_unique<ScopedResourceRoot>(dir.path());
        dir.write("gameIng/gameIng_1.ExportJson", kLayout);
    }
    void TearDown() override
    {
        // Restores the resource root while the engine is still up and the directory still exists.
        root_.reset();
        UiTest::TearDown();
    }
    /// Loads the layout and puts it on stage.
    Widget* loadOnStage()
    {
        // Loading uses the path with its folder, but the animations are later addressed by
        // "gameIng_1.ExportJson" alone.
        Widget* tree = LayoutReader::getInstance().widgetFromJsonFile("gameIng/gameIng_1.ExportJson");
        if (tree) gui()->addWidget(tree);
        return tree;
    }
    LayoutAnimationManager& manager() { return LayoutAnimationManager::getInstance(); }

    TempDir dir;
    std::unique_ptr<ScopedResourceRoot> root_;
};

TEST_F(LayoutAnimationManagerTest, ValuesAtChosenTimes)
{
    Widget* tree = loadOnStage();
    ASSERT_NE(tree, nullptr);
    Widget* w = helper::seekWidgetByTag(tree, 5);
    ASSERT_TRUE(manager().play("gameIng_1.ExportJson", "Animation0"));
    struct Case {
        int frames; // frames run so far; the first shows 0 s, each later one 1/60 s more
        float x, y;
        int opacity;
        bool visible;
    };
    // Position is linear: at 0.25 s x is 120 * 0.25 = 30 and y is 60 * 0.25 = 15. Opacity is half
    // way through its 0.5 s, 127.5, hence the tolerance of 1. Visibility does not blend; it
    // switches at its key, which counts as reached at exactly 0.25 s.
    const Case cases[] = {
        {1, 0, 0, 0, false},         // 0 s
        {16, 30, 15, 128, true},     // 0.25 s
        {31, 60, 30, 255, true},     // 0.5 s
        {61, 120, 60, 255, true},    // 1 s: the end
        {90, 120, 60, 255, true},    // held at the end
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Case frames are totals, so only the difference from the last case is run: 1, then 15,
        // 15, 30 and 29.
        runFrames(c.frames - run);
        run = c.frames;
        EXPECT_NEAR(w->getPositionX(), c.x, 0.01);
        EXPECT_NEAR(w->getPositionY(), c.y, 0.01);
        EXPECT_NEAR(w->getOpacity(), c.opacity, 1);
        EXPECT_EQ(w->isVisible(), c.visible);
    }
    EXPECT_FALSE(manager().isPlaying("gameIng_1.ExportJson", "Animation0"));
}

TEST_F(LayoutAnimationManagerTest, SeveralAnimationsRunAtOnceAndLoopingOnesStartOver)
{
    Widget* tree = loadOnStage();
    ASSERT_TRUE(manager().play("gameIng_1.ExportJson", "spin"));
    ASSERT_TRUE(manager().play("gameIng_1.ExportJson", "pop"));
    ASSERT_TRUE(manager().play("gameIng_1.ExportJson", "Animation0"));
    runFrames(31); // 0.5 s
    Widget* star = helper::seekWidgetByName(tree, "star");
    Widget* popped = helper::seekWidgetByTag(tree, 6);
    // A quarter of the 2 s turn: 360 * 0.5 / 2 = 90.
    EXPECT_NEAR(star->getRotation(), 90, 0.05);
    // The backOut easing overshoots on its way but ends on the key value, so the end can be
    // checked tightly. The pair [2, 3] sets x and y separately.
    EXPECT_NEAR(popped->getScaleX(), 2, 1e-4);
    EXPECT_NEAR(popped->getScaleY(), 3, 1e-4);
    EXPECT_NEAR(helper::seekWidgetByTag(tree, 5)->getPositionX(), 60, 0.01);
    runFrames(105); // 2.25 s in all: the spin has wrapped once
    // 136 frames show 135/60 = 2.25 s. Less one round of 2 s that leaves 0.25 s, which is 360 *
    // 0.25 / 2 = 45.
    EXPECT_NEAR(star->getRotation(), 45, 0.05);
    EXPECT_TRUE(manager().isPlaying("gameIng_1.ExportJson", "spin"));
    EXPECT_FALSE(manager().isPlaying("gameIng_1.ExportJson", "pop"));
}

TEST_F(LayoutAnimationManagerTest, StopLeavesWidgetsWhereTheyAreAndPlayAgainRestarts)
{
    Widget* tree = loadOnStage();
    Widget* w = helper::seekWidgetByTag(tree, 5);
    manager().play("gameIng_1.ExportJson", "Animation0");
    runFrames(31);
    manager().stop("gameIng_1.ExportJson", "Animation0");
    EXPECT_FALSE(manager().isPlaying("gameIng_1.ExportJson", "Animation0"));
    runFrames(30);
    // Stopped at 0.5 s, the widget keeps x = 60: it neither goes on to 120 nor returns to where
    // the layout put it.
    EXPECT_NEAR(w->getPositionX(), 60, 0.01);
    manager().play("gameIng_1.ExportJson", "Animation0");
    manager().play("gameIng_1.ExportJson", "Animation0"); // a second play restarts, no doubling
    runFrames(1);
    EXPECT_NEAR(w->getPositionX(), 0, 0.01);
    runFrames(15);
    // 16 frames after the restart show 0.25 s, so x is 30. If both plays advanced the same clock,
    // it would be further along.
    EXPECT_NEAR(w->getPositionX(), 30, 0.01);
    manager().stop("gameIng_1.ExportJson", "pop"); // not running: nothing
}

TEST_F(LayoutAnimationManagerTest, PausingTheRootPausesItsAnimations)
{
    Widget* tree = loadOnStage();
    Widget* w = helper::seekWidgetByTag(tree, 5);
    manager().play("gameIng_1.ExportJson", "Animation0");
    runFrames(16);
    tree->pauseSchedulerAndActions();
    runFrames(30);
    // Still the value of 0.25 s. Had the 30 paused frames counted, the time would be 0.75 s and x
    // would be 90.
    EXPECT_NEAR(w->getPositionX(), 30, 0.01);
    tree->resumeSchedulerAndActions();
    runFrames(15);
    // The clock goes on from where it stood: 0.25 s before the pause and 15 frames after it make
    // 0.5 s.
    EXPECT_NEAR(w->getPositionX(), 60, 0.01);
}

TEST_F(LayoutAnimationManagerTest, AnAnimationPlayedBeforeItsTreeIsOnStageWaitsForIt)
{
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile("gameIng/gameIng_1.ExportJson");
    // Nothing on stage owns the tree yet, so without this reference it would be freed when the
    // pool is drained during the frames below.
    RefPtr<Widget> keep(tree);
    manager().play("gameIng_1.ExportJson", "Animation0");
    runFrames(30);
    Widget* w = helper::seekWidgetByTag(tree, 5);
    // The layout's own position, different from the animation's first key at (0, 0), so a single
    // step would show.
    EXPECT_EQ(w->getPosition(), Vec2(300, 300)) << "not on stage: not running";
    gui()->addWidget(tree);
    runFrames(1);
    // The 30 frames of waiting are not made up for; the animation starts at time 0 once the tree
    // is on stage.
    EXPECT_NEAR(w->getPositionX(), 0, 0.01);
}

TEST_F(LayoutAnimationManagerTest, TheNewestLiveTreeOfAFileIsPlayedAndDeadTreesAreForgotten)
{
    RefPtr<Widget> first(LayoutReader::getInstance().widgetFromJsonFile("gameIng/gameIng_1.ExportJson"));
    RefPtr<Widget> second(LayoutReader::getInstance().widgetFromJsonFile("gameIng/gameIng_1.ExportJson"));
    gui()->addWidget(first);
    gui()->addWidget(second);
    EXPECT_EQ(manager().layoutCount(), 2u);

    manager().play("gameIng_1.ExportJson", "pop");
    runFrames(31);
    EXPECT_NEAR(helper::seekWidgetByTag(second, 6)->getScaleY(), 3, 1e-4);
    // Both trees are on stage and visible, and the one loaded last was taken. The other keeps the
    // scale of 1 it was loaded with.
    EXPECT_FLOAT_EQ(helper::seekWidgetByTag(first, 6)->getScaleY(), 1);

    gui()->removeWidget(second);
    // Gives up the last reference held here after the stage has let go, so the tree can die and
    // its entry disappear.
    second.reset();
    runFrames(1);
    EXPECT_EQ(manager().layoutCount(), 1u);
    manager().play("gameIng_1.ExportJson", "pop");
    runFrames(31);
    // The same key now falls back to the older tree, which is the only one left.
    EXPECT_NEAR(helper::seekWidgetByTag(first, 6)->getScaleY(), 3, 1e-4);

    gui()->removeWidget(first);
    first.reset();
    runFrames(1);
    LogCapture logs;
    // With no live tree under the key, play refuses and says so in the log instead of failing
    // silently.
    EXPECT_FALSE(manager().play("gameIng_1.ExportJson", "pop"));
    EXPECT_TRUE(logs.contains("no layout \"gameIng_1.ExportJson\" is loaded")) << logs.text();
}

// One dialog file built twice (an offer and a notice): a call by file key
// reaches the tree the player sees, also while the two cross-fade.
TEST_F(LayoutAnimationManagerTest, TwoTreesOfAFileAnimateTheOneOnScreen)
{
    struct Case {
        const char* name;
        std::function<void(Widget* first, Widget* second)> arrange;
        int reached; // 0 first, 1 second
    };
    // A tree counts as shown only if it is on stage and visible together with its parents. If just
    // one is shown it is taken; if both are, the one made visible last; if neither is, the newest.
    const Case cases[] = {
        {"only the older one shown", [](Widget*, Widget* second) { second->setVisible(false); }, 0},
        {"only the newer one shown", [](Widget* first, Widget*) { first->setVisible(false); }, 1},
        {"both shown, the older one made visible last",
         [](Widget* first, Widget*) {
             // Hidden and shown again, so that its appearance is the more recent one although the
             // tree is older.
             first->setVisible(false);
             first->setVisible(true);
         },
         0},
        {"both shown, the newer one made visible last",
         [](Widget* first, Widget* second) {
             // Both are hidden first and then shown in turn, the second one last, which fixes the
             // order of appearance.
             second->setVisible(false);
             first->setVisible(false);
             first->setVisible(true);
             second->setVisible(true);
         },
         1},
        {"the older one's parent hidden",
         [](Widget* first, Widget*) { first->getParent()->setVisible(false); }, 1},
        {"the newer one off stage", [](Widget*, Widget* second) { second->removeFromParent(); }, 0},
        {"neither shown: the newest",
         [](Widget* first, Widget* second) {
             first->setVisible(false);
             second->setVisible(false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each tree in a holder of its own, so a parent can be hidden.
        RefPtr<Widget> trees[2];
        for (auto& t : trees) {
            t = RefPtr<Widget>(LayoutReader::getInstance().widgetFromJsonFile("gameIng/gameIng_1.ExportJson"));
            Widget* holder = Widget::create();
            holder->addChild(t.get());
            gui()->addWidget(holder);
        }
        // Arranged after loading and before play, since the tree is chosen from what is on screen
        // when play is called.
        c.arrange(trees[0].get(), trees[1].get());
        ASSERT_TRUE(manager().play("gameIng_1.ExportJson", "pop"));
        EXPECT_TRUE(manager().isPlaying("gameIng_1.ExportJson", "pop"));
        runFrames(31);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first" : "second");
            // The end of "pop" is a y scale of 3, while an untouched tree stays at 1. Checking
            // both trees also catches a call that animates the two together.
            EXPECT_FLOAT_EQ(helper::seekWidgetByTag(trees[i], 6)->getScaleY(), i == c.reached ? 3 : 1);
        }
        gui()->clearWidgets();
        // Clearing the layer removes the holders only. The trees are still held here and are
        // detached from their holders as well before the next case builds new ones.
        for (auto& t : trees) t->removeFromParent();
    }
}

TEST_F(LayoutAnimationManagerTest, UnknownNamesAreRefusedWithALogLine)
{
    loadOnStage();
    struct Case {
        const char* file;
        const char* name;
        const char* logged;
    };
    // The first row has a known file but an unknown animation. The second has a known animation,
    // but its key includes the folder, which matches no loaded layout.
    const Case cases[] = {
        {"gameIng_1.ExportJson", "wiped", R"("gameIng_1.ExportJson" has no animation "wiped")"},
        {"gameIng/gameIng_1.ExportJson", "Animation0", R"(no layout "gameIng/gameIng_1.ExportJson" is loaded)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_FALSE(manager().play(c.file, c.name));
        EXPECT_TRUE(logs.contains(c.logged)) << logs.text();
    }
}

TEST_F(LayoutAnimationManagerTest, TheFinishedCallbackRunsOnceAtTheEnd)
{
    loadOnStage();
    int finished = 0;
    manager().play("gameIng_1.ExportJson", "pop", [&] { ++finished; });
    runFrames(30);
    // 30 frames show 29/60 = 0.483 s, just short of the 0.5 s that "pop" lasts; the next frame
    // reaches the end.
    EXPECT_EQ(finished, 0);
    runFrames(1);
    EXPECT_EQ(finished, 1);
    runFrames(30);
    // A finished animation does not call back again while further frames run.
    EXPECT_EQ(finished, 1);
}

TEST_F(LayoutAnimationManagerTest, RemovingTheTreeStopsItsAnimations)
{
    Widget* tree = loadOnStage();
    // Keeps the tree alive after its removal, so the animation ends because the tree left the
    // stage and not because it died.
    RefPtr<Widget> keep(tree);
    manager().play("gameIng_1.ExportJson", "spin");
    gui()->removeWidget(tree);
    // Holds at once, with no frame run in between. "spin" loops, so it cannot simply have come to
    // its end.
    EXPECT_FALSE(manager().isPlaying("gameIng_1.ExportJson", "spin"));
}

TEST_F(LayoutAnimationManagerTest, PurgingForgetsTreesButLetsRunningAnimationsFinish)
{
    Widget* tree = loadOnStage();
    manager().play("gameIng_1.ExportJson", "Animation0");
    runFrames(16);
    // Empties the manager's list of layouts while "Animation0" is at 0.25 s. New lookups by key
    // fail from here on, yet the run in progress does not depend on that list.
    purgeActionManager();
    EXPECT_EQ(manager().layoutCount(), 0u);
    EXPECT_EQ(manager().findAnimation("gameIng_1.ExportJson", "Animation0"), nullptr);
    runFrames(45);
    // 16 + 45 = 61 frames show exactly 1 s, the last key, so x has reached 120.
    EXPECT_NEAR(helper::seekWidgetByTag(tree, 5)->getPositionX(), 120, 0.01);
}

} // namespace
