/*
 * Feeds hand-written layout JSON through the reader and checks the widget tree, the log messages,
 * the registered animations and finally the drawn pixels. A test writes text into a temporary
 * directory that serves as resource root, asks LayoutReader for the file by its relative name and
 * inspects the result, mostly by tag. Parsed files stay cached by name in a shared reader, so
 * tests use distinct names or purge between versions. Bad input is expected to cost only the part
 * that is wrong, with a message saying where it was.
 */
#include "engine/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/GuiCaches.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using namespace engine::ui;
using testing_support::LogCapture;
using testing_support::ScopedResourceRoot;
using testing_support::Frame;
using testing_support::TempDir;

namespace {

// Provides a temporary resource root, six 80 x 30 sprite frames that "frame" references can name,
// and a digit image on disk. Other names, such as nowhere.png, count as missing images.
class LayoutReaderTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        root_ = std::make_unique<ScopedResourceRoot>(dir.path());
        for (const char* f : {"btn.png", "btn_on.png", "box.png", "cross.png", "bar.png", "title.png"})
            addFrame(f, 80, 30);
        // Ten digit cells of 27 x 24, as the score font.
        ASSERT_TRUE(testing_support::writeSolidPng(dir.file("gameIng/ui5.png"), 270, 24, Color4B(255, 255, 0, 255)));
    }
    void TearDown() override
    {
        // The resource root goes before the base fixture is torn down, the reverse of SetUp.
        root_.reset();
        UiTest::TearDown();
    }
    // Writes the text under the resource root and loads it by the same name, which is also the
    // name shown in log messages. If the reader already holds a parse of that name, the new text
    // reaches the disk but is not read until purgeWidgetReader() is called.
    Widget* load(const std::string& name, const std::string& text)
    {
        dir.write(name, text);
        return LayoutReader::getInstance().widgetFromJsonFile(name);
    }

    TempDir dir;
    std::unique_ptr<ScopedResourceRoot> root_;
};

// The tags link this text to the check table below, so a tag changed here must change there too.
// Only keys the reader knows may appear, since the test accepts no reader message at all. Tag 500
// sits inside the second page, and tags 152 and 121 inside a list and a scroll view, which gives
// the tag search nested levels to descend into.
const char* kEveryType = R"({
  "version": 1,
  "root": {
    "type": "Layout", "tag": 1, "name": "root", "size": [480, 800],
    "backgroundColor": [0, 0, 40, 200],
    "children": [
      {"type": "Button", "tag": 15, "name": "pause", "position": [440, 760],
       "normal": {"frame": "btn.png"}, "pressed": {"frame": "btn_on.png"}, "title": {"text": "II", "fontSize": 18}},
      {"type": "CheckBox", "tag": 30, "position": [100, 700], "box": {"frame": "box.png"},
       "cross": {"frame": "cross.png"}, "selected": true},
      {"type": "ImageView", "tag": 36, "position": [240, 650], "image": {"frame": "title.png"}, "anchor": [0, 1]},
      {"type": "DigitLabel", "tag": 6, "position": [240, 600], "text": "123",
       "charMapFile": "gameIng/ui5.png", "cellSize": [27, 24], "startChar": "0"},
      {"type": "TextLabel", "tag": 7, "text": "Score", "font": "Arial", "fontSize": 24, "color": [3, 6, 13]},
      {"type": "LoadingBar", "tag": 16, "image": {"frame": "bar.png"}, "percent": 40, "visible": false},
      {"type": "Slider", "tag": 1142, "bar": {"frame": "bar.png"}, "percent": 15, "enabled": false},
      {"type": "PageView", "tag": 37, "size": [480, 600], "children": [
         {"type": "Layout", "size": [480, 600]}, {"type": "Layout", "size": [480, 600], "children": [
            {"type": "Widget", "tag": 500, "touchEnabled": true, "size": [10, 10]}]}]},
      {"type": "ListView", "tag": 114, "size": [300, 200], "itemMargin": 5, "children": [
         {"type": "Button", "tag": 151, "normal": {"frame": "btn.png"}},
         {"type": "Button", "tag": 152, "normal": {"frame": "btn.png"}}]},
      {"type": "ScrollView", "tag": 120, "size": [100, 100], "innerSize": [100, 400], "children": [
         {"type": "ImageView", "tag": 121, "image": {"frame": "title.png"}}]}
    ]
  }
})";

