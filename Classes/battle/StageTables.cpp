#include "battle/StageTables.h"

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
    for (int size = 0; size < 3; ++size) {
        out[2 + 2 * size] = t->sizeLife[size];
        out[3 + 2 * size] = t->sizeDamage[size];
    }
    return true;
}
