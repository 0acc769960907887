#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Per-frame timings and draw counts, summarised at exit (--stats) as median,
// 99th percentile and maximum. Runs can last for hours, so the frames are
// counted into fixed histograms, not kept: memory stays the same however
// long the run.
class FrameStats {
public:
    /// Counts one frame.
    void add(double updateSeconds, double drawSeconds, int drawCalls, int quads);
    /// Writes the renderer, the frame count and the summaries.
    void print(std::FILE* out) const;
    /// Names what draws the frames, printed first.
    void setRenderer(std::string description) { renderer_ = std::move(description); }

    // Counts of whole-number values: exact below kExactLimit, within 0.1% above.
    class Histogram {
    public:
        /// Counts one value (negative counts as 0).
        void add(double value);
        /// The value at quantile `q` (0..1) of everything counted, 0 when empty.
        double quantile(double q) const;
        double max() const { return max_; }
        uint64_t count() const { return count_; }

    private:
        // Zeroed pages mapped straight from the system at the first value:
        // only the buckets a run touches become resident (a few pages, where
        // filled buckets would hold 400 KB), and a run that never counts
        // takes nothing.
        struct UnmapBuckets {
            void operator()(uint32_t* p) const;
        };
        std::unique_ptr<uint32_t[], UnmapBuckets> buckets_;
        uint64_t count_ = 0;
        double max_ = 0;
    };

private:
    std::string renderer_;
    Histogram updateMicros_, drawMicros_, calls_, quads_;
};
