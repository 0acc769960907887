/*
 * Checks how much of its image a loading bar shows, and which part. Each case sets a percent or a
 * direction, runs one frame and reads the corners of the drawn quad from the recorded calls, so
 * the frame has to run before the recording is read.
 */
#include "engine/ui/LoadingBar.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LoadingBarTest : public ui_testing::UiTest {};

TEST_F(LoadingBarTest, FillsFromTheLeftOverPercentOfTheImage)
{
    addFrame("bar.png", 200, 20);
    struct Case {
        int set;
        int percent;
        float width;
    };
    // Value set, value read back, visible width: 5 percent of 200 is 10, while 130 and -4 are
    // clamped to 100 and 0.
    const Case cases[] = {{100, 100, 200}, {50, 50, 100}, {5, 5, 10}, {0, 0, 0}, {130, 100, 200}, {-4, 0, 0}};
    LoadingBar* bar = LoadingBar::create("bar.png");
    bar->setPosition(240, 400);
    gui()->addWidget(bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar->setPercent(c.set);
        EXPECT_EQ(bar->getPercent(), c.percent);
        EXPECT_EQ(bar->getSize(), Size(200, 20)) << "the widget keeps the whole image's size";
        EXPECT_FLOAT_EQ(bar->getBarImage()->getContentSize().width, c.width);
        runFrames(1);
        int quads = 0;
        // The bar is the only thing drawn, so the sum is its own quad count. At 0 percent there is
        // no quad, and back() must not be called on an empty list.
        for (const auto& call : recording().calls()) quads += call.quadCount();
        ASSERT_EQ(quads, c.width > 0 ? 1 : 0);
        if (c.width > 0) {
            const auto& call = recording().calls().back();
            // Left edge fixed at the bar's left (x 140 of the design screen).
            EXPECT_FLOAT_EQ(call.corner(0, 0).x, 140);
            EXPECT_FLOAT_EQ(call.corner(0, 1).x, 140 + c.width);
        }
    }
}

TEST_F(LoadingBarTest, CutsRotatedAtlasFramesAlongTheirWidth)
{
    // Stored turned a quarter: the 100 x 20 frame occupies 20 x 100 texture pixels.
    Texture2D* texture = solidTexture(20, 100, Color4B(255, 0, 0, 255));
    // The rect keeps the unturned size, 100 x 20; the true flag marks the frame as turned.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, 100, 20), true, Vec2(), Size(100, 20)), "turned.png");
    struct Case {
        LoadingBar::Direction direction;
        float v0, v1; // texture rows the visible half spans
    };
    // The bar's length runs along v here, so 50 percent covers rows 0 to 50 of 100, or 50 to 100
    // when it fills from the right.
    const Case cases[] = {{LoadingBar::Direction::LeftToRight, 0.0f, 0.5f},
                          {LoadingBar::Direction::RightToLeft, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        LoadingBar* bar = LoadingBar::create("turned.png", TexType::Frame, 50);
        bar->setDirection(c.direction);
        bar->setPosition(240, 400);
        gui()->addWidget(bar);
        runFrames(1);
        ASSERT_FALSE(recording().calls().empty());
        const auto& call = recording().calls().back();
        EXPECT_FLOAT_EQ(call.corner(0, 1).x - call.corner(0, 0).x, 50);
        EXPECT_FLOAT_EQ(call.corner(0, 0).v, c.v0) << "left edge";
        EXPECT_FLOAT_EQ(call.corner(0, 1).v, c.v1) << "right edge";
        // Takes this bar away so that the next case draws only its own.
        gui()->clearWidgets();
    }
}

} // namespace
