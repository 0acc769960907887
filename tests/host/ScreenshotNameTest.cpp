#include <gtest/gtest.h>

#include "Host.h"

TEST(ScreenshotName, OnlyPercentDBecomesTheFrameNumberAndEveryOtherPercentIsKept)
{
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // %s and %n once reached printf as a format: a crash, or a write to memory.
    const Case cases[] = {
        {"out/shot-%d.png", "out/shot-42.png"},
        {"out/shot.png", "out/shot.png"},
        {"%d-%d.png", "42-42.png"},
        {"out/%s%n%x-%d.png", "out/%s%n%x-42.png"},
        {"100%.png", "100%.png"},
        {"%%d", "%42"},
        {"%", "%"},
        {"%n%n%n%n%n%n%n%n", "%n%n%n%n%n%n%n%n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(screenshotName(c.pattern, 42), c.expected);
    }
}
