/*
 * Checks that a slider takes its percent from the finger's x along the track, and that its
 * listener hears of changes made by touch but not by code.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

class SliderTest : public ui_testing::UiTest {};

TEST_F(SliderTest, DraggingSetsThePercentFromTheFingerAndReportsEachChange)
{
    addFrame("track.png", 200, 20);
    addFrame("fill.png", 200, 20);
    addFrame("thumb.png", 20, 30);
    Slider* s = Slider::create();
    s->loadBarTexture("track.png");
    s->loadProgressBarTexture("fill.png");
    s->loadThumbTextures("thumb.png", "", "");
    s->setPosition(240, 400); // the track spans x 140..340
    gui()->addWidget(s);
    std::vector<int> heard;
    s->setPercentListener([&](Slider*, int p) { heard.push_back(p); });

    // The press alone sets the value: (190 - 140) / 200 = 25 percent.
    Finger f(1, {190, 400});
    EXPECT_EQ(s->getPercent(), 25);
    f.moveTo({240, 420}).moveTo({500, 400}); // off the end: clamped
    EXPECT_EQ(s->getPercent(), 100);
    f.moveTo({500, 300}); // no change, no report
    f.lift();
    EXPECT_EQ(heard, (std::vector<int>{25, 50, 100}));
    // In the slider's own coordinates the track runs from 0 to 200, so 100 percent puts the thumb
    // at 200.
    EXPECT_FLOAT_EQ(s->getShownThumb()->getPositionX(), 200);

    s->setPercent(10);
    EXPECT_EQ(heard.size(), 3u) << "code changes are not reported";
}

} // namespace
