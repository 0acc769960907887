// The help pages over a real battle and HUD: the tutorial of a first battle
// and the full help from the pause panel, their pages, swipes, titles, the
// finger hint, closing and the tutorial flag.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "game/hud/HudFixture.h"
#include "game/persistence/SaveDir.h"
#include "hud/HelpLayer.h"
#include "persistence/UserInfo.h"

using namespace engine;

namespace {

// A node that tells when it is destroyed: put in a layer, it shows the layer went.
class DeathProbe : public Node {
public:
    // The node is autoreleased, so the pool also holds it until a frame has run; only then does
    // the parent alone decide when it dies. The destructor writes through the pointer, so the bool
    // must outlive the node.
    static DeathProbe* create(bool* gone)
    {
        auto* p = new DeathProbe();
        p->gone_ = gone;
        p->init();
        p->autorelease();
        return p;
    }
    ~DeathProbe() override { *gone_ = true; }

private:
    bool* gone_ = nullptr;
};

// Compares the frame on display with the cached one of that name. A null sprite counts as not
// showing it, so a missing sprite fails the expectation instead of crashing.
bool shows(Sprite* sprite, const char* frame)
{
    return sprite && sprite->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

// A null image reads as "(none)", which fails a comparison with a file name and shows in the
// failure message.
std::string textureOf(const ui::ImageView* image) { return image ? image->getTextureName() : "(none)"; }

} // namespace

// Each battle begins with open and, where a test loops over cases, must finish with endBattle
// before the next open. The layer that open returns belongs to the HUD, so the pointer is dead
// once the help is closed.
class HelpLayerTest : public HudTest {
protected:
    /// Opens the help in `showType`: a first battle's tutorial, or the help from the pause panel.
    HelpLayer* open(int showType)
    {
        // The tutorial passes false and the pause panel's help true. A HUD that fails to start
        // gives null, which callers must assert on before using the layer.
        if (!startHud(showType != 0)) return nullptr;
        if (showType == 1) {
            realHud->pauseGame();
            // Gives the pause panel a second to come up before its help button is looked up and
            // tapped.
            runExact(1);
            tap(centreOf(ui::helper::seekWidgetByTag(realHud->getPausePanel(), HudLayer::kHelpTag)));
        }
        return realHud->getHelpLayer();
    }
    /// A sideways swipe across the pages, then time for them to settle.
    void swipe(float dx)
    {
        // The start depends on the direction so that the finger stays within the 480-point page:
        // -300 goes from 400 to 100, and 300 goes from 80 to 380.
        const float x0 = dx < 0 ? 400 : 80, y = 400;
        touch(TouchDispatcher::Phase::Began, x0, y);
        // Six steps, each with a frame of its own, make this a drag over time; for a dx of -300
        // each step is 50 points.
        for (int i = 1; i <= 6; ++i) {
            touch(TouchDispatcher::Phase::Moved, x0 + dx * i / 6, y);
            runFrames(1, kExactFrame);
        }
        touch(TouchDispatcher::Phase::Ended, x0 + dx, y);
        runExact(0.75f);
    }
};

TEST_F(HelpLayerTest, TheTutorialHasTwoPagesTheHelpFourEachWithItsPictureHeadingAndCaption)
{
    struct Case {
        const char* name;
        int showType;
        int pages;
        const char* title;
        const char* button;
        // The battle state expected under the help: the tutorial has a state of its own, while
        // help opened from the pause panel leaves the battle paused.
        _GameStatus state;
    } cases[] = {
        {"first battle", 0, 2, "ht18.png", "h_n.png", kGameHelp},
        {"from the pause panel", 1, 4, "h18.png", "h15.png", kGamePaused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpLayer* help = open(c.showType);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(realHud->isHelpShowing());
        EXPECT_EQ(help->getLastLayer(), realHud);
        EXPECT_EQ(layer->getGameStatus(), c.state);
        EXPECT_EQ(help->getShowType(), c.showType);
        EXPECT_EQ(textureOf(help->getTitleImage()), c.title);
        EXPECT_TRUE(shows(help->getCloseButton()->getNormalImage(), c.button));
        ui::PageView* pages = help->getPageView();
        ASSERT_EQ(pages->getPageCount(), c.pages);
        for (int k = 0; k < c.pages; ++k) {
            SCOPED_TRACE(k);
            ui::Widget* page = pages->getPage(k);
            EXPECT_EQ(page->getSize(), Size(480, 600));
            ui::ImageView *heading = nullptr, *picture = nullptr, *box = nullptr;
            // Page k takes its pictures in threes: h(3k) is the picture, h(3k+1) the heading and
            // h(3k+2) the caption, so page 2 uses h6, h7 and h8. The box is h13 on every page. The
            // caption is a child of the box, so this walk over direct children doesn't meet it.
            for (Node* n : page->getChildren()) {
                auto* image = dynamic_cast<ui::ImageView*>(n);
                if (!image) continue;
                if (image->getTextureName() == "h" + std::to_string(3 * k + 1) + ".png") heading = image;
                if (image->getTextureName() == "h" + std::to_string(3 * k) + ".png") picture = image;
                if (image->getTextureName() == "h13.png") box = image;
            }
            ASSERT_TRUE(heading && picture && box);
            EXPECT_EQ(heading->getAnchorPoint(), Vec2(0, 0.5f));
            EXPECT_EQ(heading->getPosition(), Vec2(45, 549));
            EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 1));
            EXPECT_EQ(picture->getPosition(), Vec2(240, 370));
            EXPECT_EQ(box->getPosition(), Vec2(240, 464));
            ASSERT_EQ(box->getChildrenCount(), 1u);
            auto* caption = dynamic_cast<ui::ImageView*>(box->getChildren()[0]);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->getTextureName(), "h" + std::to_string(3 * k + 2) + ".png");
            // The caption's own position is relative to its box, so the two are compared in world
            // coordinates.
            Rect inner = caption->getWorldRect(), outer = box->getWorldRect();
            EXPECT_NEAR(inner.getMidX(), outer.getMidX(), 0.01f) << "the caption sits in the middle of its box";
            EXPECT_NEAR(inner.getMidY(), outer.getMidY(), 0.01f);
        }
        endBattle();
    }
}

