// Outputs never overwrite what the same run reads: the same file through
// another path, a link or a hard link is found, also before it exists.
#include "OutputFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

// Checks output paths against what the run reads before anything is written, then checks that a
// picture writer reports a disk error. The first test lays out a save, a replay and a resource
// folder in a scratch directory, then asks about one output at a time. An empty answer means no
// clash; otherwise the text must name both the option and what it collides with.
TEST(OutputFilesTest, AnOutputThatIsAnInputByAnyNameIsAClash)
{
    testing_support::TempDir dir;
    std::string db = dir.write("save/save.db", "database");
    std::string replay = dir.write("session.txt", "replay");
    std::string resources = dir.path() + "/res";
    dir.write("res/menu/menu0.png", "picture");
    ASSERT_EQ(::symlink(db.c_str(), dir.file("link.db").c_str()), 0);
    // A hard link has a path of its own that resolves to nothing else, so comparing resolved paths
    // would miss it; the file's identity on disk has to be compared.
    ASSERT_EQ(::link(replay.c_str(), dir.file("hard.txt").c_str()), 0);
    // Nothing creates the journal here, so its case has to match by path alone.
    const std::vector<NamedFile> inputs = {{"the save database", db},
                                           {"the save database's journal", db + "-journal"},
                                           {"the --replay file", replay}};
    struct Case {
        const char* name;
        std::string output;
        const char* says; // null: no clash
    };
    const Case cases[] = {
        {"the database itself", db, "is the save database"},
        {"through a dotted path", dir.path() + "/save/../save/./save.db", "is the save database"},
        {"through a link", dir.file("link.db"), "is the save database"},
        {"the journal, before it exists", dir.path() + "/save/save.db-journal", "journal"},
        {"the replay through a hard link", dir.file("hard.txt"), "is the --replay file"},
        {"a file among the resources", dir.path() + "/res/menu/menu0.png", "resource folder"},
        {"a new file among the resources", dir.path() + "/res/new.png", "resource folder"},
        {"a file of its own", dir.file("trace.jsonl"), nullptr},
        {"beside the resources", dir.path() + "/resources.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string clash = outputClash({{"--trace", c.output}}, inputs, resources);
        if (!c.says) {
            EXPECT_EQ(clash, "");
            continue;
        }
        EXPECT_NE(clash.find(c.says), std::string::npos) << clash;
        EXPECT_NE(clash.find("--trace"), std::string::npos) << clash;
    }
    // Neither output is an input, so this clash comes from comparing the outputs with each other.
    std::string twice = outputClash({{"--record", dir.file("out.txt")}, {"--trace", dir.file("out.txt")}}, inputs, "");
    EXPECT_NE(twice.find("also the file of --record"), std::string::npos) << twice;
}

TEST(OutputFilesTest, APictureOnAFullDiskIsAFailureWithItsReason)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    std::string error;
    // /dev/full opens normally and refuses the data with ENOSPC, so the writer must check its
    // writes, not just the open.
    EXPECT_FALSE(writePngFile("/dev/full", pixels, 4, 4, error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    testing_support::TempDir dir;
    EXPECT_TRUE(writePngFile(dir.file("shot.png"), pixels, 4, 4, error)) << error;
}
