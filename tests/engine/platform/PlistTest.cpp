/*
 * Checks what the plist reader does with numbers an int cannot hold and with extreme nesting: the
 * tree stays usable and the log tells what was changed. A LogCapture has to exist before the calls
 * whose lines it counts.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/LogCapture.h"

using namespace engine;
using testing_support::LogCapture;

namespace {
std::string fixture(const std::string& name)
{
    return std::string(WS_TEST_SOURCE_DIR) + "/tests/engine/platform/fixtures/" + name;
}
} // namespace

TEST(Plist, NumbersOutOfRangeConvertWithRangeChecksAndALogLine)
{
    struct Case {
        const char* key;
        int asInt;         // with 5 as the fallback
        const char* text;  // asString
        bool logged;       // the conversion to int is reported
    };
    // NaN has no nearest int, so it takes the fallback 5. Values beyond the int range end at the
    // nearer limit, and 2.9 loses its fraction to give 2 without a log line.
    const Case cases[] = {
        {"nan", 5, "nan", true},
        {"infinity", INT_MAX, "inf", true},
        {"minusInfinity", INT_MIN, "-inf", true},
        {"tenBillion", INT_MAX, "1e+10", true},
        {"minusTenBillion", INT_MIN, "-1e+10", true},
        {"past64Bits", INT_MAX, "9223372036854775807", true},
        {"below64Bits", INT_MIN, "-9223372036854775808", true},
        {"past32Bits", INT_MAX, "4294967295", true},
        {"hugeText", INT_MAX, "1e400", true},
        {"exact", INT_MAX, "9007199254740993", true},
        {"plain", -7, "-7", false},
        {"fraction", 2, "2.9", false},
    };
    LogCapture parseLog;
    PlistValue root = readPlistFile(fixture("odd-numbers.plist"));
    ASSERT_TRUE(root.isDict());
    // These two are already clamped while parsing, which is why their text below is a 64-bit
    // limit.
    EXPECT_EQ(parseLog.count("out of range"), 2) << "the two integers past 64 bits: " << parseLog.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new capture for each case. It spans both conversions, so asString must not add a line
        // of its own.
        LogCapture log;
        EXPECT_EQ(root[c.key].asInt(5), c.asInt);
        EXPECT_EQ(root[c.key].asString(), c.text);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << log.text();
    }
}

TEST(Plist, NestingPastAnyRealFileIsCutWithALogLine)
{
    const int depth = 5000;
    std::string xml = "<plist><array>";
    for (int i = 0; i < depth; ++i) xml += "<array>";
    for (int i = 0; i < depth; ++i) xml += "</array>";
    xml += "<string>after</string></array></plist>";
    LogCapture log;
    PlistValue root = parsePlist(xml, "deep.plist");
    ASSERT_TRUE(root.isArray());
    // The parser has to keep pairing the closing tags of the part it cuts, or this string would
    // land in the wrong array.
    EXPECT_EQ(root.array().back().asString(), "after") << "what follows the deep part still reads";
    EXPECT_EQ(log.count("deep.plist: nested deeper than"), 1) << log.text();
}
