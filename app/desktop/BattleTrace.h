#pragma once
#include <cstdio>
#include <string>

// Writes one JSON object per line describing the running screen and, in a
// battle, the state of the battlefield (--trace).
class BattleTrace {
public:
    /// Opens the trace file; false if it cannot be written.
    bool open(const std::string& path);
    ~BattleTrace();
    /// Appends the line for `frame`.
    void write(long frame);

private:
    std::FILE* file_ = nullptr;
};
