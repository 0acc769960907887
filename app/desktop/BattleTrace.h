#pragma once
#include <cstdio>
#include <string>

class GameLayer;

// Writes one JSON object per line describing the running screen and, from
// the frame a battle's layer enters the stage, the state of the battlefield
// (--trace).
class BattleTrace {
public:
    /// Opens the trace file; false if it cannot be written.
    bool open(const std::string& path);
    ~BattleTrace();
    /// Appends the line for `frame`; false once a write failed (a full disk):
    /// later lines are not written.
    bool write(long frame);
    /// What went wrong, naming the file; empty while every write went through.
    const std::string& error() const { return error_; }

private:
    void writeBattle(GameLayer& layer);
    void writeEnemies(GameLayer& layer);
    void writeBosses(GameLayer& layer);
    void writeHitEffects(GameLayer& layer);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};