TEST_F(LayoutReaderTest, BuildsEveryWidgetTypeAndFindsThemByTagAnywhere)
{
    LogCapture logs;
    Widget* root = load("gameIng/all.ExportJson", kEveryType);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(logs.count("layout"), 0) << logs.text();

    struct Case {
        int tag;
        // Where a check uses dynamic_cast, the cast comes first and && stops on null, so a wrong
        // widget type fails the check instead of crashing.
        std::function<bool(Widget*)> check;
    };
    // Two entries also test nesting. Tag 500 climbs two parents, its page and then PageView 37.
    // Tag 121 has the scroll view's inner container as direct parent, so the ScrollView itself is
    // two widget steps up: children declared on a scroll view go into that container.
    const Case cases[] = {
        {1, [](Widget* w) { return dynamic_cast<Layout*>(w) && w->getName() == "root" &&
                                   static_cast<Layout*>(w)->getBackgroundAlpha() == 200; }},
        {15, [](Widget* w) {
             auto* b = dynamic_cast<Button*>(w);
             // The JSON gives the button no "size", so 80 x 30 must come from its normal frame.
             return b && b->getPosition() == Vec2(440, 760) && b->getPressedImage() && b->getTitleText() == "II" &&
                    b->getSize() == Size(80, 30);
         }},
        {30, [](Widget* w) { auto* c = dynamic_cast<CheckBox*>(w); return c && c->getSelectedState(); }},
        {36, [](Widget* w) { return dynamic_cast<ImageView*>(w) && w->getAnchorPoint() == Vec2(0, 1); }},
        {6, [](Widget* w) {
             auto* d = dynamic_cast<DigitLabel*>(w);
             // Width is digits times cell width, 3 * 27 = 81, at the cell height of 24.
             return d && d->getStringValue() == "123" && d->getSize() == Size(81, 24);
         }},
        {7, [](Widget* w) {
             auto* t = dynamic_cast<TextLabel*>(w);
             return t && t->getStringValue() == "Score" && t->getColor() == Color3B(3, 6, 13) &&
                    t->getFontSize() == 24;
         }},
        {16, [](Widget* w) {
             auto* l = dynamic_cast<LoadingBar*>(w);
             return l && l->getPercent() == 40 && !l->isVisible();
         }},
        {1142, [](Widget* w) { auto* s = dynamic_cast<Slider*>(w); return s && s->getPercent() == 15 && !s->isEnabled(); }},
        {37, [](Widget* w) { auto* p = dynamic_cast<PageView*>(w); return p && p->getPageCount() == 2; }},
        {500, [](Widget* w) { return w->isTouchEnabled() && w->getParentWidget()->getParentWidget()->getTag() == 37; }},
        {114, [](Widget* w) {
             auto* l = dynamic_cast<ListView*>(w);
             return l && l->getItems().size() == 2 && l->getItemsMargin() == 5;
         }},
        {152, [](Widget* w) { return dynamic_cast<Button*>(w) != nullptr; }},
        {121, [](Widget* w) { return w->getParent() == static_cast<ScrollView*>(w->getParentWidget()->getParentWidget())
                                                            ->getInnerContainer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Widget* w = helper::seekWidgetByTag(root, c.tag);
        // Fatal, because the checks dereference the widget.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.check(w));
    }
    EXPECT_EQ(helper::seekWidgetByName(root, "pause"), helper::seekWidgetByTag(root, 15));
    EXPECT_EQ(helper::seekWidgetByTag(root, 999), nullptr);
    // Once the tree hangs in the touch group, the group's own lookup must reach the same widget.
    gui()->addWidget(root);
    EXPECT_EQ(gui()->getWidgetByTag(1142), helper::seekWidgetByTag(root, 1142));
}

TEST_F(LayoutReaderTest, UnknownKeysAreReportedWithFileAndWidgetAndIgnored)
{
    LogCapture logs;
    Widget* root = load("menu/menu.ExportJson", R"({
      "root": {"type": "Layout", "tag": 1, "size": [480, 800], "shadow": 3, "children": [
        {"type": "Button", "tag": 59, "name": "rank", "normal": {"frame": "btn.png"}, "glow": true,
         "position": [100, 35]}]},
      "author": "someone"
    })");
    ASSERT_NE(root, nullptr);
    // A widget is located by its path from the root, then by type and tag, with the name added if
    // it has one: the unnamed root shows none, the button shows "rank".
    const char* expected[] = {
        R"(layout "menu/menu.ExportJson": unknown key "author" ignored)",
        R"(layout "menu/menu.ExportJson": widget root (Layout, tag 1): unknown key "shadow" ignored)",
        R"(layout "menu/menu.ExportJson": widget root.children[0] (Button, tag 59, "rank"): unknown key "glow" ignored)",
    };
    for (const char* line : expected) EXPECT_TRUE(logs.contains(line)) << line << "\n" << logs.text();
    // Exactly three messages, so keys the reader knows, such as "name" or "size", are not reported
    // by mistake.
    EXPECT_EQ(logs.count("layout"), 3);
    Widget* rank = helper::seekWidgetByTag(root, 59);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->getPosition(), Vec2(100, 35)) << "keys after the unknown one still load";
}

