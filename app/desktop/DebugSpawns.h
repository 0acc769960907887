#pragma once
#include <string>
#include <vector>

// --spawn: enemies placed into a battle at given battle frames, through the
// calls the level script makes, so a headless run can fight chosen ships.
// A spec is a comma-separated list of entries like "e2t3@120": a turret
// ship of enemy type 2 and size class 3, 120 frames after the battle began.
struct SpawnEntry {
    int enemyType = 0;
    int sizeType = 0;
    long frame = 0;
};

/// Reads a spawn list; false with `error` naming the entry that is wrong.
bool parseSpawnList(const std::string& text, std::vector<SpawnEntry>& out, std::string& error);

class GameLayer;

// Feeds the entries to the battle as its frames pass. Frames count from the
// first frame the battle layer is on stage.
class SpawnSchedule {
public:
    void setEntries(std::vector<SpawnEntry> entries);
    /// Called once a frame; places what is due in the running battle.
    void step();

private:
    std::vector<SpawnEntry> entries_;
    std::size_t next_ = 0;
    long battleFrame_ = 0;
    bool inBattle_ = false;
};
