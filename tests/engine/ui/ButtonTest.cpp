/*
 * Checks which image a button draws in each state, how its size and its images fit each other, and
 * when it answers to a tap. The fixture registers small frames by name, and the tests compare the
 * image shown or the size with those frames. Two of the sizes differ on purpose, so that a resize
 * can be told from a stretch.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

class ButtonTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        addFrame("n.png", 100, 40);
        addFrame("p.png", 100, 40);
        addFrame("d.png", 100, 40);
        addFrame("big.png", 160, 60);
    }
};

TEST_F(ButtonTest, ShowsTheImageOfItsState)
{
    struct Case {
        const char* name;
        const char* pressed;
        const char* disabled;
        std::function<void(Button*)> state;
        const char* shown; // frame name of the image drawn
    };
    // An empty file name leaves that state without an image, and the button then falls back to the
    // normal one. Being disabled and being not bright lead to the same image.
    const Case cases[] = {
        {"normal", "p.png", "d.png", [](Button*) {}, "n.png"},
        {"held", "p.png", "d.png", [](Button* b) { b->setHighlighted(true); }, "p.png"},
        {"held without a pressed image", "", "d.png", [](Button* b) { b->setHighlighted(true); }, "n.png"},
        {"disabled", "p.png", "d.png", [](Button* b) { b->setEnabled(false); }, "d.png"},
        {"not bright", "p.png", "d.png", [](Button* b) { b->setBright(false); }, "d.png"},
        {"not bright without a disabled image", "p.png", "", [](Button* b) { b->setBright(false); }, "n.png"},
        {"bright again", "p.png", "d.png",
         [](Button* b) {
             b->setBright(false);
             b->setBright(true);
         },
         "n.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Button::create("n.png", c.pressed, c.disabled);
        c.state(b);
        ASSERT_NE(b->getShownImage(), nullptr);
        EXPECT_EQ(b->getShownImage()->getDisplayFrame(),
                  SpriteFrameCache::getInstance().getSpriteFrameByName(c.shown));
    }
}

TEST_F(ButtonTest, ImagesChangedAtRunTimeResizeTheButtonUnlessItWasGivenASize)
{
    Button* fitted = Button::create("n.png", "p.png");
    EXPECT_EQ(fitted->getSize(), Size(100, 40));
    // No size was set, so the button follows its normal image from 100x40 to 160x60. The empty
    // third name leaves the disabled state without an image.
    fitted->loadTextures("big.png", "big.png", "");
    EXPECT_EQ(fitted->getSize(), Size(160, 60));
    EXPECT_EQ(fitted->getDisabledImage(), nullptr);

    Button* sized = Button::create("n.png");
    sized->setSize(Size(50, 20));
    sized->loadTextureNormal("big.png");
    EXPECT_EQ(sized->getSize(), Size(50, 20));
    // A size set from code wins, and the image is stretched to it on each axis apart: 50/160 =
    // 0.3125 across and 20/60 = 0.333 up.
    EXPECT_FLOAT_EQ(sized->getNormalImage()->getScaleX(), 50.0f / 160);
    EXPECT_FLOAT_EQ(sized->getNormalImage()->getScaleY(), 20.0f / 60);
}

TEST_F(ButtonTest, AMissingImageIsReportedAndLeavesTheStateEmpty)
{
    Button* b = Button::create("n.png");
    EXPECT_FALSE(b->loadTexturePressed("nowhere.png"));
    EXPECT_EQ(b->getPressedImage(), nullptr);
    b->setHighlighted(true);
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
}

TEST_F(ButtonTest, TakesTouchesFromTheStartAndStopsWhenToldTo)
{
    Button* b = Button::create("n.png");
    b->setPosition(240, 400);
    gui()->addWidget(b);
    int releases = 0;
    b->setReleaseListener([&](Widget*) { ++releases; });
    // Touch was never turned on here, so this first release shows that a new button takes touches
    // by default.
    tap({240, 400});
    b->setBright(false);
    b->setTouchEnabled(false); // the HUD's spent super-attack button
    tap({240, 400});
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, TitleTextSitsOnTheButton)
{
    Button* b = Button::create("n.png");
    EXPECT_EQ(b->getTitleLabel(), nullptr);
    b->setTitleText("GO");
    ASSERT_NE(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleText(), "GO");
    // Half of the 100x40 button, in its own coordinates. The label exists only once a text has
    // been set.
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(50, 20));
}

} // namespace
