#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/BattleCodes.h"
#include "enemies/BossRobot.h"
#include "engine/base/Random.h"
#include "game/battle/BattleFixture.h"
#include "hud/MapLayer.h"
#include "player/Hero.h"
#include "support/FrameAllocations.h"

namespace {

// A battle that has run a while makes and drops bullets, explosions, drops
// and their actions every frame, and asks the heap for nothing: everything
// comes from the engine's pools. The level script runs as in play; the
// frames draw into the null backend, so only the game and the engine count.
class SteadyFrameAllocationsTest : public BattleTest {
protected:
    SteadyFrameAllocationsTest() : BattleTest(Backend::Null) {}
    void SetUp() override
    {
        BattleTest::SetUp();
        undying_ = Hero::undying;
        Hero::undying = true; // the hero stays in the fight, hits and all
    }
    void TearDown() override
    {
        Hero::undying = undying_;
        BattleTest::TearDown();
    }

    int hitEffectsShown() const
    {
        int total = 0;
        for (int kind = 0; kind <= hit::kLast; ++kind) total += layer->getHitEffectsShown(kind);
        return total;
    }

    /// A battle with `plane` from a fixed seed, the level script running and the hero at full power.
    void begin(int plane)
    {
        engine::seedRandom(kSeed);
        startBattle(plane);
        layer->holdLevelScript(false);
        layer->raisePowerTo(kFullPower);
    }

    bool patternedBossOnStage() const
    {
        for (engine::Node* n : layer->getBosses())
            if (auto* boss = dynamic_cast<BossRobot*>(n); boss && !boss->getBulletList().empty()) return true;
        return false;
    }

private:
    static constexpr int kFullPower = 7;
    static constexpr long kSeed = 1;
    bool undying_ = false;
};

// Long enough for the first ships to be met and every effect of the opening
// shown once; then half a minute of play is counted.
constexpr int kWarmUpFrames = 2400;
constexpr int kCountedFrames = 1800;

// What the counted frames held, so a pass means a busy battle allocated nothing.
struct Seen {
    int tickFrames = 0, bossFrames = 0, comboFrames = 0, enemyFireFrames = 0;
    std::size_t mostShots = 0;
};

TEST_F(SteadyFrameAllocationsTest, ARunningBattleAllocatesNothingOutsideLoadingFrames)
{
    if (!testing_support::allocationsCounted())
        GTEST_SKIP() << "under the sanitizer its allocator counts, and engine objects bypass the pool";
    // The block pool keeps what a battle's busiest moment needed. A first
    // run of every battle teaches it that peak, as a long session would; the
    // same battles replayed from the same seed then need no chunk of memory
    // that is not already there.
    for (int plane : {0, 1, 2}) {
        begin(plane);
        runFrames(kWarmUpFrames + kCountedFrames);
        endBattle();
    }
    for (int plane : {0, 1, 2}) {
        SCOPED_TRACE("plane " + std::to_string(plane));
        begin(plane);
        runFrames(kWarmUpFrames);
        const int kills = layer->getKills(), effects = hitEffectsShown(), formation = layer->getFormationIndex();
        testing_support::FrameAllocations tally;
        Seen seen;
        for (int i = 0; i < kCountedFrames; ++i) {
            const long steadyBefore = tally.steadyFrames();
            tally.count([&] { runFrames(1); },
                        [&] { return layer->getTileMap() && layer->getTileMap()->isChangeSceneIng(); });
            if (tally.steadyFrames() == steadyBefore) continue; // a loading frame
            seen.tickFrames += layer->getTickFlag() != 0;
            seen.bossFrames += patternedBossOnStage();
            seen.comboFrames += hud->getComboLayer()->getChildrenCount() > 0;
            seen.enemyFireFrames += !layer->getEnemyBullets().empty();
            seen.mostShots = std::max(seen.mostShots, layer->getHeroBullets().size() + layer->getEnemyBullets().size());
        }
        // Every allocator call counts, the block pool taking a new chunk included.
        EXPECT_EQ(tally.steadyAllocations(), 0u)
            << "first at counted frame " << tally.firstAllocatingFrame() << "; " << tally.poolChunks()
            << " new pool chunks, " << tally.loadingFrames() << " loading frames";
        EXPECT_GT(tally.steadyFrames(), kCountedFrames / 2) << "most frames are steady ones";
        // The steady frames are a real battle: collision ticks, a boss firing its
        // patterns, combos counted, ships destroyed, shots both ways, waves flown.
        EXPECT_GT(seen.tickFrames, 0);
        EXPECT_GT(seen.bossFrames, 0);
        EXPECT_GT(seen.comboFrames, 0);
        EXPECT_GT(seen.enemyFireFrames, 0);
        EXPECT_GT(seen.mostShots, 0u);
        EXPECT_GT(layer->getKills(), kills);
        EXPECT_GT(hitEffectsShown(), effects);
        EXPECT_NE(layer->getFormationIndex(), formation) << "a formation wave was released";
        endBattle();
    }
}

} // namespace
