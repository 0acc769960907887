/*
 * Checks the text that reaches the log sink for failed assertions, printf-style lines and lines
 * written once per key. The first test installs its own sink and puts the previous one back, while
 * the others read what a LogCapture collected.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

TEST(Log, AssertionWritesTheMessageThenAnErrorLineWithFunctionAndLine)
{
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    auto old = engine::setLogSink([&](engine::LogLevel l, const std::string& s) { lines.push_back({l, s}); });
    engine::logAssert("life > 0", "dead unit hit", "collonCheck", 42);
    // A condition that holds must add nothing, which the count of two lines below confirms.
    ENGINE_ASSERT(1 + 1 == 2, "never shown");
    // The sink refers to the local vector, so it has to be replaced before that vector goes out of
    // scope.
    engine::setLogSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].second, "Assert failed: dead unit hit");
    EXPECT_EQ(lines[1].first, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].second, "life > 0 function:collonCheck line:42");
}

TEST(Log, FormatsLikePrintfAndLongLinesAreCut)
{
    testing_support::LogCapture logs;
    engine::log("%s %d %.1f", "frames", 240, 1.5);
    std::string huge(5000, 'x');
    engine::log("%s", huge.c_str());
    ASSERT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(logs.lines()[0], "frames 240 1.5");
    EXPECT_LT(logs.lines()[1].size(), 5000u);
}

TEST(Log, ALineLoggedOnceIsWrittenOnceThenCountedUntilTheCountsAreReported)
{
    testing_support::LogCapture logs;
    for (int i = 0; i < 1000; ++i) engine::logOnce("frame e1t1p0.png", "frame \"%s\" not found", "e1t1p0.png");
    engine::logOnce("frame e2t1p0.png", "frame \"%s\" not found", "e2t1p0.png");
    ASSERT_EQ(logs.lines().size(), 2u) << logs.text();
    EXPECT_EQ(logs.lines()[0], "frame \"e1t1p0.png\" not found");
    EXPECT_EQ(logs.lines()[1], "frame \"e2t1p0.png\" not found");
    engine::logRepeatCounts();
    ASSERT_EQ(logs.lines().size(), 3u) << "only a repeated line has a count\n" << logs.text();
    // Of the 1000 calls with this key the first wrote the line, leaving 999 to count; the other
    // key came once and gets no count.
    EXPECT_EQ(logs.lines()[2], "frame \"e1t1p0.png\" not found (and 999 more times)");
    engine::logOnce("frame e1t1p0.png", "frame \"%s\" not found", "e1t1p0.png");
    EXPECT_EQ(logs.lines().size(), 4u) << "after the report the counting starts afresh";
}
