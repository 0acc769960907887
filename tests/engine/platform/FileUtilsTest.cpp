/*
 * Checks that a file read under the resource root gives the whole content of a regular file, and
 * that anything else is refused with an empty result and a log line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(FileUtils, ReadsRegularFilesWholeAndRefusesEverythingElseWithoutWaiting)
{
    testing_support::TempDir dir;
    dir.write("plain.txt", "hello\nworld");
    dir.write("empty.txt", "");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe.plist").c_str(), 0600), 0);
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(dir.path());
    struct Case {
        const char* name;
        bool reads;
        std::size_t size;
    } cases[] = {{"plain.txt", true, 11}, {"empty.txt", true, 0}, {"pipe.plist", false, 0},
                 {"missing.png", false, 0}, {"", false, 0}, {".", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        // The old bytes must go even when the read fails.
        std::vector<unsigned char> bytes{1, 2, 3};
        EXPECT_EQ(files.readFile(c.name, bytes), c.reads);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(log.contains("cannot read"), !c.reads);
    }
    EXPECT_EQ(files.readText("plain.txt"), "hello\nworld");
}

} // namespace