TEST_F(HelpLayerTest, SwipingTurnsThePagesAndTheTitleAndButtonFollow)
{
    // What must hold after one swipe. The turns of a case run on the same layer, so each starts
    // from the page the one before left and their order matters.
    struct Turn {
        float dx;
        int page;
        const char* title;
        const char* button;
    };
    struct Case {
        const char* name;
        int showType;
        std::vector<Turn> turns;
    } cases[] = {
        {"tutorial",
         0,
         {{-300, 1, "ht19.png", "m_start.png"},
          {-300, 1, "ht19.png", "m_start.png"}, // no page after the last
          {300, 0, "ht18.png", "h_n.png"}}},
        {"help",
         1,
         {{-300, 1, "h19.png", "h15.png"},
          {-300, 2, "h20.png", "h15.png"},
          {-300, 3, "h21.png", "h15.png"},
          {300, 2, "h20.png", "h15.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpLayer* help = open(c.showType);
        ASSERT_NE(help, nullptr);
        for (const Turn& t : c.turns) {
            SCOPED_TRACE(t.title);
            swipe(t.dx);
            EXPECT_EQ(help->getCurrentPage(), t.page);
            // The HUD reports the page too, and must agree with the layer after each turn.
            EXPECT_EQ(realHud->getHelpPage(), t.page);
            EXPECT_EQ(textureOf(help->getTitleImage()), t.title);
            EXPECT_TRUE(shows(help->getCloseButton()->getNormalImage(), t.button));
        }
        endBattle();
    }
}

TEST_F(HelpLayerTest, TheTutorialCountsAsReadOnlyWhenSkippedOnItsFirstPage)
{
    struct Case {
        const char* name;
        int showType;
        int page;
        int helpDone, saved; // in the record, and as saved
    } cases[] = {
        {"tutorial skipped on its first page", 0, 0, 1, 1},
        {"tutorial started from its last page", 0, 1, 0, 0},
        // Help opens in a battle where the flag is set (not saved here): closing leaves it.
        {"help from the pause panel", 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpLayer* help = open(c.showType);
        ASSERT_NE(help, nullptr);
        // One swipe is enough, as the tutorial has only two pages.
        if (c.page > 0) swipe(-300);
        ASSERT_EQ(help->getCurrentPage(), c.page);
        tap(centreOf(help->getCloseButton()));
        EXPECT_EQ(realHud->getHelpLayer(), nullptr) << "the HUD let the layer go";
        EXPECT_FALSE(realHud->isHelpShowing());
        EXPECT_EQ(layer->getGameStatus(), kGamePlaying) << "the battle starts or resumes";
        // The record in memory is checked before restartSaveState, after which the same call shows
        // what had been saved.
        EXPECT_EQ(UserInfo::shareUserInfo()->helpDone, c.helpDone);
        restartSaveState();
        EXPECT_EQ(UserInfo::shareUserInfo()->helpDone, c.saved);
        endBattle();
        // The first case leaves a saved 1. Clearing and saving the flag keeps it from reaching the
        // cases that expect 0 after the restart.
        UserInfo::shareUserInfo()->helpDone = 0;
        UserInfo::shareUserInfo()->saveUserInfo();
    }
}

TEST_F(HelpLayerTest, ClosingLeavesNothingOfTheLayerInUse)
{
    // The layer goes while its own button's call-back runs: once through a
    // real tap, once called straight, with nothing else holding it.
    const char* ways[] = {"tap", "call"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        HelpLayer* help = open(0);
        ASSERT_NE(help, nullptr);
        bool gone = false;
        help->addChild(DeathProbe::create(&gone));
        // Running a frame drains the autorelease pool's hold on the probe. Without it the probe
        // could outlive the layer and gone would stay false.
        runFrames(1, kExactFrame); // the layer is the probe's only holder now
        ASSERT_EQ(help->getReferenceCount(), 1u) << "the HUD alone holds the layer";
        ui::Button* close = help->getCloseButton();
        if (std::string(way) == "tap") tap(centreOf(close));
        else help->helpCallBack(close);
        // From here on help and close point to destroyed objects, so the checks go through the
        // local bool, the HUD and the battle.
        EXPECT_TRUE(gone) << "the layer was destroyed as its call-back ended";
        EXPECT_EQ(realHud->getHelpLayer(), nullptr);
        EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
        runExact(0.25f);
        endBattle();
    }
}

TEST_F(HelpLayerTest, AfterThreeUntouchedSecondsAFingerSlidesAcrossUntilTouched)
{
    HelpLayer* help = open(0);
    ASSERT_NE(help, nullptr);
    runFrames(191, kExactFrame); // 3 s since the layer came
    EXPECT_EQ(help->getHintSprite(), nullptr);
    // The hint is absent one frame earlier and present now, which pins its arrival to a single
    // frame.
    runFrames(1, kExactFrame);
    Sprite* hint = help->getHintSprite();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getParent(), help);
    EXPECT_EQ(hint->getPosition(), Vec2(350, 210));
    runFrames(8, kExactFrame);
    EXPECT_EQ(hint->getOpacity(), 255) << "faded in";
    runFrames(30, kExactFrame); // 0.58 s in: still waiting
    EXPECT_FLOAT_EQ(hint->getPositionX(), 350);
    runFrames(27, kExactFrame); // 1 s in: 0.4 s of the 0.5 s slide
    // The finger waits until 0.6 s and then covers 110 points in 0.5 s. After 0.4 s of that it has
    // gone 110 * 0.4 / 0.5 = 88 points, and 350 - 88 = 262.
    EXPECT_NEAR(hint->getPositionX(), 262, 0.5f);
    // The slide has 0.1 s left, and these frames run just past its end.
    runFrames(8, kExactFrame);
    EXPECT_EQ(help->getHintSprite(), nullptr) << "gone after sliding 110 points";

    // The wait counts from when the last finger came, not from when it went: about 1.1 s on show
    // plus these 2 s passes three seconds.
    runExact(2); // 3 s since the last one came
    ASSERT_NE(help->getHintSprite(), nullptr) << "and again";
    touch(TouchDispatcher::Phase::Began, 100, 100);
    EXPECT_EQ(help->getHintSprite(), nullptr) << "a touch takes it away at once";
    EXPECT_EQ(help->getIdleTime(), 0);
    touch(TouchDispatcher::Phase::Ended, 100, 100);
    // Still short of the three seconds, so no new finger may come.
    runExact(2.5f);
    EXPECT_EQ(help->getHintSprite(), nullptr);
}

TEST_F(HelpLayerTest, ReArmingAnOpenLayerSetsTheButtonAndGoesBackToTheFirstPage)
{
    HelpLayer* help = open(0);
    ASSERT_NE(help, nullptr);
    // Leaving the first page and letting idle time build up makes both resets below visible. The
    // 0.75 s of settling and the 2 s that follow stay under the three seconds at which the finger
    // would come.
    swipe(-300);
    ASSERT_EQ(help->getCurrentPage(), 1);
    runExact(2);
    help->setShowType(1);
    EXPECT_EQ(help->getShowType(), 1);
    EXPECT_EQ(help->getCurrentPage(), 0);
    EXPECT_EQ(help->getIdleTime(), 0);
    EXPECT_TRUE(shows(help->getCloseButton()->getNormalImage(), "h15.png"));
    help->setShowType(0);
    // This is the button of the tutorial's first page; its last page would show m_start.png.
    EXPECT_TRUE(shows(help->getCloseButton()->getNormalImage(), "h_n.png"));
}
