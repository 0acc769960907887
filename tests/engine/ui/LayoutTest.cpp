/*
 * Checks how a Layout panel draws: which children it skips when clipping, how its background is
 * laid down, and where a straddling child is cut. The first two tests count and inspect the quads
 * kept by a recording backend. The last renders off screen and reads pixels, because a straddling
 * child is submitted with or without clipping and the quad count cannot show the cut.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/app/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/TouchGroup.h"
#include "support/EngineFixture.h"
#include "support/TestImages.h"
#include "engine/ui/ImageView.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public ui_testing::UiTest {};

// Sums over all calls, so the result does not depend on how quads are batched.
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
        // Dots are 20 wide and centred, so they span 90..110, 190..210 and 250..270 in a panel 200
        // wide: only the last is wholly outside.
        for (float x : {100.0f, 200.0f, 260.0f}) {
            ImageView* dot = ImageView::create("dot.png");
            dot->setPosition(x, 100);
            panel->addChild(dot);
        }
        Widget* holder = Widget::create();
        holder->setPosition(400, 100);
        ImageView* inner = ImageView::create("dot.png");
        // 400 - 300 = 100 puts this dot inside the panel, so skipping the holder with its children
        // would lose it. Clipping therefore drops one quad of four, not two.
        inner->setPosition(-300, 0);
        holder->addChild(inner);
        panel->addChild(holder);
        gui()->addWidget(panel);
        runFrames(1);
        EXPECT_EQ(quadsDrawn(recording()), c.quads);
        // Without this the second case would draw the first panel too.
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
    // The image is the last quad of the last call, whether or not it shares that call with the
    // colour. Its 10 x 10 frame must be stretched to the panel's 100 x 50.
    int q = image.quadCount() - 1;
    // Output pixels, origin top-left: the image covers 0..100 across and 750..800 down.
    EXPECT_FLOAT_EQ(image.corner(q, 1).x - image.corner(q, 0).x, 100);
    EXPECT_FLOAT_EQ(image.corner(q, 0).y - image.corner(q, 2).y, 50);
}



// Real pixels: a clipping panel cuts a child that straddles its edge.
class LayoutClipPixelsTest : public testing_support::OffscreenEngineTest {};

TEST_F(LayoutClipPixelsTest, AChildStraddlingTheEdgeIsCutAtIt)
{
    Texture2D* red = solidTexture(100, 100, Color4B(255, 0, 0, 255));
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create(red, Rect(0, 0, 100, 100)), "red.png");
    Scene* scene = startScene();
    auto* gui = TouchGroup::create();
    scene->addChild(gui);
    Layout* panel = Layout::create();
    panel->setPosition(100, 100);
    panel->setSize(Size(200, 200));
    panel->setClippingEnabled(true);
    // Its centre lands at 100 + 200 = 300, the panel's right edge, so uncut it would span
    // 250..350. With clipping, 255 and 290 are red and 310 stays black.
    ImageView* block = ImageView::create("red.png");
    block->setPosition(200, 100); // its right half lies outside the panel
    panel->addChild(block);
    gui->addWidget(panel);

    testing_support::Frame f;
    Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
    runFrames(1);
    ASSERT_EQ(f.width, 480);
    const Color4B black(0, 0, 0, 255), redPixel(255, 0, 0, 255);
    EXPECT_TRUE(testing_support::near(f.at(290, 800 - 200), redPixel)) << "inside the panel";
    EXPECT_TRUE(testing_support::near(f.at(310, 800 - 200), black)) << "cut at the panel's right edge";
    EXPECT_TRUE(testing_support::near(f.at(255, 800 - 200), redPixel)) << "the part inside is whole";
    gui->clearWidgets();
    // The frame cache is shared, so "red.png" must not stay behind for later tests.
    SpriteFrameCache::getInstance().removeAll();
}

} // namespace
