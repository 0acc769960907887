// The art generator draws the same bytes on every run, so a rebuild never
// changes the game's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AssetFiles.h"

namespace fs = std::filesystem;

#ifdef WS_ASSETGEN_BIN
namespace {

std::string readAll(const fs::path& p)
{
    // Binary mode prevents newline translation, so the comparison sees the exact bytes.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The second run's folder, removed however the test ends.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace
#endif

TEST(Determinism, ASecondRunDrawsTheSameBytes)
{
#ifndef WS_ASSETGEN_BIN
    GTEST_SKIP() << "this build reuses a resource folder drawn elsewhere";
#else
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/ws-assetgen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Takes ownership before the next assertion, so an early return still removes the folder.
    ScratchFolder scratch{pattern};
    const fs::path& dir = scratch.path;
    // The quotes keep paths containing spaces as single shell words.
    const std::string cmd = std::string("\"") + WS_ASSETGEN_BIN + "\" --out \"" + dir.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), dir);
        SCOPED_TRACE(rel.string());
        const fs::path built = fs::path(WS_TEST_ASSETS) / rel;
        ASSERT_TRUE(fs::exists(built)) << "the build's folder lacks a file the generator writes";
        // EXPECT_TRUE on a comparison, unlike EXPECT_EQ, keeps whole binary files out of the
        // failure message.
        EXPECT_TRUE(readAll(e.path()) == readAll(built)) << "bytes differ from the build's copy";
        ++compared;
    }
    // Guards against a generator that succeeds but writes little or nothing.
    EXPECT_GT(compared, 60u);
#endif
}
