/*
 * Builds small widget trees under the fixture's touch group and checks who gets a touch, what the
 * listeners hear and which colours reach the renderer. Hit tests ask the group directly through
 * widgetAt, while press tests send a simulated finger through a whole contact and compare the
 * events with an expected order. The drawing tests run a frame and read the quads back from the
 * recording backend, parent before child. Table rows share one group, so a loop clears its widgets
 * before the next row; otherwise leftovers would lie under the same points.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

class WidgetTest : public ui_testing::UiTest {
protected:
    /// A touch-enabled widget of w x h centred at `at` in its parent.
    static Widget* box(float w, float h, Vec2 at)
    {
        Widget* wd = Widget::create();
        wd->setSize(Size(w, h));
        wd->setPosition(at);
        wd->setTouchEnabled(true);
        return wd;
    }
};

// A button half inside a clipping panel: the panel spans world x 100..300,
// y 100..300; the button spans x 250..350, y 150..250.
struct HitCase {
    const char* name;
    Vec2 point;
    // Runs after the tree is built and added to the group, just before the query. Null leaves the
    // default tree: the panel clips, the outer layout does not.
    std::function<void(Layout* outer, Layout* panel, Widget* button)> setup;
    const char* expected; // "button", "panel" or "none"
};

TEST_F(WidgetTest, HitTestsRespectSizeVisibilityEnabledAndClippingAncestors)
{
    const HitCase cases[] = {
        {"inside the button and the panel", {260, 200}, nullptr, "button"},
        {"bottom-left corner of the button counts", {250, 150}, nullptr, "button"},
        {"just left of the button", {249, 200}, nullptr, "none"},
        {"part of the button the panel clips away", {320, 200}, nullptr, "none"},
        {"same point with the panel's clipping off", {320, 200},
         [](Layout*, Layout* p, Widget*) { p->setClippingEnabled(false); }, "button"},
        {"clipped by a grandparent", {290, 200},
         [](Layout* o, Layout*, Widget*) { o->setClippingEnabled(true); }, "none"},
        {"hidden button", {260, 200}, [](Layout*, Layout*, Widget* b) { b->setVisible(false); }, "none"},
        {"hidden panel hides its children's touches", {260, 200},
         [](Layout*, Layout* p, Widget*) { p->setVisible(false); }, "none"},
        {"disabled button", {260, 200}, [](Layout*, Layout*, Widget* b) { b->setEnabled(false); }, "none"},
        {"disabled panel disables its children", {260, 200},
         [](Layout*, Layout* p, Widget*) { p->setEnabled(false); }, "none"},
        {"touch-disabled button lets its touch-enabled panel have it", {260, 200},
         [](Layout*, Layout* p, Widget* b) {
             // Both flags change here because the panel is not touch-enabled by default. That is
             // why a miss on the button in the other rows gives "none", even where the point lies
             // inside the panel.
             b->setTouchEnabled(false);
             p->setTouchEnabled(true);
         },
         "panel"},
        {"scaled-down button shrinks its touch area", {260, 200},
         [](Layout*, Layout*, Widget* b) { b->setScale(0.5f); }, "none"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Layout* outer = Layout::create();
        // The outer layout spans world x 0..280. The grandparent row's point at x 290 is inside
        // both button and panel, so only clipping by this layout can reject it.
        outer->setSize(Size(280, 800));
        Layout* panel = Layout::create();
        panel->setPosition(100, 100);
        panel->setSize(Size(200, 200));
        panel->setClippingEnabled(true);
        // Local (200, 100) in a panel at (100, 100) is world (300, 200). At scale 0.5 the button
        // spans only x 275..325, which puts the scale row's point at x 260 outside.
        Widget* button = box(100, 100, Vec2(200, 100));
        panel->addChild(button);
        outer->addChild(panel);
        gui()->addWidget(outer);
        if (c.setup) c.setup(outer, panel, button);

        // The rows name the winner by string because the widgets do not exist yet when the table
        // is built.
        Widget* expected = std::string(c.expected) == "button" ? button
                           : std::string(c.expected) == "panel" ? static_cast<Widget*>(panel)
                                                                 : nullptr;
        EXPECT_EQ(gui()->widgetAt(c.point), expected);
        // The button's own answer must agree with the group's. In the "panel" row it has to refuse
        // the point although another widget takes it.
        EXPECT_EQ(button->acceptsTouchAt(c.point), expected == button);
        gui()->clearWidgets();
    }
}

struct FrontCase {
    const char* name;
    // Adds its widgets to the group itself. At least two candidates must cover (240, 400), or the
    // row would not test the order.
    std::function<Widget*(TouchGroup*)> build; // returns the widget that must win
};

TEST_F(WidgetTest, TheFrontMostWidgetUnderTheFingerGetsTheTouch)
{
    const FrontCase cases[] = {
        {"later sibling over earlier",
         [](TouchGroup* g) {
             // The root gets no size and only groups the boxes. They span x 190..290 and 200..300,
             // so both contain x 240.
             Widget* root = Widget::create();
             root->addChild(box(100, 100, {240, 400}));
             Widget* top = box(100, 100, {250, 400});
             root->addChild(top);
             g->addWidget(root);
             return top;
         }},
        {"higher z over later sibling",
         [](TouchGroup* g) {
             Widget* root = Widget::create();
             Widget* top = box(100, 100, {240, 400});
             // Added first but with z 5, so it wins only if z counts before the order of adding.
             root->addChild(top, 5);
             root->addChild(box(100, 100, {250, 400}));
             g->addWidget(root);
             return top;
         }},
        {"child over its parent",
         [](TouchGroup* g) {
             Widget* parent = box(300, 300, {240, 400});
             // The parent spans x 90..390 and y 250..550, so local (150, 150) is its middle, world
             // (240, 400).
             Widget* child = box(50, 50, {150, 150});
             parent->addChild(child);
             g->addWidget(parent);
             return child;
         }},
        {"negative-z child lies behind its parent",
         [](TouchGroup* g) {
             Widget* parent = box(300, 300, {240, 400});
             // Same geometry as the row above; only the z of -1 turns the result round.
             parent->addChild(box(50, 50, {150, 150}), -1);
             g->addWidget(parent);
             return parent;
         }},
        {"later tree over earlier tree",
         [](TouchGroup* g) {
             // The two boxes are identical, which leaves the order of the trees as the only
             // difference.
             g->addWidget(box(100, 100, {240, 400}));
             Widget* top = box(100, 100, {240, 400});
             g->addWidget(top);
             return top;
         }},
    };
    for (const FrontCase& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* winner = c.build(gui());
        EXPECT_EQ(gui()->widgetAt({240, 400}), winner);
        gui()->clearWidgets();
    }
}

// What a button's listeners heard, in order.
struct Heard {
    std::vector<std::string> events;
    // The listeners capture this object, so it must stay in place and alive for as long as the
    // widget can still fire them.
    void hook(Widget* w)
    {
        w->setPressListener([this](Widget*) { events.push_back("press"); });
        w->setReleaseListener([this](Widget*) { events.push_back("release"); });
        w->setCancelListener([this](Widget*) { events.push_back("cancel"); });
    }
    std::string text() const
    {
        std::string s;
        // The comma goes before each event but the first: "press" then "release" gives
        // "press,release", and no events give an empty text.
        for (const auto& e : events) s += (s.empty() ? "" : ",") + e;
        return s;
    }
};

struct PressCase {
    const char* name;
    // Plays the whole contact, from the finger landing to its lift or cancel, so nothing is held
    // when the row is checked.
    std::function<void(Widget* button)> gesture;
    const char* expected;
};

TEST_F(WidgetTest, EveryPressEndsInExactlyOneReleaseOrCancel)
{
    // The button spans x 190..290, y 370..430.
    const PressCase cases[] = {
        {"tap", [](Widget*) { Finger(1, {240, 400}).lift(); }, "press,release"},
        {"moved about inside, then lifted", [](Widget*) { Finger(1, {240, 400}).slideTo({280, 420}, 4).lift(); },
         "press,release"},
        {"moved off and lifted outside", [](Widget*) { Finger(1, {240, 400}).slideTo({240, 500}, 3).lift(); },
         "press,cancel"},
        {"moved off and back before lifting",
         [](Widget*) { Finger(1, {240, 400}).moveTo({400, 400}).moveTo({250, 410}).lift(); }, "press,release"},
        {"touch cancelled by the system", [](Widget*) { Finger(1, {240, 400}).cancel(); }, "press,cancel"},
        {"button hidden while held",
         [](Widget* b) {
             // Constructing the finger is already the press, so the button is hidden in mid-hold.
             // The lift that follows lands on the button's area and still must not count as a
             // release.
             Finger f(1, {240, 400});
             b->setVisible(false);
             f.lift();
         },
         "press,cancel"},
        {"button disabled while held",
         [](Widget* b) {
             Finger f(1, {240, 400});
             b->setEnabled(false);
             f.lift();
         },
         "press,cancel"},
        {"touch began beside it and slid onto it", [](Widget*) { Finger(1, {100, 400}).slideTo({240, 400}, 3).lift(); },
         ""},
        {"disabled button", [](Widget* b) {
             // Disabled before the finger lands: without a press there must be no cancel either.
             b->setEnabled(false);
             Finger(1, {240, 400}).lift();
         },
         ""},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Widget* button = box(100, 60, {240, 400});
        gui()->addWidget(button);
        Heard heard;
        heard.hook(button);
        c.gesture(button);
        EXPECT_EQ(heard.text(), c.expected);
        // However the contact ended, the pressed look must not outlive it.
        EXPECT_FALSE(button->isHighlighted());
        gui()->clearWidgets();
    }
}

TEST_F(WidgetTest, HighlightFollowsTheFingerWhileHeld)
{
    Widget* button = box(100, 60, {240, 400});
    gui()->addWidget(button);
    std::vector<TouchEventType> phases;
    button->setTouchEventListener([&](Widget*, TouchEventType t) { phases.push_back(t); });

    Finger f(1, {240, 400});
    EXPECT_EQ(button->getPressState(), Widget::PressState::Pressed);
    // y 600 is outside the button's 370..430, so the highlight goes, but the button keeps
    // following this touch and lights up again when the finger returns.
    f.moveTo({240, 600});
    EXPECT_EQ(button->getPressState(), Widget::PressState::Normal);
    f.moveTo({245, 405});
    EXPECT_EQ(button->getPressState(), Widget::PressState::Pressed);
    f.lift();
    EXPECT_EQ(button->getPressState(), Widget::PressState::Normal);
    // Sliding off and back arrives as two plain moves. Leaving the button is not a cancel in
    // itself; the place of the lift decides, and here it is inside.
    std::vector<TouchEventType> expected{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
                                         TouchEventType::Ended};
    EXPECT_EQ(phases, expected);
}

TEST_F(WidgetTest, AListenerThatReplacesItselfFinishesSafely)
{
    Widget* button = box(100, 60, {240, 400});
    gui()->addWidget(button);
    int calls = 0;
    std::string marker(64, 'x'); // captured by value so a destroyed closure would show under ASan
    // Clearing the listener from inside its own call may destroy the running closure. The marker
    // is read after that, so the widget has to keep the closure alive until the call returns. Each
    // call adds 64 / 64 = 1.
    button->setReleaseListener([&calls, marker, button](Widget*) {
        button->setReleaseListener(nullptr);
        calls += static_cast<int>(marker.size() / 64);
    });
    tap({240, 400});
    tap({240, 400});
    // Two taps but one call: the second tap finds no listener.
    EXPECT_EQ(calls, 1);
}

// Draws one frame and returns the colour of each quad in drawing order.
std::vector<Color4B> quadColours(const testing_support::RecordingBackend& backend)
{
    // Corner 0 stands for its whole quad, which suits sprites of one even tint.
    std::vector<Color4B> out;
    for (const auto& call : backend.calls())
        for (int q = 0; q < call.quadCount(); ++q) out.push_back(call.corner(q, 0).color);
    return out;
}

TEST_F(WidgetTest, NotBrightDimsTheWidgetAndItsChildrenButNotItsOwnDisabledImage)
{
    addFrame("btn.png", 100, 40);
    addFrame("btn_off.png", 100, 40);
    addFrame("icon.png", 20, 20);
    struct Case {
        const char* name;
        const char* disabledImage;
        bool bright;
        // Expected red values of the two quads; dimming halves 255 to 127.
        uint8_t button, child;
    };
    const Case cases[] = {
        {"bright", "", true, 255, 255},
        {"not bright, no disabled image: all dimmed", "", false, 127, 127},
        {"not bright with a disabled image: the image as drawn, the child dimmed", "btn_off.png", false, 255, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Button::create("btn.png", "", c.disabledImage);
        b->setPosition(240, 400);
        b->addChild(ImageView::create("icon.png"));
        b->setBright(c.bright);
        gui()->addWidget(b);
        runFrames(1);
        std::vector<Color4B> colours = quadColours(recording());
        // Must stop the test on a wrong count, since both entries are indexed below: the button's
        // quad first, then the icon's.
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0].r, c.button);
        EXPECT_EQ(colours[1].r, c.child);
        gui()->clearWidgets();
    }
}

TEST_F(WidgetTest, OpacityCascadesToImagesAndChildWidgets)
{
    addFrame("icon.png", 20, 20);
    ImageView* parent = ImageView::create("icon.png");
    parent->setPosition(240, 400);
    ImageView* child = ImageView::create("icon.png");
    parent->addChild(child);
    // Both get 128, so the parent is drawn at 128 and the child at the product, 128 * 128 / 255 =
    // 64 rounded down.
    parent->setOpacity(128);
    child->setOpacity(128);
    gui()->addWidget(parent);
    runFrames(1);
    std::vector<Color4B> colours = quadColours(recording());
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].a, 128);
    EXPECT_EQ(colours[1].a, 64);
}

} // namespace
