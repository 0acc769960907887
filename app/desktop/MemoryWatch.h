#pragma once
#include <cstdio>

// The process's peak resident memory after the first ten minutes of game time
// and at the end of the run (--stats), so a long run shows whether memory
// grows once the game has seen its screens. Ten, not one: pages read their
// pictures when they open and battles their result panel when they end, and a
// pilot's session takes minutes to have opened them all.
class MemoryWatch {
public:
    /// Game time after which the first figure is taken.
    static constexpr double kSettled = 600;

    /// Adds a frame's time; takes the first figure when the first ten minutes are over.
    void frame(double seconds);
    /// Takes the end figure and prints both.
    void print(std::FILE* out);

    /// Peak resident memory of this process so far, in kilobytes.
    static long peakKilobytes();

private:
    double played_ = 0;
    long settled_ = -1;
};
