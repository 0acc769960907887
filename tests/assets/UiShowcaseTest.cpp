// A layout built from the generated HUD art with every basic widget, and a
// running engine flame next to it, drawn offscreen: the picture is kept in the
// build folder for review, and each widget is checked to have drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/GuiCaches.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TouchGroup.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using namespace engine::ui;
using testing_support::Frame;

namespace {

// Positions are in the 480 by 800 design space with y going up. Moving or scaling a widget means
// moving its box in the test below, and the root's background colour must stay equal to the one
// the pixels are compared with.
const char* const kShowcase = R"({
  "root": {"type": "Layout", "size": [480, 800], "backgroundColor": [12, 20, 40], "children": [
    {"type": "Button", "name": "button", "position": [120, 680], "normal": {"frame": "pause_resume.png"},
     "pressed": {"frame": "pause_resume_down.png"}},
    {"type": "CheckBox", "name": "check box", "position": [360, 680], "box": {"frame": "pause_sound_on.png"},
     "cross": {"frame": "pause_sound_off.png"}, "selected": true},
    {"type": "LoadingBar", "name": "progress bar", "position": [240, 540], "image": {"frame": "hud_life_fill.png"},
     "percent": 60, "scale": 2},
    {"type": "DigitLabel", "name": "digit label", "position": [240, 420], "text": "902150",
     "charMapFile": "gameIng/ui5.png", "cellSize": [27, 24], "startChar": "0", "scale": 1.5},
    {"type": "TextLabel", "name": "text label", "position": [240, 320], "text": "Wingstorm", "fontSize": 44,
     "color": [255, 230, 120]}
  ]}
})";

class UiShowcaseTest : public testing_support::OffscreenEngineTest {
protected:
    testing_support::TempDir dir;
};

// Count of pixels in a design-space box that differ from the background.
int paintedPixels(const Frame& f, int x0, int y0, int x1, int y1, Color4B background)
{
    int n = 0;
    // Design y goes up while frame rows go down, so the box is flipped: y 650 to 710 becomes rows
    // 90 to 149.
    for (int y = 800 - y1; y < 800 - y0; ++y)
        for (int x = x0; x < x1; ++x)
            if (!testing_support::near(f.at(x, y), background, 12)) ++n;
    return n;
}

TEST_F(UiShowcaseTest, EveryWidgetAndARunningEmitterShowOnTheGeneratedArt)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("gameIng/gameIng0.plist");
    // The layout goes through a real file so that it takes the reader's normal path from disk. The
    // atlas is loaded first because the button, check box and bar name frames from it.
    dir.write("showcase.ExportJson", kShowcase);

    Scene* scene = startScene();
    auto* gui = TouchGroup::create();
    scene->addChild(gui);
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile(dir.file("showcase.ExportJson"));
    ASSERT_NE(tree, nullptr);
    gui->addWidget(tree);
    ParticleSystem* flame = ParticleSystem::create("particle/p0.plist");
    ASSERT_NE(flame, nullptr);
    // The emitter area below, x 200 to 280 and y 120 to 260, is set around this point.
    flame->setPosition(240, 150);
    scene->addChild(flame, 10);

    runFrames(45); // the flame fills out
    Frame f;
    // This only asks for the capture; the single frame run next fills f.
    Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
    runFrames(1);
    // The boxes index pixels one to one, so a frame of another width would make every count
    // meaningless.
    ASSERT_EQ(f.width, 480);

    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    std::string out = std::string(WS_TEST_ASSETS) + "/../ui-showcase.png";
    EXPECT_TRUE(savePng(out, f.rgba, f.width, f.height));
    std::printf("showcase picture: %s\n", out.c_str());

    const Color4B background(12, 20, 40, 255);
    struct Area {
        const char* what;
        int x0, y0, x1, y1;
    } areas[] = {
        {"button", 70, 650, 170, 710},     {"check box", 310, 650, 410, 710},
        {"progress bar", 100, 525, 380, 555}, {"digit label", 140, 400, 340, 440},
        {"text label", 120, 295, 360, 345}, {"emitter", 200, 120, 280, 260},
    };
    // The button's box holds 100 by 60, or 6000, pixels, so more than 60 asks for just over one
    // percent: enough to show that something was drawn, without tying the test to the exact art.
    for (const Area& a : areas) {
        SCOPED_TRACE(a.what);
        EXPECT_GT(paintedPixels(f, a.x0, a.y0, a.x1, a.y1, background), 60);
    }
    purgeWidgetReader();
    purgeActionManager();
}

} // namespace
