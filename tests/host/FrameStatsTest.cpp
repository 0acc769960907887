#include "FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Random.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
// Heap bytes the program holds now (the sanitizer's allocator keeps its own count).
long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}
} // namespace

namespace {

// The figures as a sorted list of every frame gives them.
struct Figures {
    double median, p99, max;
};

Figures exactFigures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
    };
    return {at(0.5), at(0.99), v.back()};
}

std::string printed(const FrameStats& stats)
{
    char buffer[1024] = {};
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    stats.print(out);
    std::fclose(out);
    return buffer;
}

} // namespace

TEST(FrameStats, SummariesMatchWhatEveryFrameKeptWouldGive)
{
    struct Case {
        const char* name;
        std::vector<double> values; // whole numbers, like draw calls or microseconds
        double tolerance;           // relative; 0 where the histogram is exact
    };
    std::vector<double> steady, spiky, long_frames;
    engine::seedRandom(11);
    for (int i = 0; i < 5000; ++i) steady.push_back(16000 + static_cast<int>(engine::randomFraction() * 1500));
    for (int i = 0; i < 5000; ++i) spiky.push_back(i % 97 == 0 ? 250000 + i : 900 + i % 50);
    for (int i = 0; i < 3000; ++i) long_frames.push_back(70000 + i * 37);
    const Case cases[] = {
        {"one frame", {42}, 0},
        {"steady frames", steady, 0},
        {"rare long stalls", spiky, 0.001},
        {"every frame past the exact range", long_frames, 0.001},
        {"all zero", std::vector<double>(100, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStats::Histogram h;
        for (double v : c.values) h.add(v);
        Figures want = exactFigures(c.values);
        EXPECT_NEAR(h.quantile(0.5), want.median, want.median * c.tolerance);
        EXPECT_NEAR(h.quantile(0.99), want.p99, want.p99 * c.tolerance);
        EXPECT_EQ(h.max(), want.max);
        EXPECT_EQ(h.count(), c.values.size());
    }
}

TEST(FrameStats, PrintsTheFrameCountAndEachSummaryInMilliseconds)
{
    FrameStats stats;
    for (int i = 0; i < 100; ++i) stats.add(0.002, i == 99 ? 0.0305 : 0.004, 3, i);
    EXPECT_EQ(printed(stats), "frames: 100\n"
                              "update ms/frame: median 2.000 p99 2.000 max 2.000\n"
                              "draw ms/frame: median 4.000 p99 4.000 max 30.500\n"
                              "draw calls/frame: median 3 p99 3 max 3\n"
                              "quads/frame: median 50 p99 98 max 99\n");
}

TEST(FrameStats, CountingFramesTakesNoMemoryHoweverLongTheRun)
{
    // A four-hour run on the menu is close to a million frames.
    // Keeping every frame took 24 bytes a frame: 24 MB here.
    constexpr long kSlack = 256 * 1024;
    FrameStats stats;
    long before = heapInUse();
    for (int i = 0; i < 1000000; ++i) stats.add(0.0001 * (i % 300), 0.001 + 1e-7 * (i % 1000), i % 7, i % 500);
    EXPECT_LT(heapInUse() - before, kSlack);
    EXPECT_NE(printed(stats).find("frames: 1000000\n"), std::string::npos);
}
