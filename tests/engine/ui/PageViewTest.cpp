/*
 * Checks paging by finger and by code over three pages as wide as the view, each with a button in
 * its middle. The listener set in SetUp stores the page index of each turn report in `turned`.
 * Gestures only send touches; the snap that follows needs frames, so tests call settle() before
 * they read the final page. Jumps without animation set a starting page and leave no report.
 */
#include "engine/ui/PageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

class PageViewTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        view = PageView::create();
        view->setPosition(0, 100);
        view->setSize(Size(480, 600));
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setSize(Size(480, 600));
            Widget* button = Widget::create();
            button->setTouchEnabled(true);
            button->setSize(Size(100, 60));
            button->setPosition(240, 300); // world (240, 400) on the page shown
            page->addChild(button);
            buttons.push_back(button);
            view->addPage(page);
        }
        gui()->addWidget(view);
        view->setPageTurnedListener([this](PageView* v) { turned.push_back(v->getCurPageIndex()); });
    }
    /// Runs frames until the pages rest (at most 3 s).
    void settle()
    {
        // The cap keeps a view that never rests from hanging the test; the checks that follow then
        // fail instead.
        for (int i = 0; i < 180 && view->isScrolling(); ++i) runFrames(1);
    }

    PageView* view = nullptr;
    std::vector<Widget*> buttons;
    std::vector<int> turned;
};

TEST_F(PageViewTest, LettingGoSnapsToTheNearestPageAndReportsIt)
{
    struct Case {
        const char* name;
        int startPage;
        float fromX, toX;
        int page;
        std::vector<int> events;
    };
    // A page turns past half its width, 240 points: a swipe of 150 returns to page 0, one of 300
    // reaches page 1. A swipe that ends on the same page still reports once, but the tap, which
    // slides 10 points straight up, reports nothing.
    const std::vector<Case> cases = {
        {"short swipe left snaps back", 0, 300, 150, 0, {0}},
        {"swipe left past half a page turns it", 0, 400, 100, 1, {1}},
        {"swipe right on the first page stays", 0, 100, 400, 0, {0}},
        {"swipe right past half from page 1", 1, 50, 350, 0, {0}},
        {"swipe left on the last page stays", 2, 400, 20, 2, {2}},
        {"a tap on the pages turns nothing", 1, 100, 100, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->scrollToPage(c.startPage, false);
        turned.clear();
        // y 200 is below the button, which spans world y 370 to 430, so the swipe starts on the
        // page itself.
        Finger(1, {c.fromX, 200}).slideTo({c.toX, 210}, 6).lift();
        settle();
        EXPECT_EQ(view->getCurPageIndex(), c.page);
        EXPECT_FLOAT_EQ(view->getScrollOffset(), -480.0f * c.page);
        EXPECT_EQ(turned, c.events);
    }
}

TEST_F(PageViewTest, PagesFollowTheFingerButNeverPastTheEnds)
{
    Finger f(1, {400, 200});
    f.slideTo({300, 200}, 5);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(view->getScrollOffset(), -100);
    EXPECT_FLOAT_EQ(view->getPage(1)->getPositionX(), 380);
    // 600 points to the right would carry the offset from -100 to 500; it stops at 0, the first
    // page's place.
    f.slideTo({900, 200}, 5);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0);
    f.lift();
}

TEST_F(PageViewTest, ASwipeThatBeganOnAButtonCancelsItsPress)
{
    struct Case {
        const char* name;
        float toX;
        const char* heard;
    };
    // The jitter moves 6 points and still ends as a press; the swipe moves 140.
    const Case cases[] = {{"tap", 240, "release"}, {"jitter below the swipe threshold", 246, "release"},
                          {"swipe", 100, "cancel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->scrollToPage(0, false);
        std::string heard;
        // Set anew on each pass, because the listeners write to that pass's `heard`.
        buttons[0]->setReleaseListener([&](Widget*) { heard = "release"; });
        buttons[0]->setCancelListener([&](Widget*) { heard = "cancel"; });
        Finger(1, {240, 400}).slideTo({c.toX, 400}, 4).lift();
        settle();
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(PageViewTest, ScrollToPageAnimatedReportsButAJumpIsSilent)
{
    view->scrollToPage(2, false);
    EXPECT_EQ(view->getCurPageIndex(), 2);
    EXPECT_FLOAT_EQ(view->getPage(2)->getPositionX(), 0);
    EXPECT_TRUE(turned.empty());

    view->scrollToPage(0, true);
    runFrames(24); // 960 points at 1200 per second take 48 frames
    EXPECT_TRUE(view->isScrolling());
    EXPECT_EQ(view->getCurPageIndex(), 2) << "the page counts once the pages rest";
    settle();
    EXPECT_EQ(view->getCurPageIndex(), 0);
    EXPECT_EQ(turned, std::vector<int>{0});

    view->scrollToPage(7, false);
    EXPECT_EQ(view->getCurPageIndex(), 2) << "clamped to the last page";
}

TEST_F(PageViewTest, PausingTheViewPausesItsSnapping)
{
    Finger(1, {400, 200}).slideTo({100, 200}, 5).lift();
    // Pauses two frames into the snap from -300 to -480: the offset must stay put for 30 frames,
    // and the snap must finish after the resume.
    runFrames(2);
    float held = view->getScrollOffset();
    view->pauseSchedulerAndActions();
    runFrames(30);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), held);
    view->resumeSchedulerAndActions();
    settle();
    EXPECT_EQ(view->getCurPageIndex(), 1);
}

TEST_F(PageViewTest, OnlyThePageShownTakesTouches)
{
    view->scrollToPage(1, false);
    // The buttons sit at the same place on their pages, so with page 1 shown the other two lie at
    // x -240 and 720.
    EXPECT_EQ(gui()->widgetAt({240, 400}), buttons[1]);
    EXPECT_EQ(gui()->widgetAt({240, 50}), nullptr) << "below the view";
}

} // namespace
