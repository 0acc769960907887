// A panel's default button: marked in its layout, found front-most among the
// buttons shown, so the desktop's Return presses what the player sees.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Two dialogs, the second drawn over the first, each with a default button
// (tags 1 and 2) and an ordinary one beside it.
struct Dialogs {
    Layout* back = nullptr;
    Layout* front = nullptr;
    Button* backDefault = nullptr;
    Button* frontDefault = nullptr;
};

// The position is relative to the panel, which takes the button as its child. The fixed size is
// needed because no image is loaded to give one.
Button* button(Layout* panel, int tag, Vec2 at, bool isDefault)
{
    Button* b = Button::create();
    b->setSize(Size(100, 40));
    b->setPosition(at);
    b->setTag(tag);
    b->setDefaultButton(isDefault);
    panel->addChild(b);
    return b;
}

Layout* panel(Vec2 at)
{
    Layout* p = Layout::create();
    p->setSize(Size(300, 200));
    p->setPosition(at);
    return p;
}

} // namespace

class DefaultButtonTest : public ui_testing::UiTest {
protected:
    // The dialogs stand 300 apart vertically and are 200 high, so they do not overlap and being in
    // front is purely a matter of drawing order. The ordinary buttons carry tags 11 and 12, which
    // makes a wrong pick recognisable by its tag.
    Dialogs makeDialogs()
    {
        Dialogs d;
        d.back = panel(Vec2(20, 100));
        d.backDefault = button(d.back, 1, Vec2(80, 50), true);
        button(d.back, 11, Vec2(220, 50), false);
        d.front = panel(Vec2(150, 400));
        d.frontDefault = button(d.front, 2, Vec2(80, 50), true);
        button(d.front, 12, Vec2(220, 50), false);
        gui()->addWidget(d.back);
        // Added last with the same z order, so this dialog is drawn over the other one.
        gui()->addWidget(d.front);
        return d;
    }
};

TEST_F(DefaultButtonTest, TheFrontMostDefaultButtonShownIsFound)
{
    struct Case {
        const char* name;
        std::function<void(Dialogs&)> change;
        int expectedTag; // -1: none
    };
    // A default button counts only if it is visible along with its parents, enabled, touchable and
    // not clipped away. Where the front one drops out, the search goes on to the back dialog and
    // finds tag 1 instead of giving up.
    const Case cases[] = {
        {"both shown: the dialog drawn last", [](Dialogs&) {}, 2},
        {"the front dialog hidden", [](Dialogs& d) { d.front->setVisible(false); }, 1},
        {"the front button hidden", [](Dialogs& d) { d.frontDefault->setVisible(false); }, 1},
        {"the front button disabled", [](Dialogs& d) { d.frontDefault->setEnabled(false); }, 1},
        {"the front button taking no touches", [](Dialogs& d) { d.frontDefault->setTouchEnabled(false); }, 1},
        {"the back dialog raised over the front one", [](Dialogs& d) { d.back->setZOrder(5); }, 1},
        {"the front dialog put behind its parent", [](Dialogs& d) { d.front->setZOrder(-1); }, 1},
        {"the front button outside its clipping panel",
         [](Dialogs& d) {
             // At x = -200 a button 100 wide lies wholly to the left of its panel, and with
             // clipping on nothing of it is seen.
             d.front->setClippingEnabled(true);
             d.frontDefault->setPosition(-200, 50);
         },
         1},
        {"the whole GUI layer hidden", [this](Dialogs&) { gui()->setVisible(false); }, -1},
        {"neither marked",
         [](Dialogs& d) {
             d.backDefault->setDefaultButton(false);
             d.frontDefault->setDefaultButton(false);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case hides the whole layer, and the layer is shared by all cases, so it is shown
        // again before each of them.
        gui()->setVisible(true);
        Dialogs d = makeDialogs();
        c.change(d);
        // The search starts at the scene, above the GUI layer, which is why hiding that layer
        // leaves nothing to find.
        Widget* found = helper::findDefaultButton(scene_);
        EXPECT_EQ(found ? found->getTag() : -1, c.expectedTag);
        gui()->clearWidgets();
    }
}

TEST_F(DefaultButtonTest, TheFrontWidgetAtAPointIsTheOneATouchWouldLandOn)
{
    Dialogs d = makeDialogs();
    Rect r = d.backDefault->getWorldRect();
    Vec2 centre(r.getMidX(), r.getMidY());
    EXPECT_EQ(helper::frontWidgetAt(scene_, centre), d.backDefault);
    EXPECT_EQ(gui()->widgetAt(centre), d.backDefault) << "as the GUI layer itself sees it";

    Layout* cover = Layout::create();
    cover->setSize(Size(480, 800));
    cover->setTouchEnabled(true);
    // Added after the dialogs and taking touches, the cover is now what a touch at the same point
    // meets first.
    gui()->addWidget(cover);
    EXPECT_EQ(helper::frontWidgetAt(scene_, centre), cover);
    EXPECT_EQ(gui()->widgetAt(centre), cover);
    EXPECT_EQ(helper::frontWidgetAt(scene_, Vec2(-10, -10)), nullptr) << "off every widget";
}

TEST_F(DefaultButtonTest, ALayoutMarksItsDefaultButton)
{
    // Declared before the resource root, so the root is put back before the directory goes away.
    testing_support::TempDir dir;
    testing_support::ScopedResourceRoot root(dir.path());
    dir.write("dialog.ExportJson", R"({"root": {"type": "Layout", "size": [300, 200], "children": [
        {"type": "Button", "tag": 7, "size": [100, 40], "defaultButton": true},
        {"type": "Button", "tag": 8, "size": [100, 40]},
        {"type": "Button", "tag": 9, "size": [100, 40], "defaultButton": "yes"}]}})");
    // Must exist before the layout is read, or the message about the bad value on tag 9 would be
    // missed.
    testing_support::LogCapture log;
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile("dialog.ExportJson");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(helper::seekWidgetByTag(tree, 7)->isDefaultButton());
    EXPECT_FALSE(helper::seekWidgetByTag(tree, 8)->isDefaultButton());
    // The string "yes" is not taken for true: the button is still built, stays ordinary and a line
    // naming the key is logged.
    EXPECT_FALSE(helper::seekWidgetByTag(tree, 9)->isDefaultButton()) << "a bad value keeps the default";
    EXPECT_TRUE(log.contains("\"defaultButton\"")) << log.text();
}
