// The sea copy's forms against the texels they widen: the byte shuffle a
// desktop processor runs and the SSE2 form the browser's build runs must
// give the same pixels, for every row length and wherever the row starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/RasterSpans.h"

using namespace engine::raster;

namespace {

// What a pixel past the row holds before the copy, and must hold after it.
constexpr uint32_t kUntouched = 0x12345678u;
// Pixels checked past the row's end.
constexpr int kGuard = 8;

struct Row {
    int texels;
    int firstTexel; // where in its store the row starts (rows of a picture start anywhere)
};

// Rounds of sixteen, their edges, a screen row, and rows starting off the store's first byte.
const Row kRows[] = {{0, 0},  {1, 0},  {3, 0},  {15, 0}, {16, 0}, {17, 0},  {31, 1},
                     {32, 2}, {33, 5}, {47, 7}, {48, 3}, {63, 9}, {480, 0}, {480, 11}};

/// The pixel a three-byte texel (blue, green, red) stands for.
uint32_t pixelOf(const uint8_t* t) { return 0xFF000000u | uint32_t{t[2]} << 16 | uint32_t{t[1]} << 8 | t[0]; }

std::vector<uint32_t> copied(void (*copy)(uint32_t*, const uint8_t*, int), const std::vector<uint8_t>& store,
                             const Row& row)
{
    std::vector<uint32_t> out(static_cast<std::size_t>(row.texels + kGuard), kUntouched);
    copy(out.data(), store.data() + row.firstTexel * Rgb24::kStep, row.texels);
    return out;
}

TEST(RasterSpans, EveryFormOfTheSeaCopyWidensEachTexelAndNothingPastTheRow)
{
    std::mt19937 random(21);
    for (const Row& row : kRows) {
        // As a picture's store keeps them: its texels, then the spare bytes that four-byte reads may touch.
        std::vector<uint8_t> store(static_cast<std::size_t>((row.firstTexel + row.texels) * Rgb24::kStep + Rgb24::kSpare));
        for (uint8_t& byte : store) byte = static_cast<uint8_t>(random());
        std::vector<uint32_t> expected(static_cast<std::size_t>(row.texels + kGuard), kUntouched);
        for (int i = 0; i < row.texels; ++i) expected[i] = pixelOf(store.data() + (row.firstTexel + i) * Rgb24::kStep);
        SCOPED_TRACE("row of " + std::to_string(row.texels) + " texels from texel " + std::to_string(row.firstTexel));
        EXPECT_EQ(copied(copyWidenedPortable, store, row), expected);
        EXPECT_EQ(copied(copyWidened, store, row), expected);
        if (canShuffleBytes()) {
            EXPECT_EQ(copied(copyWidenedShuffled, store, row), expected);
        }
    }
}

} // namespace
