#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/PointerTable.h"
#include "engine/base/Random.h"

using namespace engine;

namespace {

// Addresses as the engine's objects have them: aligned, close together.
const void* address(int i) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(0x10000 + 64 * i)); }

TEST(PointerTable, FindsWhatWasAddedAndForgetsWhatWasRemoved)
{
    PointerTable<int> t;
    EXPECT_EQ(t.find(address(1)), nullptr);
    EXPECT_FALSE(t.erase(address(1)));
    t[address(1)] = 10;
    t[address(2)] = 20;
    ASSERT_NE(t.find(address(1)), nullptr);
    EXPECT_EQ(*t.find(address(1)), 10);
    EXPECT_EQ(t[address(2)], 20) << "an existing key keeps its value";
    EXPECT_EQ(t[address(3)], 0) << "a new key starts value-initialised";
    EXPECT_EQ(t.size(), 3u);
    EXPECT_TRUE(t.erase(address(1)));
    EXPECT_FALSE(t.contains(address(1)));
    EXPECT_TRUE(t.contains(address(2)));
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_FALSE(t.contains(address(2)));
}

TEST(PointerTable, AgreesWithAMapThroughLongRunsOfAddsAndRemovals)
{
    // Removal pulls later entries of a run back into the hole, also across
    // the end of the array; a wrong pull loses an entry or finds a removed
    // one. A reference map checks every step, for a small table (runs wrap
    // often) and a large one.
    for (int keys : {12, 300}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        seedRandom(7);
        // Scattered addresses collide far more than a tidy row of them.
        std::vector<const void*> pool;
        for (int i = 0; i < keys; ++i) pool.push_back(address(static_cast<int>(randomFraction() * 1e6f)));
        PointerTable<int> t;
        std::map<const void*, int> reference;
        for (int step = 0; step < 20000; ++step) {
            const void* key = pool[static_cast<std::size_t>(randomFraction() * static_cast<float>(keys))];
            if (randomFraction() < 0.55f) {
                t[key] = step;
                reference[key] = step;
            } else {
                ASSERT_EQ(t.erase(key), reference.erase(key) == 1) << "step " << step;
            }
            for (int i = 0; i < keys; i += step % 50 == 0 ? 1 : keys) {
                auto it = reference.find(pool[static_cast<std::size_t>(i)]);
                const int* found = t.find(pool[static_cast<std::size_t>(i)]);
                ASSERT_EQ(found != nullptr, it != reference.end()) << "step " << step << " key " << i;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
        EXPECT_EQ(t.size(), reference.size());
    }
}

} // namespace
