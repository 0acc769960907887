/*
 * Compares the shared animation registry with a table of expected frame names and delays, then
 * checks its answer to unknown ids and its rebuilding after a purge. Expected frames are looked up
 * by name in the sprite frame cache and compared by pointer, so the registry must use the cached
 * frames themselves and not equal copies. The fixture supplies the surroundings, but no battle is
 * started here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/AnimationManger.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Fills the pattern's single integer once per number, keeping order and repeats: "e%d.png" with 30
// and 31 gives e30.png and e31.png. A name longer than 31 characters would be cut to fit the
// buffer.
std::vector<std::string> names(const char* pattern, std::vector<int> numbers)
{
    std::vector<std::string> v;
    for (int n : numbers) {
        char buf[32];
        std::snprintf(buf, sizeof buf, pattern, n);
        v.push_back(buf);
    }
    return v;
}

class AnimationMangerTest : public BattleTest {};

TEST_F(AnimationMangerTest, TheRegistryHoldsItsNineAnimationsInIdOrder)
{
    struct Case {
        int id;
        std::vector<std::string> frames;
        float delay;
    } cases[] = {
        {0, names("e%d.png", {30, 31, 32, 33, 34, 35}), 0.05f},
        {1, names("b1e%d.png", {0, 1, 2, 3, 4}), 0.05f},
        {2, names("b2e%d.png", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), 0.05f},
        {3, {"b27.png", "b28.png"}, 0.02f},
        {4, names("e%d.png", {0, 1, 2, 3, 4, 5}), 0.04f},
        {5, names("bao%d.png", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}),
         0.05f},
        {6, names("e%d.png", {16, 17, 18, 19, 20}), 0.04f},
        {7, names("e%d.png", {21, 22, 23, 24}), 0.04f},
        {8, names("b1e%d.png", {0, 1, 2, 1, 2, 1, 2, 3, 4}), 0.05f},
    };
    AnimationManger* registry = AnimationManger::sharedAnimationManger();
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Animation* a = registry->getAnimaion(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), c.delay);
        // This has to stop the test on a mismatch, because the loop below indexes the animation by
        // the expected length.
        ASSERT_EQ(a->getFrames().size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(a->getFrames()[i], cache.getSpriteFrameByName(c.frames[i])) << "frame " << i << " " << c.frames[i];
    }
}

TEST_F(AnimationMangerTest, TheStutteringFlashEndsOnItsFourthFrame)
{
    Animation* a = AnimationManger::sharedAnimationManger()->getAnimaion(8);
    ASSERT_EQ(a->getFrames().size(), 9u);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The sequence runs 0, 1, 2, 1, 2, 1, 2, 3, 4, so index 4 is the second showing of b1e2.png
    // and index 8 is the closing b1e4.png.
    EXPECT_EQ(a->getFrames()[4], cache.getSpriteFrameByName("b1e2.png"));
    EXPECT_EQ(a->getFrames()[8], cache.getSpriteFrameByName("b1e4.png"));
}

TEST_F(AnimationMangerTest, AnUnknownIdYieldsNothing)
{
    testing_support::LogCapture log;
    AnimationManger* registry = AnimationManger::sharedAnimationManger();
    // Valid ids run from 0 to 8, so -1 and 9 lie just outside either end. Each lookup should log
    // one line, three together.
    for (int id : {-1, 9, 100}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(registry->getAnimaion(id), nullptr);
    }
    EXPECT_EQ(log.count("no animation"), 3) << log.text();
}

TEST_F(AnimationMangerTest, PurgingRebuildsFromTheLoadedFrames)
{
    AnimationManger* first = AnimationManger::sharedAnimationManger();
    EXPECT_EQ(AnimationManger::sharedAnimationManger(), first);
    Animation* before = first->getAnimaion(0);
    // Without this reference the purge could free the old animation and the new one might land at
    // the same address, which would make the pointer comparison below meaningless.
    before->retain();
    AnimationManger::purgeSharedAnimationManger();
    Animation* after = AnimationManger::sharedAnimationManger()->getAnimaion(0);
    EXPECT_NE(after, before);
    // The animation object is new, but its frames are the same cached objects as before.
    EXPECT_EQ(after->getFrames()[0], before->getFrames()[0]);
    before->release();
}

} // namespace
