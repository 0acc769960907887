#include "shell/LateAtlases.h"

#include <cstdio>

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace late_atlases {

const Atlas kOutcomes{"rateLayer/rateLayer0.png", "rateLayer/rateLayer0.plist"};
const Atlas kHelp[2] = {{"rateLayer/rateLayer1.png", "rateLayer/rateLayer1.plist"},
                        {"rateLayer/rateLayer2.jpg", "rateLayer/rateLayer2.plist"}};

namespace {

bool isPartOf(const std::string& entry, const Atlas& atlas) { return entry == atlas.image || entry == atlas.plist; }

bool isOtherPlane(const std::string& entry, int plane)
{
    constexpr int kPlanes = 3;
    for (int i = 1; i < kPlanes; ++i) { // plane 0's atlas also holds the frames all planes share
        if (i == plane) continue;
        char image[32], plist[32];
        std::snprintf(image, sizeof image, "game/play%d.png", i);
        std::snprintf(plist, sizeof plist, "game/play%d.plist", i);
        if (isPartOf(entry, Atlas{image, plist})) return true;
    }
    return false;
}

} // namespace

bool battleLeavesOut(const std::string& entry, int plane, bool helpOpensAtStart)
{
    if (isOtherPlane(entry, plane) || isPartOf(entry, kOutcomes)) return true;
    return !helpOpensAtStart && (isPartOf(entry, kHelp[0]) || isPartOf(entry, kHelp[1]));
}

void loadNow(const Atlas& atlas)
{
    // The frames name their picture, which is loaded with them if it is not in yet.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas.plist, atlas.image);
}

void loadSoon(const Atlas& atlas)
{
    const Atlas kept = atlas; // names with static storage
    TextureCache::getInstance().addImageAsync(atlas.image, [kept](Texture2D* texture) {
        if (texture) SpriteFrameCache::getInstance().addSpriteFramesWithFile(kept.plist, texture);
    });
}

void drop(const Atlas& atlas)
{
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(atlas.plist);
    TextureCache::getInstance().removeTextureForKey(atlas.image);
}

} // namespace late_atlases
