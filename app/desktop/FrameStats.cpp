#include "FrameStats.h"

#include <algorithm>
#include <cmath>

#include <sys/mman.h>

namespace {
// Values below this have a bucket each (65 ms in microseconds, or that many
// draw calls); above it each doubling has kSubBuckets buckets.
constexpr uint64_t kExactLimit = 1 << 16;
constexpr int kExactBits = 16;
constexpr int kSubBits = 10;
constexpr uint64_t kSubBuckets = 1 << kSubBits;
// Doublings above the exact range that get buckets (up to 2^56); larger values land in the last.
constexpr int kOctaves = 40;
constexpr std::size_t kBucketCount = kExactLimit + kOctaves * kSubBuckets;
constexpr std::size_t kBucketBytes = kBucketCount * sizeof(uint32_t);
constexpr double kMicrosPerSecond = 1e6;
constexpr double kMicrosPerMilli = 1e3;

std::size_t bucketOf(uint64_t v)
{
    if (v < kExactLimit) return static_cast<std::size_t>(v);
    int top = 63 - __builtin_clzll(v); // the highest set bit, at least kExactBits
    int octave = std::min(top - kExactBits, kOctaves - 1);
    uint64_t sub = (v >> (top - kSubBits)) & (kSubBuckets - 1);
    if (top - kExactBits >= kOctaves) sub = kSubBuckets - 1;
    return kExactLimit + static_cast<std::size_t>(octave) * kSubBuckets + static_cast<std::size_t>(sub);
}

// The middle of a bucket's range: exact in the exact range.
double valueOf(std::size_t bucket)
{
    if (bucket < kExactLimit) return static_cast<double>(bucket);
    std::size_t above = bucket - kExactLimit;
    int top = static_cast<int>(above / kSubBuckets) + kExactBits;
    double width = std::ldexp(1.0, top - kSubBits);
    double low = std::ldexp(1.0, top) + static_cast<double>(above % kSubBuckets) * width;
    return low + width / 2;
}

uint64_t wholeNumber(double v)
{
    if (!(v > 0)) return 0; // negative and NaN
    return v >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(std::llround(v));
}

void printLine(std::FILE* out, const char* label, const FrameStats::Histogram& h, double scale, const char* format)
{
    std::fprintf(out, format, label, h.quantile(0.5) / scale, h.quantile(0.99) / scale, h.max() / scale);
}
} // namespace

void FrameStats::Histogram::UnmapBuckets::operator()(uint32_t* p) const { munmap(p, kBucketBytes); }

void FrameStats::Histogram::add(double value)
{
    if (!buckets_) {
        void* pages = mmap(nullptr, kBucketBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return; // out of memory: the summary goes without this value
        buckets_.reset(static_cast<uint32_t*>(pages));
    }
    uint64_t v = wholeNumber(value);
    uint32_t& bucket = buckets_[bucketOf(v)];
    if (bucket != UINT32_MAX) ++bucket;
    ++count_;
    max_ = std::max(max_, static_cast<double>(v));
}

double FrameStats::Histogram::quantile(double q) const
{
    if (count_ == 0) return 0;
    // The same rank a sorted list of every value would be read at.
    uint64_t rank = std::min(count_ - 1, static_cast<uint64_t>(q * static_cast<double>(count_ - 1) + 0.5));
    uint64_t seen = 0;
    for (std::size_t i = 0; i < kBucketCount; ++i) {
        seen += buckets_[i];
        if (seen > rank) return std::min(valueOf(i), max_);
    }
    return max_;
}

void FrameStats::add(double updateSeconds, double drawSeconds, int drawCalls, int quads)
{
    updateMicros_.add(updateSeconds * kMicrosPerSecond);
    drawMicros_.add(drawSeconds * kMicrosPerSecond);
    calls_.add(drawCalls);
    quads_.add(quads);
}

void FrameStats::print(std::FILE* out) const
{
    if (!renderer_.empty()) std::fprintf(out, "renderer: %s\n", renderer_.c_str());
    std::fprintf(out, "frames: %llu\n", static_cast<unsigned long long>(updateMicros_.count()));
    printLine(out, "update ms/frame", updateMicros_, kMicrosPerMilli, "%s: median %.3f p99 %.3f max %.3f\n");
    printLine(out, "draw ms/frame", drawMicros_, kMicrosPerMilli, "%s: median %.3f p99 %.3f max %.3f\n");
    printLine(out, "draw calls/frame", calls_, 1, "%s: median %.0f p99 %.0f max %.0f\n");
    printLine(out, "quads/frame", quads_, 1, "%s: median %.0f p99 %.0f max %.0f\n");
}
