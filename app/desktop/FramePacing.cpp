/*
 * Collects frame intervals into a histogram for the quantiles, and keeps the extremes and the
 * spread as running values beside it. Nothing is stored per interval, so print can be called at
 * any point.
 */
#include "FramePacing.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMillis = 1000;
}

void FramePacing::add(double seconds)
{
    // An interval of 16.67 ms lands in bucket 333; those of 200 ms or more share the last bucket.
    int bucket = std::clamp(static_cast<int>(seconds / kBucketSeconds), 0, kBuckets - 1);
    ++buckets_[static_cast<std::size_t>(bucket)];
    min_ = count_ == 0 ? seconds : std::min(min_, seconds);
    max_ = count_ == 0 ? seconds : std::max(max_, seconds);
    ++count_;
    // The difference is taken before the mean moves and multiplied by the one after. Intervals 10
    // and 20 give mean 15 and m2_ 10 * 5 = 50.
    double delta = seconds - mean_;
    mean_ += delta / static_cast<double>(count_);
    m2_ += delta * (seconds - mean_);
}

double FramePacing::quantile(double q) const
{
    if (count_ == 0) return 0;
    long rank = std::min(count_ - 1, static_cast<long>(q * static_cast<double>(count_ - 1) + 0.5));
    long seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[static_cast<std::size_t>(i)];
        // The bucket's middle may lie outside what was measured, hence the clamp.
        if (seen > rank) return std::clamp((i + 0.5) * kBucketSeconds, min_, max_);
    }
    return max_;
}

double FramePacing::standardDeviation() const
{
    // Dividing by count - 1 gives the sample deviation, which needs two intervals.
    return count_ > 1 ? std::sqrt(m2_ / static_cast<double>(count_ - 1)) : 0;
}

void FramePacing::print(std::FILE* out) const
{
    std::fprintf(out,
                 "frame interval ms: median %.2f p1 %.2f p99 %.2f min %.2f max %.2f mean %.2f sd %.2f (%ld intervals)\n",
                 quantile(0.5) * kMillis, quantile(0.01) * kMillis, quantile(0.99) * kMillis, min_ * kMillis,
                 max_ * kMillis, mean_ * kMillis, standardDeviation() * kMillis, count_);
}
