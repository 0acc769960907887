#include <gtest/gtest.h>

#include <cstdint>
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

// The browser build's C library (musl) must draw what glibc draws: both follow
// the 48-bit generator lrand48 is defined by. Known outputs, and the formula.
TEST(Random, Lrand48DrawsTheDefinedSequence)
{
    struct Case {
        long seed;
        long first[4];
    };
    const Case cases[] = {
        {0, {366850414, 1610402240, 206956554, 1869309841}},
        {1, {89400484, 976015093, 1792756325, 721524505}},
        {12345, {483889296, 1973930609, 444188209, 1556452597}},
        {-7, {161516272, 1756144977, 1991260049, 1313872597}},
        {2147483647, {1718042167, 1171047564, 1842382256, 1943353352}},
    };
    for (const Case& c : cases) {
        srand48(c.seed);
        for (long want : c.first) EXPECT_EQ(lrand48(), want) << "seed " << c.seed;
        // X' = (0x5DEECE66D X + 0xB) mod 2^48 from X = seed's low 32 bits, then 0x330E.
        std::uint64_t x = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.seed)) << 16) | 0x330e;
        srand48(c.seed);
        for (int i = 0; i < 1000; ++i) {
            x = (0x5deece66du * x + 0xb) & ((std::uint64_t{1} << 48) - 1);
            ASSERT_EQ(lrand48(), static_cast<long>(x >> 17)) << "seed " << c.seed << " draw " << i;
        }
    }
}
