/*
 * Captures log output through a replaceable sink and compares the level and text of each line.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

TEST(Log, AssertionWritesTheMessageThenAnErrorLineWithFunctionAndLine)
{
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The previous sink is kept and put back below, because this lambda refers to a local vector
    // that dies with the test.
    auto old = engine::setLogSink([&](engine::LogLevel l, const std::string& s) { lines.push_back({l, s}); });
    engine::logAssert("life > 0", "dead unit hit", "collonCheck", 42);
    // The condition holds, so this must add nothing to the two lines counted below.
    ENGINE_ASSERT(1 + 1 == 2, "never shown");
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
    // Only an upper bound is checked, so the exact cut length may change freely.
    EXPECT_LT(logs.lines()[1].size(), 5000u);
}
