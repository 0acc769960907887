// The keyboard's and pads' focus: it moves between the buttons a finger
// could tap now, in the order the eye reads them, stays with the front panel,
// and falls back to the panel's default button when its own goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Focus.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIHelper.h"
#include "support/AllocationCounter.h"

using namespace engine;
using namespace engine::ui;

namespace {

// `at` is in the parent's own coordinates, so the same numbers land elsewhere on screen under a
// panel that does not sit at (0, 0). The parent holds the new button; the returned pointer is for
// further setup, such as marking it as default.
Button* button(Widget* parent, int tag, Vec2 at, Size size = Size(80, 40))
{
    Button* b = Button::create();
    b->setSize(size);
    b->setPosition(at);
    b->setTag(tag);
    parent->addChild(b);
    return b;
}

Layout* panel(Vec2 at, Size size)
{
    Layout* p = Layout::create();
    p->setSize(size);
    p->setPosition(at);
    return p;
}

// Gives -1 for no widget. The tags used in these tests are positive, so a lost focus shows up as a
// mismatch instead of a crash.
int tagOf(const Widget* w) { return w ? w->getTag() : -1; }

} // namespace

// One navigator lives through a whole test, so what it remembers from one refresh carries over to
// the next. The tests change the scene, refresh, then ask where the focus went.
class FocusTest : public ui_testing::UiTest {
protected:
    void TearDown() override
    {
        // Goes before the base teardown, which empties the director, so that the navigator no
        // longer holds a widget by then.
        focus_.clear(); // it holds the focused widget
        UiTest::TearDown();
    }
    // A page like the plane choice: a column of three boxes on the right, a
    // preview on the left that takes no keys, and back / go in the bottom row.
    //
    //                  [10]
    //   (preview)      [11]
    //                  [12]
    //   [4 back]        [19 go]
    Layout* makePage()
    {
        Layout* page = panel(Vec2(0, 0), Size(480, 800));
        for (int i = 0; i < 3; ++i) {
            CheckBox* box = CheckBox::create();
            box->setSize(Size(200, 120));
            // y grows upwards: the boxes stand at y 575, 418 and 261, so tag 10 is the top one and
            // 12 the one nearest the bottom row.
            box->setPosition(Vec2(349, 575 - 157 * i));
            box->setTag(10 + i);
            page->addChild(box);
        }
        button(page, 4, Vec2(100, 44));
        button(page, 19, Vec2(340, 44))->setDefaultButton(true);
        gui()->addWidget(page);
        return page;
    }
    // Reads the scene anew and returns the same navigator, not a fresh one. Called after each
    // change to the widgets, before asking about focus, reachable buttons or the back button.
    FocusNavigator& refreshed()
    {
        focus_.refresh(scene_);
        return focus_;
    }
    FocusNavigator focus_;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWayInReadingOrder)
{
    makePage();
    struct Case {
        int from;
        FocusDirection way;
        int to; // the same tag: nothing that way, the focus stays
    };
    // Sideways moves depend on how far off level the target is. From 12 at (349, 261), back at
    // (100, 44) lies 249 left and 217 down and is taken as left. From 11 at (349, 418) it lies 249
    // left but 374 down, so the focus stays. Up from 4 reaches 12 although that box stands to the
    // right.
    const Case cases[] = {
        {19, FocusDirection::Left, 4},   {4, FocusDirection::Right, 19}, {19, FocusDirection::Up, 12},
        {12, FocusDirection::Up, 11},    {11, FocusDirection::Up, 10},   {10, FocusDirection::Up, 10},
        {10, FocusDirection::Down, 11},  {12, FocusDirection::Down, 19}, {4, FocusDirection::Up, 12},
        {19, FocusDirection::Down, 19},  {4, FocusDirection::Left, 4},   {11, FocusDirection::Left, 11},
        {11, FocusDirection::Right, 11}, {12, FocusDirection::Left, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " way " + std::to_string(static_cast<int>(c.way)));
        FocusNavigator& f = refreshed();
        // Sets the start by hand, so a case does not depend on where the one before it ended.
        ASSERT_TRUE(f.focus(helper::seekWidgetByTag(scene_, c.from)));
        bool moved = f.move(c.way);
        EXPECT_EQ(moved, c.to != c.from);
        EXPECT_EQ(tagOf(f.focused()), c.to);
    }
}

