/*
 * Turns number ranges into frame animations: countUp and countDown list the frame numbers, and the
 * two builders format each number into a name, look it up in the shared sprite frame cache and
 * pass the frames on in list order.
 */
#include "battle/FrameAnimations.h"

#include <cstdio>
#include <string>

#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

std::string frameName(const char* pattern, int a, int b)
{
    // Room for 47 characters and the terminator; snprintf cuts a longer name short instead of
    // overrunning.
    char name[48];
    // A pattern with a single %d uses only a; the surplus b is ignored.
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

Animation* framesAnimation(const char* pattern, int plane, const std::vector<int>& numbers, float delay)
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    frames.reserve(numbers.size());
    for (int n : numbers) frames.push_back(cache.getSpriteFrameByName(frameName(pattern, plane, n)));
    return Animation::createWithSpriteFrames(frames, delay);
}

Animation* numberedAnimation(const char* pattern, const std::vector<int>& numbers, float delay)
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    frames.reserve(numbers.size());
    for (int n : numbers) frames.push_back(cache.getSpriteFrameByName(frameName(pattern, n)));
    return Animation::createWithSpriteFrames(frames, delay);
}

std::vector<int> countUp(int from, int to)
{
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

std::vector<int> countDown(int from, int to)
{
    std::vector<int> v;
    for (int n = from; n >= to; --n) v.push_back(n);
    return v;
}
