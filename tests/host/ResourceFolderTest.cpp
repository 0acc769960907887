/*
 * Checks where the game looks for its data, starting from the folder of its program. Each test
 * builds a small install tree under /tmp, with a bin folder and the data folders it needs, and
 * compares the answer as text. The candidates come in a fixed order, and the first that is really
 * a folder wins.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ResourceFolder.h"

namespace {

// A scratch prefix with bin/ and whichever data folders a case lays out.
class Prefix {
public:
    Prefix()
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal. On failure the root stays empty and valid() tells the test to stop.
        char name[] = "/tmp/wingstorm-prefix-XXXXXX";
        root_ = mkdtemp(name) ? name : "";
        make("bin");
    }
    ~Prefix() { std::system(("rm -rf '" + root_ + "'").c_str()); }
    void make(const std::string& relative) { std::system(("mkdir -p '" + root_ + "/" + relative + "'").c_str()); }
    void file(const std::string& relative) { std::ofstream(root_ + "/" + relative) << "not a folder"; }
    // Ends in a slash, so the relative candidates can be appended directly.
    std::string bin() const { return root_ + "/bin/"; }
    bool valid() const { return !root_.empty(); }

private:
    std::string root_;
};

} // namespace

TEST(ResourceFolder, TheInstalledDataComesFirstThenTheBuildTreesOwn)
{
    Prefix p;
    ASSERT_TRUE(p.valid());
    const auto list = resourceCandidates(p.bin());
    // At least two and not exactly two: a build may add a third candidate, its own asset folder.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], p.bin() + "../share/wingstorm");
    EXPECT_EQ(list[1], p.bin() + "../Resources");
}

TEST(ResourceFolder, FindsTheFirstFolderThatIsThere)
{
    struct Case {
        const char* name;
        bool installed, buildTree, installedIsAFile;
        const char* expected; // relative to bin/
    };
    const Case cases[] = {
        {"installed and build tree", true, true, false, "../share/wingstorm"},
        {"installed only", true, false, false, "../share/wingstorm"},
        {"build tree only", false, true, false, "../Resources"},
        {"a file where the installed data belongs", false, true, true, "../Resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so folders from the case before cannot be found.
        Prefix p;
        ASSERT_TRUE(p.valid());
        if (c.installed) p.make("share/wingstorm");
        if (c.installedIsAFile) {
            // The stream does not create folders, so share must exist before the file is put in
            // it.
            p.make("share");
            p.file("share/wingstorm");
        }
        if (c.buildTree) p.make("Resources");
        EXPECT_EQ(findResources(p.bin()), p.bin() + c.expected);
    }
}

TEST(ResourceFolder, WithNoDataBesideTheGameTheMessageNamesTheInstalledPlaceOrTheBuildsOwn)
{
    Prefix p;
    ASSERT_TRUE(p.valid());
    const auto list = resourceCandidates(p.bin());
    const std::string found = findResources(p.bin());
    // A build that compiled in its own asset folder (and has it) falls back
    // to it; any other names where an installed game looks.
    if (list.size() > 2 && found == list[2]) SUCCEED();
    else EXPECT_EQ(found, list.front());
}
