#pragma once

// The battle's course has no level files: it is these tables, compiled in.

/// One row of the stage table: a release of turret ships.
struct StageRow {
    int sizeType;  // 1..3: size class of the row's ships
    int count;     // ships in the row
    int enemyType; // 1..4: the ships' kind, picking their art
    int groupKind; // how the row joins the release before it, see below
    int points;    // pattern points of the whole row
};

/// Rows of the stage table; the last one repeats for as long as the player survives.
constexpr int kStageRows = 48;
constexpr int kLastStageRow = kStageRows - 1;

/// The stage table: row 0 is released first.
extern const StageRow bossForamt[kStageRows];

/// What a row's group kind means for the release.
struct GroupKind {
    bool startsRelease;   // false: it joins the release of the row before
    bool warning;         // a warning banner when it starts a release, its ships hold fire 4 s,
                          // and after it the difficulty steps up and the scenery changes
    bool respawnRun;      // its rows are released again while a lone big ship holds out
};

/// The meaning of group kind 0..6 (other kinds start a plain release).
GroupKind groupKind(int kind);

/// One fire pattern a turret ship may buy: its cost in pattern points and
/// which ships can mount it (0 every ship, 1 size class 2 only, 2 size classes 1 and 3).
struct Port {
    float cost;
    float mountKind;
};

/// Fire-pattern codes, one port a code.
constexpr int kPorts = 18;
extern const Port portDT[kPorts];

/// True when a ship of size class `sizeType` can mount `port`.
bool portFits(const Port& port, int sizeType);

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
