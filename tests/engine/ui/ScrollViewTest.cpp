/*
 * Checks vertical scrolling by jumps, drags and glides. The listener set in SetUp sorts the
 * events: arrivals at an end go by name into `events`, the rest are counted in `scrolling`. Most
 * tests measure by the content's y, where -600 shows its top and 0 its bottom. drag() runs a frame
 * after each move, which gives the view a speed to go by when the finger lifts; the glide tests
 * then run more frames to watch what follows.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

// A 200 x 300 view at (100, 100) over 900 points of content: 600 to scroll.
class ScrollViewTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setPosition(100, 100);
        view->setSize(Size(200, 300));
        view->setInnerContainerSize(Size(200, 900));
        gui()->addWidget(view);
        view->setEventListener([this](ScrollView*, ScrollView::EventType e) {
            if (e == ScrollView::EventType::ScrollToBottom) events.push_back("bottom");
            else if (e == ScrollView::EventType::ScrollToTop) events.push_back("top");
            else ++scrolling;
        });
    }
    /// Drags the content by dy with a frame between moves, then holds still for `hold` frames.
    void drag(Finger& f, float dy, int steps, int hold = 0)
    {
        // Taken once before the loop, so that each target is measured from the start and the last
        // move covers the full dy.
        Vec2 at = f.touch()->getLocation();
        for (int i = 1; i <= steps; ++i) {
            f.moveTo(at + Vec2(0, dy * i / steps));
            runFrames(1);
        }
        // Frames without a move let the speed fall: after three of them, lifting starts no glide.
        runFrames(hold);
    }

    ScrollView* view = nullptr;
    std::vector<std::string> events;
    int scrolling = 0;
};

TEST_F(ScrollViewTest, ScrollPercentRunsFromTopToBottom)
{
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 0) << "starts at the top";
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -600);
    struct Case {
        float jump, percent, innerY;
    };
    // innerY is -600 + 6 * percent, so 25 gives -450. Jumps of 150 and -5 are clamped to the ends.
    const Case cases[] = {{25, 25, -450}, {100, 100, 0}, {0, 0, -600}, {150, 100, 0}, {-5, 0, -600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        view->jumpToPercentVertical(c.jump);
        EXPECT_FLOAT_EQ(view->getScrollPercent(), c.percent);
        EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), c.innerY);
    }
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndReportsEachArrivalAtAnEnd)
{
    Finger f(1, {200, 150});
    drag(f, 150, 5, 2); // finger up: the content rises, towards its bottom
    // 150 of 600 points is 25 percent, with neither end reached yet.
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 25);
    EXPECT_TRUE(events.empty());
    drag(f, 600, 6, 2); // past the bottom: held there
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 100);
    drag(f, 50, 2, 2);
    EXPECT_EQ(events, std::vector<std::string>{"bottom"}) << "once per arrival";
    // Goes back by more than the whole 600, so the content reaches the top despite the earlier
    // overshoot.
    drag(f, -900, 6, 2);
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 0);
    f.lift();
    EXPECT_EQ(events, (std::vector<std::string>{"bottom", "top"}));
    EXPECT_GT(scrolling, 5);
}

TEST_F(ScrollViewTest, LettingGoWhileMovingGlidesOnAndSlowsToAStop)
{
    struct Case {
        const char* name;
        int holdBeforeLift;
        bool glides;
    };
    const Case cases[] = {{"flick", 0, true}, {"held still before lifting", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the content back where the first case began, whatever its glide did.
        view->jumpToTop();
        Finger f(1, {200, 150});
        drag(f, 100, 5, c.holdBeforeLift); // 20 points a frame: 1200 points per second
        float atLift = view->getInnerContainer()->getPositionY();
        f.lift();
        EXPECT_EQ(view->isGliding(), c.glides);
        // Four seconds at 60 frames per second, enough for the glide to die out.
        runFrames(240);
        EXPECT_FALSE(view->isGliding());
        float travelled = view->getInnerContainer()->getPositionY() - atLift;
        if (c.glides) {
            // 1200 pt/s decaying to a tenth per second glides about 1200 / ln 10 = 521 points.
            EXPECT_NEAR(travelled, 521, 30);
        } else {
            EXPECT_FLOAT_EQ(travelled, 0);
        }
    }
}

TEST_F(ScrollViewTest, AGlideStopsAtTheBottomAndReportsIt)
{
    // 80 percent puts y at -120 and the drag brings it to -20. The glide has just 20 points left,
    // far fewer than its speed would cover, so the end cuts it short.
    view->jumpToPercentVertical(80);
    Finger f(1, {200, 150});
    drag(f, 100, 5);
    f.lift();
    runFrames(120);
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 100);
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(events, std::vector<std::string>{"bottom"});
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContentAndADragCancelsTheirPress)
{
    Widget* button = Widget::create();
    button->setTouchEnabled(true);
    button->setSize(Size(100, 100));
    button->setPosition(100, 800); // near the content's top: world (200, 300)
    // The view hands its children on to the inner container, so the position is in content
    // coordinates: 800 - 600 + 100 = 300 on the screen.
    view->addChild(button);
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_EQ(gui()->widgetAt({200, 300}), button);
    std::string heard;
    button->setReleaseListener([&](Widget*) { heard = "release"; });
    button->setCancelListener([&](Widget*) { heard = "cancel"; });
    Finger f(1, {200, 300});
    drag(f, -60, 3); // content already at the top: nothing moves, yet it was a drag
    f.lift();
    EXPECT_EQ(heard, "cancel");
    // With the content's y at 0 the button moves up to 800 + 100 = 900, above the view's top edge
    // at 400, and the point hits the view itself.
    view->jumpToBottom();
    EXPECT_EQ(gui()->widgetAt({200, 300}), view) << "scrolled out of the clipped view";
}

TEST_F(ScrollViewTest, ContentThatFitsTheViewDoesNotScroll)
{
    view->setInnerContainerSize(Size(200, 100));
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 300) << "at least the view's height";
    // Content raised to the view's height leaves a range of zero, so the drag has nothing to move
    // or report.
    Finger f(1, {200, 150});
    drag(f, 100, 4);
    f.lift();
    EXPECT_FLOAT_EQ(view->getScrollPercent(), 0);
    EXPECT_EQ(scrolling, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollViewTest, PausingTheViewPausesItsGlide)
{
    Finger f(1, {200, 150});
    drag(f, 100, 5);
    f.lift();
    view->pauseSchedulerAndActions();
    // Read before any frame runs, so a glide step taken while paused would show.
    float held = view->getInnerContainer()->getPositionY();
    runFrames(20);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), held);
    view->resumeSchedulerAndActions();
    runFrames(20);
    // Moving on from the held place shows that the pause suspended the glide and did not end it.
    EXPECT_GT(view->getInnerContainer()->getPositionY(), held);
}

} // namespace
