#pragma once
#include <cstddef>

// The memory a battle's objects come from, made before its first frame.
//
// A battle makes and drops bullets, ships, effects and their actions every
// frame, all from the engine's block pool, which keeps every block it was
// given back. Left to itself the pool grows whenever the battle holds more
// of one size than ever before, so a busy moment minutes in would ask the
// system for memory in the middle of play. The battle reserves, as it is
// built, free blocks of each size for the most it has been seen to hold at
// once beyond what was held when it began, with a quarter more; then no frame
// of play grows the pool.

/// Block sizes and how many of each a battle keeps free as it begins.
struct BattleBlocks {
    std::size_t bytes;
    std::size_t blocks;
};
/// The reserve: the peaks of ten-minute battles of each plane (the pilot
/// flying them, and the mouse dragging plane 0 in a window), a quarter added.
/// A battle that outgrows it fails BattleMemoryTest, which prints the peaks.
extern const BattleBlocks kBattleBlocks[];
extern const std::size_t kBattleBlockSizes;

/// At the first battle, makes free the blocks of kBattleBlocks that the pool
/// does not have free; at every battle, starts the pool's peaks afresh (what
/// BattleMemoryTest reads).
void reserveBattleMemory();
