// The game's sound as a player hears it: the game plays scripted battles and
// the menu with SDL's disk audio driver as its loudspeaker, and the capture
// is measured as a mastering engineer would: it never clips (true peak), it
// is centred (offset per file and per second), and it is as loud as meant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Meter.h"
#include "support/TempDir.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kCeilingDbtp = -1.0;
constexpr double kCentred = 0.001;
constexpr double kTargetLufs = -16;

struct Case {
    const char* name;
    const char* play;  // the game's options beyond the capture's own
    double from;       // seconds before the part measured (the menu before a battle, the loading)
    double tolerance;  // LU either side of the target loudness
};

// Three dense battles, one per plane, with extra ships and a boss running
// its fire patterns, and the menu on its own.
const char* const kDense = " --skip-help --undying --spawn e2t3@120,f8@300,e1t2@600,b1t3:9.7@900,f3@1500,e3t3@1800";
const Case kCases[] = {
    {"a battle with plane 0", "--battle 0 --frames 4500", 8, 1},
    {"a battle with plane 1", "--battle 1 --frames 4500", 8, 1},
    {"a battle with plane 2", "--battle 2 --frames 4500", 8, 1},
    {"the menu", "--frames 2400", 1, 2},
};

std::vector<float> readCapture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), 2)) out.push_back(static_cast<float>(s) / 32768.0f);
    return out;
}

} // namespace

TEST(SoundCapture, TheMixNeverClipsIsCentredAndLevel)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        std::string capture = dir.file("mix.raw");
        bool battle = std::string(c.play).find("--battle") != std::string::npos;
        std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + capture + "' '" WS_GAME_BIN "' --no-render --sound --seed 11 --save-dir '" +
                          dir.path() + "' " + c.play + (battle ? kDense : "") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::vector<float> mix = readCapture(capture);
        auto skip = static_cast<std::size_t>(c.from * kRate) * kChannels;
        ASSERT_GT(mix.size(), skip + 20u * kRate * kChannels) << "the game played its sound into the capture";
        mix.erase(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(skip));
        soundgen::Reading r = soundgen::measure(mix, kChannels, kRate);
        EXPECT_LE(r.truePeak, kCeilingDbtp) << "dBTP";
        EXPECT_NEAR(r.loudness, kTargetLufs, c.tolerance) << "LUFS";
        EXPECT_LT(r.offset, kCentred);
        EXPECT_LT(r.worstSecondOffset, kCentred);
    }
}
