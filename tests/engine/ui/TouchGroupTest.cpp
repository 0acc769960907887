/*
 * Checks how a GUI layer shares touches with its widgets and with other layers, and that listeners
 * may take it apart while it is calling them. Touches enter through the dispatcher; a group either
 * finds a widget and claims the touch, or lets it go on to the layers behind. Small helper classes
 * make the outcome visible by counting destroyed groups, touches that got through, or touches a
 * subclass kept. Lifetimes rest on reference counts, so some tests run a frame or hold a reference
 * at a set point.
 */
#include "engine/ui/TouchGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

// A GUI layer that counts its own destruction.
class ProbeGroup : public TouchGroup {
public:
    // `deaths` must outlive the group, because the destructor writes through it. The reference
    // from new goes to the autorelease pool, so the caller has to add the group to a parent, or
    // retain it, before the pool is emptied.
    static ProbeGroup* create(int* deaths)
    {
        auto* g = new ProbeGroup(deaths);
        g->init();
        g->autorelease();
        return g;
    }
    ~ProbeGroup() override { ++*deaths_; }
    // Lets a nested group share its parent's counter, so that both deaths add up in one place.
    int* deathsCounter() const { return deaths_; }

private:
    explicit ProbeGroup(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

// An ordinary layer under the GUI that records the touches it gets.
class Recorder : public Layer {
public:
    static Recorder* create()
    {
        auto* r = new Recorder();
        r->init();
        r->setTouchMode(TouchMode::OneByOne);
        r->setTouchEnabled(true);
        r->autorelease();
        return r;
    }
    // Returning true claims the touch. Only beginnings are counted, so a whole tap adds one.
    bool onTouchBegan(Touch*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class TouchGroupTest : public ui_testing::UiTest {
protected:
    static Widget* button(Vec2 at)
    {
        Widget* b = Widget::create();
        b->setTouchEnabled(true);
        b->setSize(Size(100, 60));
        b->setPosition(at);
        return b;
    }
};

TEST_F(TouchGroupTest, TouchesOnNoWidgetGoOnToTheLayersBehind)
{
    Recorder* field = Recorder::create();
    // Order -1 puts this layer behind the GUI, so it gets just what the GUI declines.
    scene_->addChild(field, -1);
    Widget* b = button({240, 400});
    gui()->addWidget(b);
    int releases = 0;
    b->setReleaseListener([&](Widget*) { ++releases; });

    tap({240, 400});
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(field->began, 0) << "a touch on a widget is swallowed";
    tap({240, 100});
    EXPECT_EQ(field->began, 1) << "the battlefield still gets its drags";
    gui()->setVisible(false);
    tap({240, 400});
    EXPECT_EQ(releases, 1) << "a hidden GUI layer takes nothing";
    EXPECT_EQ(field->began, 2);
}

// One way to end a group from inside a callback. build only prepares the widgets; the gesture it
// returns runs later, after a frame has dropped the creator's reference.
struct TeardownCase {
    const char* name;
    // Builds the widgets on `group` and arranges for a listener to end it; returns the gesture.
    std::function<std::function<void()>(ProbeGroup* group, TouchGroupTest* test)> build;
};

TEST_F(TouchGroupTest, AListenerMayDestroyTheVeryLayerItWasCalledFrom)
{
    // In each case the listener drops the scene's reference to the group, the last one, while a
    // call from one of its widgets is still running. The calling code therefore has to keep what
    // it still uses alive until it returns.
    const TeardownCase cases[] = {
        {"release listener removes the layer",
         [](ProbeGroup* g, TouchGroupTest*) {
             Widget* b = Widget::create();
             b->setTouchEnabled(true);
             b->setSize(Size(100, 60));
             b->setPosition(240, 400);
             b->setReleaseListener([g](Widget*) { g->removeFromParent(); });
             g->addWidget(b);
             return std::function<void()>([] { Finger(1, {240, 400}).lift(); });
         }},
        {"press listener removes the layer, the touch then moves and ends",
         [](ProbeGroup* g, TouchGroupTest*) {
             Widget* b = Widget::create();
             b->setTouchEnabled(true);
             b->setSize(Size(100, 60));
             b->setPosition(240, 400);
             b->setPressListener([g](Widget*) { g->removeFromParent(); });
             g->addWidget(b);
             // The press comes from the Finger constructor, so the move and the lift are sent
             // after the layer has left the stage.
             return std::function<void()>([] { Finger(1, {240, 400}).moveTo({250, 400}).lift(); });
         }},
        {"check box listener removes the layer before the box toggles",
         [](ProbeGroup* g, TouchGroupTest* t) {
             t->addFrameForTest("box.png");
             CheckBox* c = CheckBox::create("box.png", "", "box.png");
             c->setPosition(240, 400);
             c->setReleaseListener([g](Widget*) { g->removeFromParent(); });
             // Called after the release listener has removed the layer: the box must still be a
             // live object here, but no longer running.
             c->setEventListener([](CheckBox* box, CheckBox::EventType) { EXPECT_FALSE(box->isRunning()); });
             g->addWidget(c);
             return std::function<void()>([] { Finger(1, {240, 400}).lift(); });
         }},
        {"cancel listener removes the widget tree, then the layer",
         [](ProbeGroup* g, TouchGroupTest*) {
             Layout* tree = Layout::create();
             tree->setSize(Size(480, 800));
             Widget* b = Widget::create();
             b->setTouchEnabled(true);
             b->setSize(Size(100, 60));
             b->setPosition(240, 400);
             tree->addChild(b);
             // The finger lifts at y 700, outside the button's span of 370 to 430, so the button
             // hears a cancel and not a release. The tree that holds the button goes first, then
             // the layer, all within the button's own callback.
             b->setCancelListener([g, tree](Widget*) {
                 g->removeWidget(tree);
                 g->removeFromParent();
             });
             g->addWidget(tree);
             return std::function<void()>([] { Finger(1, {240, 400}).moveTo({240, 700}).lift(); });
         }},
        {"dialog inside the HUD layer closes itself through the HUD from its own button",
         [](ProbeGroup* g, TouchGroupTest*) {
             // The help pages: the HUD (g) holds the dialog; the dialog's button asks the HUD to drop it.
             ProbeGroup* dialog = ProbeGroup::create(g->deathsCounter());
             Widget* close = Widget::create();
             close->setTouchEnabled(true);
             close->setSize(Size(100, 60));
             close->setPosition(240, 400);
             dialog->addWidget(close);
             g->addChild(dialog);
             // Both groups go within one call: the dialog that owns the button, then the HUD
             // around it.
             close->setReleaseListener([g, dialog](Widget*) {
                 dialog->setVisible(false);
                 g->removeChild(dialog);
                 g->removeFromParent();
             });
             return std::function<void()>([] { Finger(1, {240, 400}).lift(); });
         }},
        {"page-turned listener removes the layer from the view's own update",
         [](ProbeGroup* g, TouchGroupTest* t) {
             PageView* view = PageView::create();
             view->setSize(Size(480, 800));
             for (int i = 0; i < 2; ++i) {
                 Layout* page = Layout::create();
                 page->setSize(Size(480, 800));
                 view->addPage(page);
             }
             view->setPageTurnedListener([g](PageView*) { g->removeFromParent(); });
             g->addWidget(view);
             return std::function<void()>([t] {
                 // 350 points is more than half of 480, so the page turns. The report comes only
                 // when the pages rest, so the gesture has to run frames as well.
                 Finger(1, {400, 400}).slideTo({50, 400}, 5).lift();
                 t->runFramesForTest(60);
             });
         }},
    };
    for (const TeardownCase& c : cases) {
        SCOPED_TRACE(c.name);
        int deaths = 0;
        ProbeGroup* group = ProbeGroup::create(&deaths);
        // The case whose name starts with "dialog" ends two groups, the others one. rfind with
        // position 0 is a starts-with test, so renaming that case would change the expected count.
        int expectedDeaths = std::string(c.name).rfind("dialog", 0) == 0 ? 2 : 1;
        scene_->addChild(group);
        std::function<void()> gesture = c.build(group, this);
        runFramesForTest(1); // the creator's reference is gone: the scene holds the only one
        gesture();
        // Lets a reference that is held until the end of a frame go before the deaths are counted.
        runFramesForTest(1);
        EXPECT_EQ(deaths, expectedDeaths);
    }
}

TEST_F(TouchGroupTest, AGuiLayerInsideAnotherAnswersFirst)
{
    // The HUD registers first; its dialog layer, added later inside it, still wins.
    Widget* hudButton = button({240, 400});
    gui()->addWidget(hudButton);
    TouchGroup* dialog = TouchGroup::create();
    Widget* dialogButton = button({240, 400});
    dialog->addWidget(dialogButton);
    gui()->addChild(dialog);
    std::vector<std::string> heard;
    hudButton->setReleaseListener([&](Widget*) { heard.push_back("hud"); });
    dialogButton->setReleaseListener([&](Widget*) { heard.push_back("dialog"); });
    tap({240, 400});
    // Hiding the dialog is enough to hand the same spot back to the HUD's button; it stays a child
    // of the HUD.
    dialog->setVisible(false);
    tap({240, 400});
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "hud"}));
}

// The menu's title page takes taps above y 70 itself; below, the widgets get them.
class TitleLayer : public TouchGroup {
public:
    static TitleLayer* create()
    {
        auto* t = new TitleLayer();
        t->init();
        t->autorelease();
        return t;
    }
    // Above 70, in the layer's own space, the touch is claimed without asking the base class, so
    // no widget is looked up for it. At 70 or lower the base class decides as usual.
    bool onTouchBegan(Touch* touch) override
    {
        if (convertTouchToNodeSpace(touch).y > 70) {
            ++taken;
            return true;
        }
        return TouchGroup::onTouchBegan(touch);
    }
    int taken = 0;
};

TEST_F(TouchGroupTest, ASubclassMayTakeTouchesBeforeTheWidgets)
{
    TitleLayer* title = TitleLayer::create();
    scene_->addChild(title);
    // Spans y 10 to 70, within the strip left to the widgets; the other button, at 370 to 430,
    // lies in the part the layer keeps.
    Widget* low = button({240, 40});
    Widget* high = button({240, 400});
    title->addWidget(low);
    title->addWidget(high);
    int lowReleases = 0, highPresses = 0;
    low->setReleaseListener([&](Widget*) { ++lowReleases; });
    high->setPressListener([&](Widget*) { ++highPresses; });
    tap({240, 400});
    tap({240, 40});
    EXPECT_EQ(title->taken, 1);
    EXPECT_EQ(highPresses, 0);
    EXPECT_EQ(lowReleases, 1);
}

TEST_F(TouchGroupTest, EachFingerKeepsItsOwnWidget)
{
    Widget* left = button({100, 400});
    Widget* right = button({380, 400});
    gui()->addWidget(left);
    gui()->addWidget(right);
    std::vector<std::string> heard;
    left->setReleaseListener([&](Widget*) { heard.push_back("left"); });
    right->setReleaseListener([&](Widget*) { heard.push_back("right"); });
    // Both fingers are down at once. Lifting them in reverse order shows that a release follows
    // its touch and not the order of pressing.
    Finger a(1, {100, 400});
    Finger b(2, {380, 400});
    EXPECT_EQ(gui()->getTouchTarget(a.touch()), left);
    EXPECT_EQ(gui()->getTouchTarget(b.touch()), right);
    b.lift();
    a.lift();
    EXPECT_EQ(heard, (std::vector<std::string>{"right", "left"}));
}

TEST_F(TouchGroupTest, ALayerThatLeavesTheStageMidTouchHearsNoMore)
{
    Widget* b = button({240, 400});
    gui()->addWidget(b);
    int ends = 0;
    b->setReleaseListener([&](Widget*) { ++ends; });
    b->setCancelListener([&](Widget*) { ++ends; });
    // Leaving the scene drops the scene's reference; this one keeps the layer and its button alive
    // for the checks below.
    gui()->retain();
    Finger f(1, {240, 400});
    gui()->removeFromParent();
    f.moveTo({250, 400});
    f.lift();
    // Neither ending is heard, yet the highlight must be off although no touch end reached the
    // button.
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(b->isHighlighted());
    gui()->release();
}

} // namespace
