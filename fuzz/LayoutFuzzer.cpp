// Layout files: read into a widget tree over the game's own atlases, put on
// stage and drawn. The atlases are loaded once and kept, so each input costs
// only its own reading and drawing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kFrame = 1.0f / 60;
// The atlases the menu and battle layouts take their frames from.
const char* const kAtlases[] = {"menu/menu0.plist", "menu/menu1.plist", "menu/menu2.plist",
                                "gameIng/gameIng0.plist", "rateLayer/rateLayer0.plist",
                                "rateLayer/rateLayer1.plist", "rateLayer/rateLayer2.plist"};

void loadAtlasesOnce()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char* atlas : kAtlases) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    loadAtlasesOnce();
    std::string path = fuzz_support::writeScratch("layout.ExportJson", data, size);
    engine::ui::LayoutReader::getInstance().purge();
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    if (engine::ui::Widget* root = engine::ui::LayoutReader::getInstance().widgetFromJsonFile(path))
        scene->addChild(root);
    if (director.getRunningScene()) director.replaceScene(scene);
    else director.runWithScene(scene);
    // The first frame swaps the scenes, the second draws the new one alone.
    director.mainLoop(kFrame);
    director.mainLoop(kFrame);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
