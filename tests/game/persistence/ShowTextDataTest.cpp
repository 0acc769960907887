/*
 * Checks the table of texts that is read from a property list and looked up by key. Each test
 * writes small files into its own temporary folder, feeds them to the shared table object and
 * compares the lookups, with null standing for an absent key. The table is one object for the
 * whole process and keeps the first file it manages to load, so it has to be purged between tests
 * and between cases that load again.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "SaveDir.h"
#include "persistence/ShowTextData.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;

namespace {

// Wraps the given key and value elements in a complete property list, so a test spells out only
// its entries. The stream is a temporary that closes at the end of its statement, so the file is
// fully written before the path is returned.
std::string writeTable(const std::string& dir, const std::string& name, const std::string& entries)
{
    std::string path = dir + "/" + name;
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\"><dict>"
                        << entries << "</dict></plist>\n";
    return path;
}

// Each test starts with no table loaded and a folder of its own.
class ShowTextDataTest : public ::testing::Test {
protected:
    void SetUp() override { ShowTextData::purgeTxtData(); }
    void TearDown() override
    {
        ShowTextData::purgeTxtData();
        std::filesystem::remove_all(dir);
    }
    // Set when the fixture object is built, which happens anew for each test and before SetUp
    // runs.
    std::string dir = makeTempDir();
};

} // namespace

TEST_F(ShowTextDataTest, LooksUpTextsByKey)
{
    std::string file = writeTable(dir, "showData.xml",
                                  "<key>needMenoy</key><string>Not enough coins</string>"
                                  "<key>getMenoy</key><string>Daily gift \xe2\x98\x85</string>"
                                  "<key>empty</key><string></string>");
    ShowTextData* texts = ShowTextData::shareTxtData();
    EXPECT_EQ(texts->getShowTxt("needMenoy"), nullptr) << "nothing before the table is read";
    texts->readShowData(file.c_str());

    struct Case {
        const char* key;
        const char* expected; // null: absent
    };
    // An empty text is a value and comes back as "", while an absent key gives null. Keys match by
    // exact case, and an empty or null key is simply not found.
    const Case cases[] = {
        {"needMenoy", "Not enough coins"},
        {"getMenoy", "Daily gift \xe2\x98\x85"},
        {"empty", ""},
        {"NEEDMENOY", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "(null key)");
        const char* got = texts->getShowTxt(c.key);
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.expected);
        }
    }
}

TEST_F(ShowTextDataTest, ASecondTableIsIgnored)
{
    std::string first = writeTable(dir, "showData.xml", "<key>needMenoy</key><string>first</string>");
    std::string second = writeTable(dir, "other.xml",
                                    "<key>needMenoy</key><string>second</string>"
                                    "<key>onlySecond</key><string>x</string>");
    ShowTextData* texts = ShowTextData::shareTxtData();
    texts->readShowData(first.c_str());
    texts->readShowData(second.c_str());
    // Reading the first file again after the refused second one must not disturb the loaded texts
    // either.
    texts->readShowData(first.c_str());
    EXPECT_STREQ(texts->getShowTxt("needMenoy"), "first");
    EXPECT_EQ(texts->getShowTxt("onlySecond"), nullptr);
}

TEST_F(ShowTextDataTest, AMissingOrBrokenTableLeavesEveryLookupNull)
{
    struct Case {
        const char* name;
        std::string file;
    };
    // The two lambdas are called on the spot, so their files exist before the loop starts; the
    // first case names a file that is never created.
    const Case cases[] = {
        {"missing file", dir + "/absent.xml"},
        {"not xml", [this] {
             std::string p = dir + "/junk.xml";
             std::ofstream(p) << "\x01\x02 no plist here";
             return p;
         }()},
        {"root is not a dictionary", [this] {
             std::string p = dir + "/array.xml";
             std::ofstream(p) << "<plist version=\"1.0\"><array><string>a</string></array></plist>";
             return p;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended with a good table loaded, and a loaded table makes later reads do
        // nothing, so without this purge the bad file would never be tried.
        ShowTextData::purgeTxtData();
        LogCapture log;
        ShowTextData* texts = ShowTextData::shareTxtData();
        texts->readShowData(c.file.c_str());
        EXPECT_EQ(texts->getShowTxt("needMenoy"), nullptr);
        EXPECT_FALSE(log.lines().empty()) << "the failure is reported";

        // Nothing was loaded, so the next start of the menu or battle may still read the table.
        texts->readShowData(writeTable(dir, "good.xml", "<key>needMenoy</key><string>ok</string>").c_str());
        EXPECT_STREQ(texts->getShowTxt("needMenoy"), "ok");
    }
}

TEST_F(ShowTextDataTest, EntriesThatAreNotTextAreLeftOut)
{
    std::string file = writeTable(dir, "showData.xml",
                                  "<key>getMenoy</key><string>Gift</string>"
                                  "<key>count</key><integer>3</integer>"
                                  "<key>nested</key><dict><key>a</key><string>b</string></dict>");
    LogCapture log;
    ShowTextData* texts = ShowTextData::shareTxtData();
    texts->readShowData(file.c_str());
    EXPECT_STREQ(texts->getShowTxt("getMenoy"), "Gift");
    EXPECT_EQ(texts->getShowTxt("count"), nullptr);
    EXPECT_EQ(texts->getShowTxt("nested"), nullptr);
    // One line for the integer and one for the nested dictionary. The text inside the dictionary
    // is skipped along with it and adds no line of its own.
    EXPECT_EQ(log.count("is not a text"), 2) << log.text();
}