TEST_F(FocusTest, OnlyButtonsAFingerCouldTapNowAreReached)
{
    Layout* page = makePage();
    // The cases share one page, so `undo` has to put back exactly what `change` altered.
    struct Case {
        const char* name;
        std::function<void()> change, undo;
        std::vector<int> reachable;
    };
    Widget* box1 = helper::seekWidgetByTag(page, 11);
    Widget* back = helper::seekWidgetByTag(page, 4);
    // The tag lists are compared in order, not as sets: taking a button out must leave the others
    // in their places.
    const Case cases[] = {
        {"all shown", [] {}, [] {}, {10, 11, 12, 4, 19}},
        {"hidden", [&] { box1->setVisible(false); }, [&] { box1->setVisible(true); }, {10, 12, 4, 19}},
        {"disabled", [&] { back->setEnabled(false); }, [&] { back->setEnabled(true); }, {10, 11, 12, 19}},
        {"taking no touches (a dimmed super-attack button)", [&] { back->setTouchEnabled(false); },
         [&] { back->setTouchEnabled(true); }, {10, 11, 12, 19}},
        {"page hidden", [&] { page->setVisible(false); }, [&] { page->setVisible(true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        std::vector<int> tags;
        for (Widget* w : refreshed().reachable()) tags.push_back(w->getTag());
        // EXPECT, not ASSERT: a mismatch must still reach the undo below, or the later cases would
        // start from a changed page.
        EXPECT_EQ(tags, c.reachable);
        c.undo();
    }
}

TEST_F(FocusTest, ADialogHoldsTheFocusUntilItClosesThenThePageDefaultHasIt)
{
    makePage();
    EXPECT_EQ(tagOf(refreshed().focused()), 19) << "the page's default button";
    // Leaves the default button on purpose. When the dialog has gone, 12 proves the page's focus
    // was remembered, where 19 could just be the default again.
    ASSERT_TRUE(focus_.move(FocusDirection::Up));
    EXPECT_EQ(tagOf(focus_.focused()), 12);

    // A dialog over the page, its root taking every touch (the revive panel).
    Layout* dialog = panel(Vec2(0, 0), Size(480, 800));
    // The root covers the whole page and takes touches, so a finger could not tap the page's
    // buttons either.
    dialog->setTouchEnabled(true);
    button(dialog, 59, Vec2(240, 300));
    button(dialog, 60, Vec2(240, 400))->setDefaultButton(true);
    gui()->addWidget(dialog);
    EXPECT_EQ(tagOf(refreshed().focused()), 60);
    std::vector<int> tags;
    for (Widget* w : focus_.reachable()) tags.push_back(w->getTag());
    // Button 60 stands higher (y 400 against 300) yet comes second: the list here follows the
    // order the buttons were added, not their position.
    EXPECT_EQ(tags, (std::vector<int>{59, 60})) << "nothing under the dialog";
    EXPECT_TRUE(focus_.move(FocusDirection::Down));
    EXPECT_EQ(tagOf(focus_.focused()), 59);

    // A dialog without a default starts on its first button in reading order.
    Layout* notice = panel(Vec2(100, 100), Size(280, 300));
    button(notice, 70, Vec2(200, 60));
    button(notice, 71, Vec2(60, 60));
    // Added last but highest, at y 200 against 60, so it comes first in reading order; neither the
    // order of adding nor the leftmost place decides.
    button(notice, 72, Vec2(140, 200));
    gui()->addWidget(notice);
    EXPECT_EQ(tagOf(refreshed().focused()), 72);
    // Hiding a panel hands the focus back just as removing one does below. The answer is 59, where
    // the move down left it, not the dialog's default 60.
    notice->setVisible(false);
    EXPECT_EQ(tagOf(refreshed().focused()), 59) << "back to the dialog under it, where the player left it";

    dialog->removeFromParent();
    EXPECT_EQ(tagOf(refreshed().focused()), 12) << "and the page's where it was left";
}

TEST_F(FocusTest, ThePanelsBackButtonIsTheFrontPanelsOwn)
{
    Layout* page = makePage();
    helper::seekWidgetByTag(page, 4)->setBackButton(true);
    EXPECT_EQ(tagOf(refreshed().backButton()), 4);
    Layout* dialog = panel(Vec2(100, 300), Size(280, 200));
    button(dialog, 107, Vec2(60, 60))->setBackButton(true);
    Button* ok = button(dialog, 108, Vec2(200, 60));
    ok->setBackButton(true);
    gui()->addWidget(dialog);
    EXPECT_EQ(tagOf(refreshed().backButton()), 108) << "of two, the one drawn last";
    ok->setBackButton(false);
    EXPECT_EQ(tagOf(refreshed().backButton()), 107);
    helper::seekWidgetByTag(dialog, 107)->setBackButton(false);
    // Back at y 44 lies clear of the 280 x 200 dialog, so being covered is not what rules it out:
    // the search stays within the front panel and gives null when that has no back button.
    EXPECT_EQ(refreshed().backButton(), nullptr) << "the page's back button is under the dialog";
}

TEST_F(FocusTest, FocusingAButtonScrolledOutOfItsListScrollsItIntoView)
{
    Layout* page = panel(Vec2(0, 0), Size(480, 800));
    ListView* list = ListView::create();
    list->setSize(Size(420, 300));
    list->setPosition(Vec2(30, 200));
    // Six items of 100 make 600 points in a view of 300, so about half are scrolled away at any
    // time.
    for (int i = 0; i < 6; ++i) {
        Layout* item = Layout::create();
        item->setSize(Size(400, 100));
        button(item, 151 + i, Vec2(340, 50));
        list->pushBackItem(item);
    }
    page->addChild(list);
    button(page, 19, Vec2(330, 74))->setDefaultButton(true);
    gui()->addWidget(page);
    runFrames(1);

    FocusNavigator& f = refreshed();
    std::vector<int> tags;
    for (Widget* w : f.reachable()) tags.push_back(w->getTag());
    EXPECT_EQ(tags, (std::vector<int>{151, 152, 153, 154, 155, 156, 19})) << "every item, seen or scrolled away";
    const Rect view = list->getWorldRect();
    // Last, first, last but one: each target lies too far from the one before for both to fit in
    // the view, so each focus has to scroll, in both directions.
    for (int tag : {156, 151, 155}) {
        SCOPED_TRACE(tag);
        Widget* item = helper::seekWidgetByTag(page, tag);
        ASSERT_TRUE(f.focus(item));
        // Measured after the focus call, since scrolling moves the item while the list's own
        // rectangle stays put. The half point allows for rounding.
        Rect r = item->getWorldRect();
        EXPECT_GE(r.getMinY(), view.getMinY() - 0.5f);
        EXPECT_LE(r.getMaxY(), view.getMaxY() + 0.5f);
        EXPECT_EQ(helper::frontWidgetAt(scene_, Vec2(r.getMidX(), r.getMidY())), item) << "a tap at its centre reaches it";
    }
    // Up from the start button walks the list from its bottom item.
    ASSERT_TRUE(f.focus(helper::seekWidgetByTag(page, 19)));
    // The list's last focused item was 155, so reaching 156 shows that position decides here, not
    // memory.
    ASSERT_TRUE(f.move(FocusDirection::Up));
    EXPECT_EQ(tagOf(f.focused()), 156);
}

TEST_F(FocusTest, SidewaysKeysTurnTheFrontPanelsPagesWhenNoButtonLiesThatWay)
{
    Layout* root = panel(Vec2(0, 0), Size(480, 800));
    PageView* pages = PageView::create();
    pages->setSize(Size(480, 600));
    pages->setPosition(Vec2(0, 100));
    for (int i = 0; i < 3; ++i) {
        Layout* page = Layout::create();
        page->setSize(Size(480, 600));
        pages->addPage(page);
    }
    // -1 is no page index, so a listener that was never called cannot pass for one that reported a
    // page.
    int turnedTo = -1;
    pages->setPageTurnedListener([&](PageView* p) { turnedTo = p->getCurPageIndex(); });
    root->addChild(pages);
    button(root, 35, Vec2(240, 58));
    gui()->addWidget(root);

    FocusNavigator& f = refreshed();
    EXPECT_FALSE(f.turnPage(-1)) << "no page before the first";
    ASSERT_TRUE(f.turnPage(1));
    // The turn is given 60 frames to finish before the index and the listener's report are
    // checked.
    runFrames(60);
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(turnedTo, 1) << "the page turned as a swipe turns it, listener and all";
    EXPECT_TRUE(refreshed().turnPage(1));
    runFrames(60);
    EXPECT_FALSE(refreshed().turnPage(1)) << "no page after the last";
}

TEST_F(FocusTest, TheRingFramesTheFocusedButtonOnlyWhenShownAndAllocatesNothingInSteadyFrames)
{
    makePage();
    RefPtr<FocusRing> ring(FocusRing::create());
    Director::getInstance().setOverlay(ring.get());
    runFrames(2);
    // The page's own quads, counted while the ring is not shown; the baseline for the checks
    // below.
    const std::size_t quadsHidden = recording().quadCentres().size();

    ring->setShown(true);
    runFrames(2);
    auto quads = recording().quadCentres();
    ASSERT_GT(quads.size(), quadsHidden) << "the frame is drawn";
    // The frame lies round the default button (go, 80 x 40 at (340, 44)), over everything else.
    const Rect go = helper::seekWidgetByTag(scene_, 19)->getWorldRect();
    // The ring is drawn after the page, so quads from index `quadsHidden` on are its own.
    for (std::size_t i = quadsHidden; i < quads.size(); ++i) {
        // Recorded centres count y from the top of the 800-point screen, the design from the
        // bottom: the button's y of 44 is recorded as 756.
        Vec2 design(quads[i].x, 800 - quads[i].y);
        EXPECT_NEAR(design.x, go.getMidX(), go.size.width / 2 + FocusRing::kMargin + 8);
        EXPECT_NEAR(design.y, go.getMidY(), go.size.height / 2 + FocusRing::kMargin + 8);
    }
    // The condition hides the ring although it is still set as shown; clearing it below lets the
    // ring draw again for the allocation check.
    ring->setHiddenWhile([] { return true; });
    runFrames(1);
    EXPECT_EQ(recording().quadCentres().size(), quadsHidden) << "hidden while the keys steer";
    ring->setHiddenWhile({});

    if (testing_support::allocationsCounted()) {
        // Drawn on a renderer of its own: the recording backend keeps every call it is sent.
        NullRenderBackend nothing(480, 800);
        Renderer renderer(&nothing);
        auto drawRing = [&] {
            renderer.beginFrame();
            ring->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
            renderer.endFrame();
        };
        // One draw before counting, so that what is set up on first use is not charged to the
        // steady frames.
        drawRing();
        // Without quads the zero below would prove nothing.
        EXPECT_GT(renderer.lastFrameStats().quads, 0);
        std::size_t before = testing_support::allocationCount();
        for (int i = 0; i < 30; ++i) drawRing();
        EXPECT_EQ(testing_support::allocationCount() - before, 0u);
        AutoreleasePool::instance().drain(); // the renderer's own white texture goes with it
    }
    // Taken off the director before `ring` lets go of its reference at the end of the test.
    Director::getInstance().setOverlay(nullptr);
}

TEST_F(FocusTest, ASliderTakesTheSidewaysKeysAsTouchesOnItsTrack)
{
    Layout* page = panel(Vec2(0, 0), Size(480, 800));
    Slider* volume = Slider::create();
    volume->setSize(Size(200, 30));
    volume->setPosition(Vec2(240, 500));
    volume->setTag(7);
    volume->setPercent(50);
    std::vector<int> heard;
    // The listener also makes the slider count as a control: the indicator below has none and is
    // left out of the reachable widgets.
    volume->setPercentListener([&](Slider*, int percent) { heard.push_back(percent); });
    page->addChild(volume);
    Slider* indicator = Slider::create(); // a list's position indicator: nobody listens
    indicator->setSize(Size(20, 200));
    indicator->setPosition(Vec2(460, 400));
    page->addChild(indicator);
    button(page, 19, Vec2(240, 100))->setDefaultButton(true);
    gui()->addWidget(page);

    FocusNavigator& f = refreshed();
    std::vector<int> tags;
    for (Widget* w : f.reachable()) tags.push_back(w->getTag());
    EXPECT_EQ(tags, (std::vector<int>{7, 19})) << "the indicator is no control";
    ASSERT_TRUE(f.move(FocusDirection::Up));
    ASSERT_EQ(tagOf(f.focused()), 7);

    Vec2 point;
    EXPECT_FALSE(f.sidewaysPoint(FocusDirection::Up, point));
    // Each press moves 10 percent: 50 and two to the right give 70, one left 60. Nine more to the
    // right stop at 100 after four, and twelve to the left stop at 0 after ten.
    const struct {
        FocusDirection way;
        int presses, percent;
    } steps[] = {{FocusDirection::Right, 2, 70}, {FocusDirection::Left, 1, 60}, {FocusDirection::Right, 9, 100},
                 {FocusDirection::Left, 12, 0}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.presses; ++i) {
            // Asked again for each press, because the point depends on where the slider stands
            // now. It must still give a point at either end, where the tap changes nothing.
            ASSERT_TRUE(f.sidewaysPoint(s.way, point));
            tap(point);
        }
        EXPECT_EQ(volume->getPercent(), s.percent);
    }
    EXPECT_EQ(heard.back(), 0) << "the slider's listener heard each change, as from a finger";
    tap(FocusNavigator::pressPoint(*volume));
    EXPECT_EQ(volume->getPercent(), 0) << "a press on a slider leaves it where it is";
}
