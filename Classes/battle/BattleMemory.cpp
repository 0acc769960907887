#include "battle/BattleMemory.h"

#include <iterator>

#include "engine/base/BlockPool.h"

const BattleBlocks kBattleBlocks[] = {
    {16, 2467}, {32, 384}, {48, 1443}, {64, 783}, {80, 1734}, {96, 60}, {112, 13}, {128, 29}, {144, 2},
    {160, 14}, {176, 2}, {192, 3}, {208, 2}, {224, 2}, {240, 24}, {256, 7}, {320, 28}, {384, 764},
    {448, 2323}, {512, 154}, {640, 68}, {768, 19}, {896, 2}, {1024, 4}, {1280, 5}, {1536, 13},
    {1792, 3}, {2048, 4}, {2560, 7}, {3072, 29}, {3584, 3}, {4096, 7}, {5120, 28}, {7168, 27},
    {8192, 9}, {10240, 2}, {16384, 4}, {20480, 2}, {32768, 4}
};
const std::size_t kBattleBlockSizes = std::size(kBattleBlocks);

void reserveBattleMemory()
{
    engine::BlockPool& pool = engine::BlockPool::shared();
    pool.startPeaks();
    // Once is enough: the pool keeps every block, so the first battle's
    // reserve is there for every battle after it. A second reserve would be
    // counted while the last battle's objects are still being let go, and
    // would add to the pool at every new battle.
    static bool reserved = false;
    if (reserved) return;
    reserved = true;
    for (const BattleBlocks& b : kBattleBlocks) pool.reserve(b.bytes, b.blocks);
}
