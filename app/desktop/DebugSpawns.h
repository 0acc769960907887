#pragma once
#include <string>
#include <vector>

// --spawn: enemies placed into a battle at given battle frames, through the
// calls the level script makes, so a headless run can fight chosen ships.
// The option's value is a comma-separated list of entries:
//   e<type>t<size>@FRAME            a turret ship of enemy type 1..4 and size class 1..3 that buys
//                                   its fire patterns as the first stage row of its class would
//   b<type>t<size>:P.P.P@FRAME      the same ship running the fire patterns P (0..17) in that order
//   f<kind>@FRAME                   a formation wave of kind 0..13
// FRAME counts frames from the first frame the battle is on stage.
struct SpawnEntry {
    enum class What { Ship, Formation };
    What what = What::Ship;
    int enemyType = 0;
    int sizeType = 0;
    int formationKind = 0;
    std::vector<int> patterns; // empty: bought from the budget
    long frame = 0;
};

/// What a spawn list may hold: every entry placed is a ship or wave the battle
/// then runs each frame, so a list past these is refused.
constexpr std::size_t kMaxSpawnEntries = 256;
constexpr std::size_t kMaxSpawnPatterns = 32; // fire patterns of one b entry

/// Reads a spawn list; false with `error` naming the entry that is wrong, or
/// the limit the list passes.
bool parseSpawnList(const std::string& text, std::vector<SpawnEntry>& out, std::string& error);

class GameLayer;

// Feeds the entries to the battle as its frames pass, in frame order, so a
// frame's work is only the entries due in it; a new battle (play again)
// starts the list over.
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
