#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

// How steady the frames of a window come (--stats in a window): the spread of
// the measured intervals between one frame's start and the next, counted into
// a fixed histogram so that a run of any length keeps the same memory.
class FramePacing {
public:
    /// Width of one histogram bucket, and the longest interval told apart.
    static constexpr double kBucketSeconds = 0.00005;
    static constexpr int kBuckets = 4000; // up to 200 ms

    /// Counts one measured interval.
    void add(double seconds);
    /// The interval at quantile q (0..1), to a bucket's width; 0 when nothing was counted.
    double quantile(double q) const;
    double standardDeviation() const;
    long count() const { return count_; }
    /// Prints the spread in milliseconds.
    void print(std::FILE* out) const;

private:
    std::array<uint32_t, kBuckets> buckets_{};
    long count_ = 0;
    double mean_ = 0, m2_ = 0; // running mean and sum of squared differences
    double min_ = 0, max_ = 0;
};
