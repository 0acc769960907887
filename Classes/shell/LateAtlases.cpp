/*
 * Names the atlases a battle can do without at its start, decides which preload entries to pass
 * over, and loads or drops such an atlas on demand. Each atlas pairs an image with its
 * description, and both are matched, loaded and forgotten together.
 */
#include "shell/LateAtlases.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace late_atlases {

const Atlas kOutcomes{"rateLayer/rateLayer0.png", "rateLayer/rateLayer0.plist"};
const Atlas kHelp[2] = {{"rateLayer/rateLayer1.png", "rateLayer/rateLayer1.plist"},
                        {"rateLayer/rateLayer2.jpg", "rateLayer/rateLayer2.plist"}};

const Atlas kPlanes[3] = {{"game/play0.png", "game/play0.plist"},
                          {"game/play1.png", "game/play1.plist"},
                          {"game/play2.png", "game/play2.plist"}};

namespace {

// Compares the text, so these names must match the preload list exactly; an entry that differs
// would be preloaded after all.
bool isPartOf(const std::string& entry, const Atlas& atlas) { return entry == atlas.image || entry == atlas.plist; }

bool isOtherPlane(const std::string& entry, int plane)
{
    for (int i = 1; i < 3; ++i) // plane 0's atlas also holds the frames all planes share
        if (i != plane && isPartOf(entry, kPlanes[i])) return true;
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
    // The callback can run after the caller's Atlas is gone, so it holds its own copy.
    const Atlas kept = atlas; // names with static storage
    TextureCache::getInstance().addImageAsync(atlas.image, [kept](Texture2D* texture) {
        // A null texture means the image did not load, and no frames are added.
        if (texture) SpriteFrameCache::getInstance().addSpriteFramesWithFile(kept.plist, texture);
    });
}

void drop(const Atlas& atlas)
{
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(atlas.plist);
    TextureCache::getInstance().removeTextureForKey(atlas.image);
}

} // namespace late_atlases
