/*
 * Checks when a touch turns into a drag, first on the gesture object alone and then through the
 * containers that scroll. One table of moves serves both tests and says for each move whether a
 * horizontal or a vertical container should see a drag. The widget under the finger is the
 * witness: it hears a cancel when the press became a drag and a release when it stayed a tap.
 */
#include "engine/ui/DragGesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

// Taken from the class, so the moves stay right at the edge if the threshold is changed.
constexpr float kEdge = DragGesture::kThreshold;

struct Move {
    const char* name;
    Vec2 by;        // from where the touch began
    bool horizontal; // a drag for a horizontal container
    bool vertical;   // a drag for a vertical one
};

// The limit itself still counts as a tap; only a move beyond it drags, in either direction. Each
// axis is judged alone, so a diagonal move is a drag for both kinds of container.
const Move kMoves[] = {
    {"still", Vec2(0, 0), false, false},
    {"exactly the threshold sideways", Vec2(kEdge, 0), false, false},
    {"just past it sideways", Vec2(kEdge + 0.5f, 0), true, false},
    {"just past it to the left", Vec2(-kEdge - 0.5f, 0), true, false},
    {"exactly the threshold upwards", Vec2(0, kEdge), false, false},
    {"just past it downwards", Vec2(0, -kEdge - 0.5f), false, true},
    {"far along both axes", Vec2(60, 60), true, true},
};

} // namespace

class DragGestureTest : public ui_testing::UiTest {};

TEST_F(DragGestureTest, ATouchBecomesADragPastTheThresholdAlongItsAxisOnly)
{
    for (DragGesture::Axis axis : {DragGesture::Axis::Horizontal, DragGesture::Axis::Vertical}) {
        for (const Move& m : kMoves) {
            bool horizontal = axis == DragGesture::Axis::Horizontal;
            SCOPED_TRACE(std::string(horizontal ? "horizontal: " : "vertical: ") + m.name);
            Widget* pressed = Widget::create();
            pressed->setTouchEnabled(true);
            pressed->setSize(Size(400, 400));
            pressed->setPosition(240, 400);
            gui()->addWidget(pressed);
            // Made anew for each move, so no state from an earlier touch can carry over.
            DragGesture drag(axis);
            bool cancelled = false;
            pressed->setCancelListener([&](Widget*) { cancelled = true; });

            Finger f(1, {240, 400});
            // The finger has already pressed the widget; the gesture is told separately, before
            // the first move is passed to it.
            drag.began();
            f.moveTo(Vec2(240, 400) + m.by);
            bool expected = horizontal ? m.horizontal : m.vertical;
            EXPECT_EQ(drag.moved(pressed, f.touch()), expected);
            // Travel keeps its sign and is reported below the threshold too: a move to the left
            // gives a negative value.
            EXPECT_FLOAT_EQ(drag.travel(f.touch()), horizontal ? m.by.x : m.by.y);
            f.lift();
            EXPECT_EQ(cancelled, expected) << "a drag ends the press it began on with a cancel";
            // Tells whether the touch had been a drag and clears that state in the same call, so
            // it has to be read before isDragging.
            EXPECT_EQ(drag.ended(), expected);
            EXPECT_FALSE(drag.isDragging()) << "the next touch starts afresh";
            gui()->removeWidget(pressed);
        }
    }
}

TEST_F(DragGestureTest, PageScrollAndListViewsShareOneThreshold)
{
    struct Container {
        const char* name;
        std::function<Layout*()> make;
        bool horizontal;
    };
    const Container containers[] = {
        {"page view", [] { return static_cast<Layout*>(PageView::create()); }, true},
        {"scroll view", [] { return static_cast<Layout*>(ScrollView::create()); }, false},
        {"list view", [] { return static_cast<Layout*>(ListView::create()); }, false},
    };
    for (const Container& c : containers) {
        for (const Move& m : kMoves) {
            SCOPED_TRACE(std::string(c.name) + ": " + m.name);
            Layout* view = c.make();
            view->setSize(Size(480, 800));
            Widget* button = Widget::create();
            button->setTouchEnabled(true);
            button->setSize(Size(200, 200));
            // A page view takes pages instead of loose children, so the button goes inside a page
            // of full size.
            if (auto* page = dynamic_cast<PageView*>(view)) {
                Layout* p = Layout::create();
                p->setSize(Size(480, 800));
                p->addChild(button);
                page->addPage(p);
            } else {
                view->addChild(button);
            }
            button->setPosition(240, 400); // a list view stacks it where its items go
            gui()->addWidget(view);
            // Read after the view is on stage, because a list view chooses the place itself and
            // the finger must start at the true centre.
            Rect r = button->getWorldRect();
            const Vec2 at(r.getMidX(), r.getMidY());
            std::string heard;
            button->setReleaseListener([&](Widget*) { heard = "release"; });
            button->setCancelListener([&](Widget*) { heard = "cancel"; });

            Finger(1, at).moveTo(at + m.by).lift();
            bool drag = c.horizontal ? m.horizontal : m.vertical;
            // A move off the button is no release either, drag or not.
            bool stillOver = std::fabs(m.by.x) < 100 && std::fabs(m.by.y) < 100;
            EXPECT_EQ(heard, drag || !stillOver ? "cancel" : "release");
            gui()->removeWidget(view);
        }
    }
}
