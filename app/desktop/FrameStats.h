#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Per-frame timings and draw counts, summarised at exit (--stats).
class FrameStats {
public:
    void add(double updateSeconds, double drawSeconds, int drawCalls, int quads);
    void print(std::FILE* out) const;
    /// Names what draws the frames, printed first.
    void setRenderer(std::string description) { renderer_ = std::move(description); }

private:
    std::string renderer_;
    std::vector<double> update_, draw_;
    std::vector<double> calls_, quads_;
};
