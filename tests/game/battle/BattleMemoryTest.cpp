#include "battle/BattleMemory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/base/BlockPool.h"
#include "engine/base/Random.h"
#include "game/battle/BattleFixture.h"
#include "player/Hero.h"

namespace {

// Each plane in a process of its own (ctest runs every case apart), so the
// pool holds only what the start and the battle's reserve made: the reserve
// alone must carry a busy battle at full power, minutes of it.
class BattleMemoryTest : public BattleTest, public testing::WithParamInterface<int> {
protected:
    BattleMemoryTest() : BattleTest(Backend::Null) {}
    void SetUp() override
    {
        BattleTest::SetUp();
        undying_ = Hero::undying;
        Hero::undying = true;
    }
    void TearDown() override
    {
        Hero::undying = undying_;
        BattleTest::TearDown();
    }

private:
    bool undying_ = false;
};

constexpr int kFullPower = 7;
constexpr int kFiveMinutes = 5 * 60 * 60;

// The sizes the battle held more of than it reserved, for mending the table.
std::string outgrown()
{
    std::ostringstream out;
    engine::BlockPool& pool = engine::BlockPool::shared();
    for (std::size_t i = 0; i < kBattleBlockSizes; ++i) {
        const BattleBlocks& b = kBattleBlocks[i];
        if (pool.peakBlocks(b.bytes) > b.blocks) out << " " << b.bytes << " bytes: " << pool.peakBlocks(b.bytes) << ";";
    }
    return out.str();
}

TEST_P(BattleMemoryTest, TheReserveCarriesABusyBattleWithoutGrowingThePool)
{
    engine::BlockPool& pool = engine::BlockPool::shared();
    if (pool.passesThrough()) GTEST_SKIP() << "under the sanitizer engine objects bypass the pool";
    engine::seedRandom(GetParam() + 1);
    startBattle(GetParam());
    layer->holdLevelScript(false);
    layer->raisePowerTo(kFullPower);
    runFrames(1); // the battle is built as it enters the stage
    const std::size_t chunks = pool.chunksAllocated();
    runFrames(kFiveMinutes);
    EXPECT_EQ(pool.chunksAllocated(), chunks) << "held more than reserved of:" << outgrown();
    EXPECT_GT(layer->getKills(), 0) << "the battle was a real one";
    endBattle();
}

INSTANTIATE_TEST_SUITE_P(EachPlane, BattleMemoryTest, testing::Values(0, 1, 2));

} // namespace
