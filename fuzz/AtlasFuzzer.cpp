// Atlas loading: a frame description and its texture, as the game loads
// them, then a sprite of every frame drawn once. The input is the plist
// text, a NUL byte, and the texture file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/Director.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
// Enough sprites to draw overlapping frames; more only slows each input.
constexpr std::size_t kMaxSprites = 16;
constexpr float kFrame = 1.0f / 60;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    const uint8_t* end = data + size;
    const uint8_t* split = std::find(data, end, uint8_t{0});
    std::string plist = fuzz_support::writeScratch("atlas.plist", data, static_cast<std::size_t>(split - data));
    const uint8_t* image = split == end ? end : split + 1;
    std::string texture = fuzz_support::writeScratch("atlas.png", image, static_cast<std::size_t>(end - image));

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(plist, texture);
    engine::Scene* scene = engine::Scene::create();
    std::size_t made = 0;
    engine::PlistValue root = engine::readPlistFile(plist);
    for (const auto& entry : root["frames"].dict()) {
        if (made == kMaxSprites) break;
        if (!frames.hasSpriteFrame(entry.first)) continue;
        if (engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(entry.first)) {
            s->setPosition(engine::Vec2(240, 400));
            scene->addChild(s);
            ++made;
        }
    }
    engine::Director::getInstance().runWithScene(scene);
    engine::Director::getInstance().mainLoop(kFrame);
    fuzz_support::endInput();
    return 0;
}
