// Every file and frame the game names exists in the generated resource folder,
// in the atlas of the batch or screen that shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "AssetFiles.h"

using namespace asset_files;

namespace {

// One line of required-names.txt: a place, a name pattern, and one range for each %d field in the
// pattern. The line number is kept for error reports.
struct Entry {
    int line = 0;
    std::string where; // "file" or an atlas description
    std::string pattern;
    std::vector<std::string> ranges;
};

// Lines with fewer than two words go to malformed and reading continues. A file that cannot be
// opened gives an empty list, which the caller's size check catches.
std::vector<Entry> readManifest(std::vector<std::string>& malformed)
{
    std::vector<Entry> entries;
    std::ifstream in(testDataPath("required-names.txt"));
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        Entry e;
        e.line = n;
        if (!(words >> e.where >> e.pattern)) {
            malformed.push_back("line " + std::to_string(n) + ": " + text);
            continue;
        }
        for (std::string r; words >> r;) e.ranges.push_back(r);
        entries.push_back(e);
    }
    return entries;
}

} // namespace

TEST(AssetManifest, EveryNamedFileAndFrameExists)
{
    std::vector<std::string> malformed;
    std::vector<Entry> entries = readManifest(malformed);
    // Without this an empty list would pass, having checked nothing.
    ASSERT_GT(entries.size(), 50u) << "required-names.txt is missing or nearly empty";

    std::map<std::string, AtlasInfo> atlases;
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const Entry& e : entries) {
        std::vector<std::string> names;
        // Whether the ranges fit the pattern is only known on expansion, so these errors join the
        // ones found while reading.
        if (!expand(e.pattern, e.ranges, names)) {
            malformed.push_back("line " + std::to_string(e.line) + ": ranges do not fit " + e.pattern);
            continue;
        }
        for (const std::string& name : names) {
            // Counts expanded names, not lines: "e%d.png 0..2" adds three.
            ++checked;
            if (e.where == "file") {
                if (!exists(name)) missing.push_back(name);
                continue;
            }
            auto it = atlases.find(e.where);
            // Each atlas is read once and kept, even when reading failed; every name that needs a
            // failed atlas is then reported as missing.
            if (it == atlases.end()) it = atlases.emplace(e.where, readAtlas(e.where)).first;
            if (!it->second.ok) missing.push_back(e.where + " (no readable atlas)");
            else if (!it->second.frames.count(name)) missing.push_back(e.where + ": " + name);
        }
    }
    // Problems are gathered into one report so a single run shows them all.
    std::string report;
    for (const auto& m : malformed) report += "  malformed " + m + "\n";
    for (const auto& m : missing) report += "  missing " + m + "\n";
    EXPECT_TRUE(malformed.empty() && missing.empty()) << report;
    // Guards against patterns that shrink to a handful of names and would still all be found.
    EXPECT_GT(checked, 600u);
}

// The order of the results matters: the first field changes slowest, so "0..1" with "2,3" gives
// 0t2, 0t3, 1t2, 1t3.
TEST(AssetManifest, PatternsExpandOverEveryCombination)
{
    struct Case { const char* name; std::string pattern; std::vector<std::string> ranges; std::vector<std::string> want; };
    const Case cases[] = {
        {"plain", "a.png", {}, {"a.png"}},
        {"range", "e%d.png", {"0..2"}, {"e0.png", "e1.png", "e2.png"}},
        {"list and range", "b%d.png", {"1,4..5"}, {"b1.png", "b4.png", "b5.png"}},
        {"two fields", "%dt%d.png", {"0..1", "2,3"}, {"0t2.png", "0t3.png", "1t2.png", "1t3.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        ASSERT_TRUE(expand(c.pattern, c.ranges, got));
        EXPECT_EQ(got, c.want);
    }
    // Ranges that do not fit must be refused, since the test above relies on the false result to
    // report a bad line.
    std::vector<std::string> got;
    EXPECT_FALSE(expand("e%d.png", {}, got)) << "a field without a range";
    EXPECT_FALSE(expand("e%d.png", {"3..1"}, got)) << "a backwards range";
    EXPECT_FALSE(expand("e%d.png", {"x"}, got)) << "not a number";
}