// A fault should cost the smallest piece that contains it: a bad property is dropped from its
// widget, an unknown or absent type becomes a plain Widget, a child that is no object is skipped,
// and a bad key frame, timeline or animation is left out of its list.
TEST_F(LayoutReaderTest, ABrokenFileLoadsWhatItCan)
{
    LogCapture logs;
    Widget* root = load("broken.ExportJson", R"({
      "root": {"type": "Layout", "tag": 1, "children": [
        {"type": "Button", "tag": 10, "position": "middle", "normal": {"frame": "nowhere.png"}, "visible": false},
        {"type": "Sparkle", "tag": 11, "children": [{"type": "ImageView", "tag": 12, "image": {"file": "none.png"}}]},
        "not a widget",
        {"tag": 13},
        {"type": "LoadingBar", "tag": 14, "percent": 140, "image": "bar.png"},
        {"type": "PageView", "tag": 15, "children": {"type": "Layout"}}
      ]},
      "animations": [
        {"name": "Animation0", "timelines": [
          {"tag": 10, "position": [{"time": 0, "value": [1, 2]}, {"value": [3, 4]}, {"time": 1, "value": "x"}],
           "opacity": [{"time": 0, "value": 100, "easing": "wobbly"}]},
          {"position": [{"time": 0, "value": [0, 0]}]}
        ]},
        {"loop": true}
      ]
    })");
    ASSERT_NE(root, nullptr);
    // Indices count positions in the JSON list, skipped entries included: the string at index 2
    // builds nothing, yet the widget after it is still children[3]. One widget can raise several
    // messages, as the button and the loading bar do.
    const char* fragments[] = {
        R"(widget root.children[0] (Button, tag 10): "position" must be [x, y]; ignored)",
        R"(widget root.children[0] (Button, tag 10): image "nowhere.png" of "normal" is missing)",
        R"(widget root.children[1] (Sparkle, tag 11): unknown type "Sparkle"; loaded as a plain Widget)",
        R"(widget root.children[1].children[0] (ImageView, tag 12): image "none.png" of "image" is missing)",
        R"(widget root.children[2]: is not an object; skipped)",
        R"(widget root.children[3] (no type, tag 13): "type" missing; loaded as a plain Widget)",
        R"(widget root.children[4] (LoadingBar, tag 14): "percent" must be an integer 0..100; ignored)",
        R"(widget root.children[4] (LoadingBar, tag 14): "image" must be {"frame": name} or {"file": path})",
        R"(widget root.children[5] (PageView, tag 15): "children" must be a list; ignored)",
        R"(animation "Animation0", timeline 0: "position" key frame 1 needs a "time")",
        R"(animation "Animation0", timeline 0: "position" key frame 2 has a missing or bad "value")",
        R"(animation "Animation0", timeline 0: "opacity" key frame 0: unknown easing; linear used)",
        R"(animation "Animation0", timeline 1: names no widget ("tag" or "name"); skipped)",
        R"(animation 1: needs a "name"; skipped)",
    };
    for (const char* f : fragments) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(logs.contains(std::string("layout \"broken.ExportJson\": ") + f)) << logs.text();
    }
    // What could be read is there.
    for (int tag : {10, 11, 12, 13, 14, 15}) EXPECT_NE(helper::seekWidgetByTag(root, tag), nullptr) << tag;
    // This key stands after the bad position and the missing image, and must still apply.
    EXPECT_FALSE(helper::seekWidgetByTag(root, 10)->isVisible());
    // Loading the layout also registers its animations with the manager, found again by file name
    // and animation name.
    const LayoutAnimation* a = LayoutAnimationManager::getInstance().findAnimation("broken.ExportJson", "Animation0");
    ASSERT_NE(a, nullptr);
    // The second timeline names no widget and is dropped, leaving one of two.
    ASSERT_EQ(a->timelines.size(), 1u);
    // Position and opacity both survive: an unknown easing costs only the curve, not the key
    // frame.
    ASSERT_EQ(a->timelines[0].tracks.size(), 2u);
    // Of the three position key frames, number 1 has no time and number 2 has a string as value,
    // so the one at time 0 is left.
    EXPECT_EQ(a->timelines[0].tracks[0].keys.size(), 1u) << "only the good key frame";
}

