// The touch script (--input): read within its limits, and anything that is
// not a readable file refused with a message naming the option.
#include "ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

// Feeds touch scripts to the reader and checks both sides: bad sources must return false with a
// message that names the cause and the option, and a good script must come back as touches sorted
// by frame. The limits are tested with real files just over or well past them.
TEST(ScriptedInputTest, ScriptsThatCannotBeReadOrPassTheLimitsAreRefused)
{
    testing_support::TempDir dir;
    std::string tooMany;
    // Each "0 move 1 2\n" is 11 bytes. The loop includes the limit itself, so the file holds one
    // touch too many.
    tooMany.reserve((kMaxScriptedTouches + 1) * 11);
    for (long i = 0; i <= kMaxScriptedTouches; ++i) tooMany += "0 move 1 2\n";
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", dir.path(), "is a folder"},
        {"a device without end", "/dev/zero", "longer than 4096 bytes"},
        {"a line past the limit", dir.write("long.txt", "0 down 1 " + std::string(5000, '2') + "\n"),
         "longer than 4096 bytes"},
        {"one touch too many", dir.write("many.txt", tooMany), "more than 1000000 touches"},
        {"nothing there", dir.file("none.txt"), "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptedTouch> touches;
        std::string error;
        EXPECT_FALSE(readTouchScript(c.path, touches, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("--input"), std::string::npos) << error;
    }
}

TEST(ScriptedInputTest, AScriptReadsInFrameOrder)
{
    testing_support::TempDir dir;
    // The frames stand as 20, 10, 15 and must come back as 10, 15, 20. The text also has a
    // comment, a blank line, a carriage return and a last line without a line break, none of which
    // may cost a touch.
    std::string path = dir.write("touches.txt", "# a drag\n\n20 up 5 6\n10 down 1 2\r\n15 move 3 4");
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(readTouchScript(path, touches, error)) << error;
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].kind, ScriptedTouch::Down);
    EXPECT_EQ(touches[1].frame, 15);
    EXPECT_EQ(touches[2].point.y, 6);
}
