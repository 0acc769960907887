#pragma once

// The battle's course has no level files: it is these tables, compiled in.

/// Enemy tuning by difficulty (0..3): life and damage of the small ships of
/// the formations, then of the turret ships of size classes 1, 2 and 3.
struct RobotTuning {
    float smallLife, smallDamage;
    float sizeLife[3], sizeDamage[3];
};

/// Number of difficulty levels with their own tuning.
constexpr int kDifficultyLevels = 4;

/// The tuning of `difficulty`, or null outside 0..3.
const RobotTuning* robotTuning(int difficulty);

/// The eight floats the battle layer keeps for a difficulty, in its order:
/// small life, small damage, then life and damage of size classes 1, 2, 3.
/// False (and `out` untouched) outside 0..3.
bool fillRobotData(int difficulty, float out[8]);