// Here the fault leaves no root to build, so the result is null rather than a partial tree.
TEST_F(LayoutReaderTest, FilesThatCannotBeUsedGiveNullAndSayWhy)
{
    struct Case {
        const char* name;
        const char* text; // null: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing.ExportJson", nullptr, R"(layout "missing.ExportJson": file not found)"},
        {"syntax.ExportJson", "{\n  \"root\": {\n    \"type\": \"Layout\",,\n  }\n}",
         R"(layout "syntax.ExportJson": not valid JSON near line 3)"},
        {"rootless.ExportJson", R"({"animations": []})", R"(layout "rootless.ExportJson": no "root" widget)"},
        {"list.ExportJson", R"([1, 2])", R"(layout "list.ExportJson": no "root" widget)"},
        {"badroot.ExportJson", R"({"root": 5})", R"(layout "badroot.ExportJson": widget root: is not an object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case keeps one case's messages from satisfying the next.
        LogCapture logs;
        if (c.text) dir.write(c.name, c.text);
        EXPECT_EQ(LayoutReader::getInstance().widgetFromJsonFile(c.name), nullptr);
        EXPECT_TRUE(logs.contains(c.logged)) << logs.text();
    }
}

// Standard JSON has no comments; the reader accepts both the line and the block form.
TEST_F(LayoutReaderTest, HandWrittenLayoutsMayCarryComments)
{
    Widget* root = load("commented.ExportJson", R"({
      // the pause panel
      "root": {"type": "Widget", "tag": 3 /* resume */}
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 3);
}

TEST_F(LayoutReaderTest, ParsedFilesAreCachedUntilPurged)
{
    const std::string name = "gameIng/gameIng_7.ExportJson";
    Widget* first = load(name, R"({"root": {"type": "Widget", "tag": 107}})");
    ASSERT_NE(first, nullptr);
    // Counts the whole cache, so it must be empty when this test starts.
    EXPECT_EQ(LayoutReader::getInstance().cachedFileCount(), 1u);
    // With 108 on disk and 107 in the cache, the tag tells which source a load used.
    dir.write(name, R"({"root": {"type": "Widget", "tag": 108}})");
    Widget* second = LayoutReader::getInstance().widgetFromJsonFile(name);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "every load builds a new tree";
    EXPECT_EQ(second->getTag(), 107) << "from the cached file";
    purgeWidgetReader();
    EXPECT_EQ(LayoutReader::getInstance().cachedFileCount(), 0u);
    EXPECT_EQ(LayoutReader::getInstance().widgetFromJsonFile(name)->getTag(), 108);
}

// Real pixels: a hand-written layout of image files draws every widget where it says.
class LayoutPixelsTest : public testing_support::OffscreenEngineTest {
protected:
    TempDir dir;
};

TEST_F(LayoutPixelsTest, ALoadedLayoutDrawsEveryWidget)
{
    ScopedResourceRoot root(dir.path());
    using testing_support::writeSolidPng;
    // The five images have different solid colours, so the colour at a probe tells which widget
    // drew there.
    ASSERT_TRUE(writeSolidPng(dir.file("img/red.png"), 80, 40, Color4B(255, 0, 0, 255)));
    ASSERT_TRUE(writeSolidPng(dir.file("img/green.png"), 40, 40, Color4B(0, 255, 0, 255)));
    ASSERT_TRUE(writeSolidPng(dir.file("img/white.png"), 20, 20, Color4B(255, 255, 255, 255)));
    ASSERT_TRUE(writeSolidPng(dir.file("img/yellow.png"), 200, 20, Color4B(255, 255, 0, 255)));
    ASSERT_TRUE(writeSolidPng(dir.file("img/digits.png"), 270, 24, Color4B(255, 0, 255, 255)));
    dir.write("show.ExportJson", R"({
      "root": {"type": "Layout", "size": [480, 800], "backgroundColor": [0, 0, 80], "children": [
        {"type": "Button", "position": [100, 700], "normal": {"file": "img/red.png"}},
        {"type": "CheckBox", "position": [240, 700], "box": {"file": "img/green.png"},
         "cross": {"file": "img/white.png"}, "selected": true},
        {"type": "LoadingBar", "position": [240, 500], "image": {"file": "img/yellow.png"}, "percent": 50},
        {"type": "DigitLabel", "position": [240, 300], "text": "12", "charMapFile": "img/digits.png",
         "cellSize": [27, 24], "startChar": "0"},
        {"type": "TextLabel", "position": [240, 150], "text": "WWWW", "fontSize": 40, "color": [255, 255, 255]}
      ]}
    })");
    Scene* scene = startScene();
    auto* gui = TouchGroup::create();
    scene->addChild(gui);
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile("show.ExportJson");
    ASSERT_NE(tree, nullptr);
    gui->addWidget(tree);
    Frame f;
    // This only requests the capture; f is filled when the next frame runs, so the call must
    // precede runFrames() and f must stay alive until then.
    Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
    runFrames(1);
    ASSERT_EQ(f.width, 480);

    struct Probe {
        const char* what;
        int x, y; // design points, y up
        Color4B colour;
    };
    // Widgets are centred on their positions. The box spans 220..260 by 680..720 and the cross
    // 230..250 by 690..710, so (255, 715) sees the box alone. The bar spans 140..340 and at 50
    // percent is filled up to 240: x = 190 is yellow, x = 300 shows the panel behind.
    const Probe probes[] = {
        {"button", 100, 700, {255, 0, 0, 255}},
        {"check box cross", 240, 700, {255, 255, 255, 255}},
        {"check box box", 255, 715, {0, 255, 0, 255}},
        {"progress bar, filled half", 190, 500, {255, 255, 0, 255}},
        {"progress bar, empty half", 300, 500, {0, 0, 80, 255}},
        {"digit label", 240, 300, {255, 0, 255, 255}},
        {"panel background", 20, 20, {0, 0, 80, 255}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // Probes count y upwards while captured rows count downwards: y = 700 becomes row 100.
        Color4B got = f.at(p.x, 800 - p.y);
        EXPECT_TRUE(testing_support::near(got, p.colour, 4)) << testing_support::describe(got);
    }
    int whiteInText = 0;
    // Exact glyph shapes depend on the font, so white pixels are counted in a 200 x 50 window
    // around the label's position, rows 625 to 674. The white check box cross lies near row 100,
    // well outside it.
    for (int y = 800 - 175; y < 800 - 125; ++y)
        for (int x = 140; x < 340; ++x)
            if (testing_support::near(f.at(x, y), Color4B(255, 255, 255, 255), 40)) ++whiteInText;
    EXPECT_GT(whiteInText, 100) << "the text label";
    // The parse cache outlives this test and its temporary directory, so it is emptied here.
    purgeWidgetReader();
    purgeActionManager();
}

} // namespace
