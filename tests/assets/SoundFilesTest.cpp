// The sound generator gives every sound the game asks for a file of its own,
// clean to play and, for music, to loop, and writes the same bytes every run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "effects/SoundManger.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Samples of a mono 16-bit WAV as SDL reads it, scaled to -1..1; empty if SDL cannot read it.
std::vector<float> samplesOf(const std::string& path, int& rate)
{
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    std::vector<float> out;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) return out;
    rate = format.freq;
    if (format.format == AUDIO_S16LSB && format.channels == 1) {
        const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
        for (Uint32 i = 0; i < length / 2; ++i) out.push_back(static_cast<float>(s[i]) / 32768.0f);
    }
    SDL_FreeWAV(buffer);
    return out;
}

float peakOf(const std::vector<float>& s)
{
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Loudest jump between neighbouring samples, the seam of a loop included or not.
float largestStep(const std::vector<float>& s)
{
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

constexpr float kClip = 0.999f;
constexpr float kAudible = 0.05f;
constexpr float kClickFree = 0.01f; // an effect starts and ends this close to silence

} // namespace

TEST(SoundFiles, EveryEffectIdHasAFileOfItsOwnThatPlaysCleanly)
{
    std::map<std::string, int> seen; // contents -> id
    for (int id = 0; id <= SoundManger::kLastEffect; ++id) {
        std::string name = SoundManger::effectFile(id);
        SCOPED_TRACE("effect " + std::to_string(id) + ": " + name);
        ASSERT_FALSE(name.empty());
        int rate = 0;
        std::vector<float> s = samplesOf(asset_files::assetPath(name), rate);
        ASSERT_FALSE(s.empty()) << "missing, or not a mono 16-bit WAV: " << SDL_GetError();
        double seconds = static_cast<double>(s.size()) / rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0) << "effects are short";
        EXPECT_GT(peakOf(s), kAudible);
        EXPECT_LT(peakOf(s), kClip) << "no clipping";
        EXPECT_LT(std::fabs(s.front()), kClickFree);
        EXPECT_LT(std::fabs(s.back()), kClickFree) << "ends without a click";
        std::string bytes = readAll(asset_files::assetPath(name));
        auto [it, fresh] = seen.emplace(bytes, id);
        EXPECT_TRUE(fresh) << "sounds the same as effect " << it->second;
    }
    EXPECT_EQ(SoundManger::effectFile(SoundManger::kLastEffect + 1), "");
    EXPECT_EQ(SoundManger::effectFile(-1), "");
}

TEST(SoundFiles, BothMusicTracksLoopWithoutASeam)
{
    for (int track = 0; track < SoundManger::kMusicTracks; ++track) {
        std::string name = SoundManger::musicFile(track);
        SCOPED_TRACE(name);
        int rate = 0;
        std::vector<float> s = samplesOf(asset_files::assetPath(name), rate);
        ASSERT_FALSE(s.empty()) << SDL_GetError();
        EXPECT_GT(static_cast<double>(s.size()) / rate, 10.0) << "long enough not to wear on the ear";
        EXPECT_LT(peakOf(s), kClip);
        EXPECT_GT(peakOf(s), kAudible);
        // Played round, the jump from the last sample to the first is no bigger
        // than the music's own jumps: no click at the loop.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep(s));
    }
    EXPECT_NE(readAll(asset_files::assetPath(SoundManger::musicFile(0))),
              readAll(asset_files::assetPath(SoundManger::musicFile(1))));
}

TEST(SoundFiles, ASecondRunWritesTheSameBytes)
{
#ifndef WS_SOUNDGEN_BIN
    GTEST_SKIP() << "this build reuses a resource folder made elsewhere";
#else
    char pattern[] = "/tmp/ws-soundgen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string cmd = std::string("\"") + WS_SOUNDGEN_BIN + "\" --out \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), dir);
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(readAll(e.path()) == readAll(fs::path(WS_TEST_ASSETS) / rel)) << "bytes differ from the build's copy";
        ++compared;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    EXPECT_EQ(compared, static_cast<std::size_t>(SoundManger::kLastEffect + 1 + SoundManger::kMusicTracks));
#endif
}
