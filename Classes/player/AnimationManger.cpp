/*
 * Turns a table of frame-name patterns into shared animations on first use and hands them out by
 * index. initAnimation appends one animation per row, so a row's place in the table is its id, and
 * inserting or reordering rows would change what existing callers get.
 */
#include "player/AnimationManger.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

AnimationManger* instance = nullptr;

// One registry row: a frame-name pattern, the frame numbers in playing
// order, and the time each frame shows.
struct Row {
    const char* pattern;
    std::vector<int> numbers;
    float delay;
};

// Both ends are included: range(30, 35) gives six numbers, and a start above the end gives an
// empty list.
std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

std::vector<Row> registryRows()
{
    // Row 0 names e30.png to e35.png, six frames of 0.05 s, so it lasts 0.3 s.
    return {
        {"e%d.png", range(30, 35), 0.05f},                 // 0 hit sparks
        {"b1e%d.png", range(0, 4), 0.05f},                 // 1 enemy muzzle flash
        {"b2e%d.png", range(0, 14), 0.05f},                // 2 bomb burst
        {"b%d.png", {27, 28}, 0.02f},                      // 3 spinning sparks
        {"e%d.png", range(0, 5), 0.04f},                   // 4 hit sparks
        {"bao%d.png", range(1, 28), 0.05f},                // 5 explosions
        {"e%d.png", range(16, 20), 0.04f},                 // 6 turret lost
        {"e%d.png", range(21, 24), 0.04f},                 // 7 small blasts
        {"b1e%d.png", {0, 1, 2, 1, 2, 1, 2, 3, 4}, 0.05f}, // 8 stuttering muzzle flash
    };
}

} // namespace

AnimationManger* AnimationManger::sharedAnimationManger()
{
    if (!instance) {
        // The pointer owns the reference that new creates; nothing autoreleases it, so the
        // registry lives until the purge.
        instance = new AnimationManger();
        instance->initAnimation();
    }
    return instance;
}

void AnimationManger::purgeSharedAnimationManger()
{
    safeRelease(instance);
    // Without this reset the next shared call would return the released registry instead of
    // building a new one.
    instance = nullptr;
}

void AnimationManger::initAnimation()
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const Row& row : registryRows()) {
        std::vector<SpriteFrame*> frames;
        frames.reserve(row.numbers.size());
        for (int n : row.numbers) {
            char name[32];
            std::snprintf(name, sizeof name, row.pattern, n);
            frames.push_back(cache.getSpriteFrameByName(name));
        }
        animations.pushBack(Animation::createWithSpriteFrames(frames, row.delay));
    }
}

Animation* AnimationManger::getAnimaion(int id) const
{
    // The bound is the number of animations built, not the 10 slots reserved in the constructor.
    if (id < 0 || static_cast<std::size_t>(id) >= animations.size()) {
        log("AnimationManger: no animation %d", id);
        return nullptr;
    }
    return animations[static_cast<std::size_t>(id)];
}
