// Every layout the game loads, checked against a manifest of the widget tags,
// widget types and named animations the game code relies on. Each layout is
// also drawn offscreen into build/layout-previews/ for review: once as loaded,
// and once with every widget shown.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/GuiCaches.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Built from a compile-time path, so the manifests are found whatever directory the tests are run
// from.
const std::string kManifestDir = std::string(WS_TEST_SOURCE_DIR) + "/tests/assets/layouts";

// One manifest file after parsing. It is the test parameter, so each manifest becomes a separately
// named test, and parsing errors travel with it until the test body can report them.
struct Manifest {
    std::string name; // the manifest file's own name, for the test's name
    std::string layout;
    std::vector<std::string> atlases;
    // The type is "*" when the manifest line gives only a tag.
    std::vector<std::pair<int, std::string>> widgets; // tag, type
    std::vector<std::string> animations;
    std::vector<std::string> errors; // lines the reader did not understand
};

// Splits each line into words and lets the first decide where the second goes: "widget 12 Button"
// becomes {12, "Button"}, and "widget 12" becomes {12, "*"}. A file that cannot be opened yields a
// manifest without a layout, which the test rejects. A repeated layout line replaces the earlier
// one; the other kinds add up.
Manifest readManifest(const std::string& path, const std::string& name)
{
    Manifest m;
    m.name = name;
    std::ifstream in(path);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string kind;
        // Extraction skips leading spaces, so a line of blanks counts as empty and an indented #
        // still starts a comment.
        if (!(words >> kind) || kind[0] == '#') continue;
        std::string a, b;
        // A word that is not there leaves its string empty, and the branches below test for that.
        words >> a >> b;
        if (kind == "layout" && !a.empty()) m.layout = a;
        else if (kind == "atlas" && !a.empty()) m.atlases.push_back(a);
        else if (kind == "widget" && !a.empty()) m.widgets.emplace_back(std::atoi(a.c_str()), b.empty() ? "*" : b);
        else if (kind == "animation" && !a.empty()) m.animations.push_back(a);
        else m.errors.push_back(name + ":" + std::to_string(lineNo) + ": " + line);
    }
    return m;
}

