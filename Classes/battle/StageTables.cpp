/*
 * Holds the fixed numbers the level script plays through: ship releases, fire-pattern prices and
 * enemy strength by difficulty. The script walks the stage rows by index, asks groupKind how a row
 * joins its neighbours and filters the ports through portFits, while fillRobotData flattens one
 * tuning row into the caller's array.
 */
#include "battle/StageTables.h"

// Points are shared out by integer division: {1, 3, 1, 0, 5} gives each ship 5 / 3 = 1. A count of
// 0 would divide by zero.
const StageRow bossForamt[kStageRows] = {
    {1, 1, 1, 0, 1},  {1, 1, 1, 0, 2},  {2, 1, 1, 0, 3},  {2, 2, 1, 0, 3},  {3, 1, 1, 0, 4},  {1, 3, 1, 0, 5},
    {3, 1, 1, 1, 10}, {2, 2, 2, 0, 5},  {2, 2, 2, 0, 5},  {1, 3, 2, 0, 8},  {2, 2, 2, 0, 8},  {3, 1, 2, 0, 6},
    {3, 1, 2, 0, 6},  {2, 2, 2, 0, 8},  {3, 1, 1, 0, 8},  {3, 1, 2, 1, 15}, {1, 4, 3, 0, 8},  {1, 1, 3, 0, 5},
    {2, 2, 3, 2, 5},  {2, 3, 3, 0, 10}, {2, 3, 3, 0, 15}, {1, 1, 3, 2, 5},  {3, 1, 3, 0, 20}, {3, 1, 3, 0, 20},
    {1, 4, 3, 2, 10}, {2, 3, 3, 0, 8},  {1, 2, 3, 2, 8},  {2, 3, 3, 0, 10}, {3, 1, 3, 2, 10}, {3, 1, 3, 4, 20},
    {1, 3, 3, 6, 8},  {2, 2, 3, 6, 8},  {1, 4, 4, 0, 14}, {1, 1, 4, 0, 8},  {2, 2, 4, 2, 8},  {2, 3, 4, 0, 15},
    {2, 3, 4, 0, 17}, {1, 1, 4, 2, 10}, {3, 1, 1, 0, 30}, {3, 1, 1, 0, 30}, {1, 4, 4, 2, 20}, {2, 3, 4, 0, 15},
    {1, 2, 4, 2, 15}, {2, 3, 4, 0, 15}, {3, 1, 2, 2, 15}, {3, 1, 3, 4, 30}, {1, 3, 4, 5, 15}, {2, 2, 4, 5, 15},
};

// The position is the pattern code, so rows must keep their order. Port 0 costs 1 and fits every
// ship, which lets buyPatterns spend a positive budget to the last point.
const Port portDT[kPorts] = {
    {1, 0}, {2, 0}, {2, 0}, {2, 1}, {5, 1},  {5, 1}, {3, 2}, {3, 2}, {5, 0},
    {8, 2}, {10, 0}, {8, 0}, {5, 0}, {2, 0}, {3, 0}, {3, 1}, {5, 1}, {5, 1},
};

GroupKind groupKind(int kind)
{
    switch (kind) {
    case 1: return {true, true, false};
    case 2: return {false, false, false};
    case 3: return {false, true, false};
    case 4: return {false, false, false};
    case 5: return {true, false, true};
    case 6: return {false, true, true};
    default: return {true, false, false};
    }
}

bool portFits(const Port& port, int sizeType)
{
    if (port.mountKind == 0) return true;
    if (port.mountKind == 1) return sizeType == 2;
    if (port.mountKind == 2) return sizeType == 1 || sizeType == 3;
    return false;
}

namespace {

const RobotTuning kTuning[kDifficultyLevels] = {
    {1, 15, {30, 80, 300}, {8, 10, 15}},
    {2, 20, {60, 150, 300}, {10, 15, 20}},
    {3, 30, {100, 250, 400}, {15, 20, 25}},
    {4, 50, {250, 350, 500}, {25, 30, 35}},
};

} // namespace

const RobotTuning* robotTuning(int difficulty)
{
    return difficulty >= 0 && difficulty < kDifficultyLevels ? &kTuning[difficulty] : nullptr;
}

bool fillRobotData(int difficulty, float out[8])
{
    const RobotTuning* t = robotTuning(difficulty);
    if (!t) return false;
    out[0] = t->smallLife;
    out[1] = t->smallDamage;
    // Size class 2 is size 1 here: at difficulty 1 its life 150 goes to out[4] and its damage 15
    // to out[5], matching makeBoss, which reads from 2 * sizeType.
    for (int size = 0; size < 3; ++size) {
        out[2 + 2 * size] = t->sizeLife[size];
        out[3 + 2 * size] = t->sizeDamage[size];
    }
    return true;
}
