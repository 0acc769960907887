/*
 * Pins the random helpers to the C library's lrand48 sequence, to repeatability for a given seed,
 * and to ranges whose upper end is included.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Random.h"

using namespace engine;

TEST(Random, FractionIsLrand48ScaledByTwoToTheMinus31InSinglePrecision)
{
    seedRandom(12345);
    std::vector<float> ours;
    for (int i = 0; i < 100; ++i) ours.push_back(randomFraction());
    // All engine draws are finished before this reseeding, so the comparison works even if both
    // sides share one generator state.
    srand48(12345);
    for (int i = 0; i < 100; ++i) {
        float expected = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
        ASSERT_EQ(ours[static_cast<std::size_t>(i)], expected) << "draw " << i;
    }
}

TEST(Random, SameSeedSameSequenceAndRangesHold)
{
    seedRandom(7);
    float a1 = randomFraction(), a2 = randomMinus1To1();
    // The second pass must draw in the same order, since each call advances the sequence.
    seedRandom(7);
    EXPECT_EQ(randomFraction(), a1);
    EXPECT_EQ(randomMinus1To1(), a2);
    for (int i = 0; i < 10000; ++i) {
        float r = randomFraction();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        float s = randomMinus1To1();
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST(Random, LargestResultsRoundToExactlyOne)
{
    // 2^31 - 1 has no exact single-precision form: it rounds up to 2^31.
    EXPECT_EQ(static_cast<float>(2147483647L) * (1.0f / 2147483648.0f), 1.0f);
}