// Called while gtest registers the tests, before any fixture has run, so it uses plain file access
// and no engine code. A folder that cannot be opened gives an empty list.
std::vector<Manifest> allManifests()
{
    std::vector<Manifest> out;
    DIR* dir = opendir(kManifestDir.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string file = e->d_name;
        // The size test keeps the compare offset in range and rules out a file called just ".txt".
        // "menu.txt" gives the name "menu".
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") == 0)
            out.push_back(readManifest(kManifestDir + "/" + file, file.substr(0, file.size() - 4)));
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the test order the same on every machine.
    std::sort(out.begin(), out.end(), [](const Manifest& a, const Manifest& b) { return a.name < b.name; });
    return out;
}

// The casts accept subclasses as well as the exact type. A type name that is not in the table
// gives false, so a misspelt manifest entry fails instead of passing unnoticed.
bool hasType(Widget* w, const std::string& type)
{
    static const std::map<std::string, std::function<bool(Widget*)>> kinds = {
        {"*", [](Widget*) { return true; }},
        {"Widget", [](Widget*) { return true; }},
        {"Layout", [](Widget* x) { return dynamic_cast<Layout*>(x) != nullptr; }},
        {"Button", [](Widget* x) { return dynamic_cast<Button*>(x) != nullptr; }},
        {"CheckBox", [](Widget* x) { return dynamic_cast<CheckBox*>(x) != nullptr; }},
        {"ImageView", [](Widget* x) { return dynamic_cast<ImageView*>(x) != nullptr; }},
        {"TextLabel", [](Widget* x) { return dynamic_cast<TextLabel*>(x) != nullptr; }},
        {"DigitLabel", [](Widget* x) { return dynamic_cast<DigitLabel*>(x) != nullptr; }},
        {"LoadingBar", [](Widget* x) { return dynamic_cast<LoadingBar*>(x) != nullptr; }},
        {"Slider", [](Widget* x) { return dynamic_cast<Slider*>(x) != nullptr; }},
        {"PageView", [](Widget* x) { return dynamic_cast<PageView*>(x) != nullptr; }},
        {"ScrollView", [](Widget* x) { return dynamic_cast<ScrollView*>(x) != nullptr; }},
        {"ListView", [](Widget* x) { return dynamic_cast<ListView*>(x) != nullptr; }},
    };
    auto it = kinds.find(type);
    return it != kinds.end() && it->second(w);
}

// Nothing records the old visibility, so the as-loaded picture has to be taken before this runs.
void showAll(Node* n)
{
    n->setVisible(true);
    for (Node* c : n->getChildren()) showAll(c);
}

std::string fileKeyOf(const std::string& layout) { return fileNameOf(layout); }

class LayoutManifestTest : public testing_support::OffscreenEngineTest,
                           public ::testing::WithParamInterface<Manifest> {
protected:
    // gtest calls this even when an ASSERT has left the body early, so the purges happen for
    // failed layouts too. They come before the base class takes down its own setup.
    void TearDown() override
    {
        purgeWidgetReader();
        purgeActionManager();
        OffscreenEngineTest::TearDown();
    }

    void preview(Widget* tree, const std::string& name)
    {
        std::string dir = std::string(WS_TEST_ASSETS) + "/../layout-previews";
        ::mkdir(dir.c_str(), 0755);
        // The capture request keeps pointers into this local frame, so the frame must be run
        // before the function returns. If nothing is captured the width fails the check below and
        // no file is written.
        testing_support::Frame f;
        Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
        runFrames(1);
        (void)tree;
        if (f.width > 0) savePng(dir + "/" + name + ".png", f.rgba, f.width, f.height);
    }
};

TEST_P(LayoutManifestTest, EveryQuotedTagTypeAndAnimationIsThere)
{
    const Manifest& m = GetParam();
    // These failures are not fatal, so every bad line is reported, not just the first.
    for (const auto& e : m.errors) ADD_FAILURE() << "manifest line not understood: " << e;
    ASSERT_FALSE(m.layout.empty()) << m.name << " names no layout";
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);

    // Capturing starts ahead of the atlases, so a complaint from loading one also fails the
    // empty-log check below.
    testing_support::LogCapture log;
    // Frames have to be in the cache before the layout is read, since its widgets refer to them by
    // name.
    for (const auto& atlas : m.atlases) SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile(m.layout);
    ASSERT_NE(tree, nullptr) << log.text();
    EXPECT_TRUE(log.lines().empty()) << "reading " << m.layout << " reported:\n" << log.text();

    for (const auto& [tag, type] : m.widgets) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        Widget* w = helper::seekWidgetByTag(tree, tag);
        // A missing tag ends the test here, because the type check needs a widget; a wrong type
        // only records a failure and the loop goes on.
        ASSERT_NE(w, nullptr) << "no widget with tag " << tag << " in " << m.layout;
        EXPECT_TRUE(hasType(w, type)) << "tag " << tag << " is not a " << type;
    }
    for (const auto& name : m.animations)
        EXPECT_NE(LayoutAnimationManager::getInstance().findAnimation(fileKeyOf(m.layout), name), nullptr)
            << "no animation \"" << name << "\" in " << m.layout;

    Scene* scene = startScene();
    auto* gui = TouchGroup::create();
    scene->addChild(gui);
    gui->addWidget(tree);
    preview(tree, m.name);
    showAll(tree);
    preview(tree, m.name + "-all");
    // The frame cache is shared between tests. Emptying it keeps a layout whose manifest forgets
    // an atlas from passing on frames left behind by this one.
    gui->clearWidgets();
    SpriteFrameCache::getInstance().removeAll();
}

// gtest takes only letters, digits and underscores in these names, so "menu-main" becomes
// "menu_main". Names must also stay unique after the change.
std::string manifestName(const ::testing::TestParamInfo<Manifest>& info)
{
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutManifestTest, ::testing::ValuesIn(allManifests()), manifestName);
// gtest would otherwise report a failure when the manifest list is empty and no test is generated.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LayoutManifestTest);

} // namespace
