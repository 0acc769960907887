#pragma once
#include <cstdio>
#include <vector>

// Per-frame timings and draw counts, summarised at exit (--stats).
class FrameStats {
public:
    void add(double updateSeconds, double drawSeconds, int drawCalls, int quads);
    void print(std::FILE* out) const;

private:
    std::vector<double> update_, draw_;
    std::vector<double> calls_, quads_;
};
