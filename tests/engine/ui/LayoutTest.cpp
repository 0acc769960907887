#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ImageView.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public ui_testing::UiTest {};

int quadsDrawn(const testing_support::RecordingBackend& backend)
{
    int n = 0;
    for (const auto& call : backend.calls()) n += call.quadCount();
    return n;
}

TEST_F(LayoutTest, AClippingPanelSkipsDrawingWidgetsWhollyOutsideIt)
{
    addFrame("dot.png", 20, 20);
    struct Case {
        const char* name;
        bool clipping;
        int quads;
    };
    // Inside, straddling the right edge, wholly outside to the right, and a
    // zero-size holder outside whose image child is inside (never skipped).
    const Case cases[] = {{"clipping", true, 3}, {"no clipping", false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout* panel = Layout::create();
        panel->setPosition(100, 100);
        panel->setSize(Size(200, 200));
        panel->setClippingEnabled(c.clipping);
        for (float x : {100.0f, 200.0f, 260.0f}) {
            ImageView* dot = ImageView::create("dot.png");
            dot->setPosition(x, 100);
            panel->addChild(dot);
        }
        Widget* holder = Widget::create();
        holder->setPosition(400, 100);
        ImageView* inner = ImageView::create("dot.png");
        inner->setPosition(-300, 0);
        holder->addChild(inner);
        panel->addChild(holder);
        gui()->addWidget(panel);
        runFrames(1);
        EXPECT_EQ(quadsDrawn(recording()), c.quads);
        gui()->clearWidgets();
    }
}

TEST_F(LayoutTest, BackgroundColourAndImageFillThePanel)
{
    addFrame("bg.png", 10, 10);
    Layout* panel = Layout::create();
    panel->setPosition(0, 0);
    panel->setSize(Size(100, 50));
    panel->setBackgroundColor(Color3B(10, 20, 30), 200);
    ASSERT_TRUE(panel->setBackgroundImage("bg.png"));
    gui()->addWidget(panel);
    runFrames(1);
    ASSERT_EQ(quadsDrawn(recording()), 2);
    const auto& first = recording().calls().front();
    EXPECT_EQ(first.corner(0, 0).color, Color4B(10, 20, 30, 200)) << "colour first";
    const auto& image = recording().calls().back();
    int q = image.quadCount() - 1;
    // Output pixels, origin top-left: the image covers 0..100 across and 750..800 down.
    EXPECT_FLOAT_EQ(image.corner(q, 1).x - image.corner(q, 0).x, 100);
    EXPECT_FLOAT_EQ(image.corner(q, 0).y - image.corner(q, 2).y, 50);
}

} // namespace
