// The sound generator gives every sound the game asks for a file of its own,
// clean to play and, for music, to loop, and writes the same bytes every run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "AssetFiles.h"
#include "Meter.h"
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

constexpr float kClip = 0.999f;
constexpr float kAudible = 0.05f;
constexpr float kClickFree = 0.01f; // an effect starts and ends this close to silence

} // namespace

TEST(SoundFiles, EveryEffectIdHasAFileOfItsOwnThatPlaysCleanly)
{
    std::map<std::string, int> seen; // contents -> id
    std::size_t effectBytes = 0;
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
        EXPECT_LT(soundgen::measure(s, 1, rate).offset, 0.001) << "centred";
        effectBytes += s.size() * sizeof(std::int16_t);
        std::string bytes = readAll(asset_files::assetPath(name));
        auto [it, fresh] = seen.emplace(bytes, id);
        EXPECT_TRUE(fresh) << "sounds the same as effect " << it->second;
    }
    EXPECT_LT(effectBytes, 1200000u) << "every effect is held in memory, mono: they stay small";
    EXPECT_EQ(SoundManger::effectFile(SoundManger::kLastEffect + 1), "");
    EXPECT_EQ(SoundManger::effectFile(-1), "");
}

namespace {

// A music file decoded as the game's mixer decodes it (libvorbisfile): interleaved frames.
struct Decoded {
    std::vector<float> samples;
    int channels = 0;
    long rate = 0;
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

Decoded decodeOgg(const std::string& path)
{
    Decoded out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return out;
    vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    while ((n = ov_read_float(&file, &pcm, 4096, &section)) > 0)
        for (long f = 0; f < n; ++f)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][f]);
    ov_clear(&file);
    return out;
}

// One channel's second differences: how far each sample is from the straight
// line through the two before it. A click is a sample far off that line.
std::vector<float> bends(const Decoded& d, int channel, bool acrossTheLoop)
{
    auto ch = static_cast<std::size_t>(d.channels), frames = d.frames();
    auto at = [&](std::size_t f) { return d.samples[(f % frames) * ch + static_cast<std::size_t>(channel)]; };
    std::vector<float> out;
    if (acrossTheLoop) {
        for (std::size_t f = frames - 2; f < frames + 2; ++f) out.push_back(std::fabs(at(f + 2) - 2 * at(f + 1) + at(f)));
        return out;
    }
    for (std::size_t f = 0; f + 2 < frames; ++f) out.push_back(std::fabs(at(f + 2) - 2 * at(f + 1) + at(f)));
    return out;
}

float percentile(std::vector<float> v, double p)
{
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

std::vector<float> slice(const Decoded& d, double from, double seconds)
{
    auto first = static_cast<std::size_t>(from * static_cast<double>(d.rate)) * static_cast<std::size_t>(d.channels);
    auto count = static_cast<std::size_t>(seconds * static_cast<double>(d.rate)) * static_cast<std::size_t>(d.channels);
    return std::vector<float>(d.samples.begin() + static_cast<std::ptrdiff_t>(first),
                              d.samples.begin() + static_cast<std::ptrdiff_t>(std::min(first + count, d.samples.size())));
}

struct Track {
    int id;
    double barSeconds; // its tempo: four beats a bar
};
const Track kTracks[] = {{0, 2.4}, {1, 1.6}};

constexpr double kLongEnough = 90;      // seconds before a track repeats
constexpr float kUnderTheLimiter = 0.8f; // the music alone never reaches the mix's ceiling
constexpr double kCentred = 0.001;       // of full scale, per file and per second

} // namespace

TEST(SoundFiles, MusicIsLongStereoCentredAndCompressed)
{
    for (const Track& t : kTracks) {
        std::string name = SoundManger::musicFile(t.id);
        SCOPED_TRACE(name);
        ASSERT_EQ(fs::path(name).extension(), ".ogg") << "streamed from a compressed file";
        Decoded d = decodeOgg(asset_files::assetPath(name));
        ASSERT_EQ(d.channels, 2) << "missing, or not stereo Ogg Vorbis";
        EXPECT_EQ(d.rate, 44100);
        double seconds = static_cast<double>(d.frames()) / static_cast<double>(d.rate);
        EXPECT_GE(seconds, kLongEnough);
        double bars = seconds / t.barSeconds;
        EXPECT_NEAR(bars, std::round(bars), 1e-6) << "a whole number of bars, so the loop falls on a downbeat";
        EXPECT_LT(fs::file_size(asset_files::assetPath(name)), d.samples.size() * sizeof(std::int16_t) / 8)
            << "compressed";
        soundgen::Reading r = soundgen::measure(d.samples, d.channels, static_cast<int>(d.rate));
        EXPECT_LT(r.offset, kCentred);
        EXPECT_LT(r.worstSecondOffset, kCentred);
        EXPECT_LT(peakOf(d.samples), kUnderTheLimiter);
        // Width: the two sides differ, but the music stays whole in the middle.
        double mid = 0, side = 0;
        for (std::size_t f = 0; f < d.frames(); ++f) {
            double l = d.samples[2 * f], rr = d.samples[2 * f + 1];
            mid += (l + rr) * (l + rr);
            side += (l - rr) * (l - rr);
        }
        EXPECT_GT(side / mid, 0.01) << "stereo, with some width";
        EXPECT_LT(side / mid, 0.5) << "not two different tracks";
    }
}

TEST(SoundFiles, MusicLoopsWithoutAClick)
{
    for (const Track& t : kTracks) {
        std::string name = SoundManger::musicFile(t.id);
        SCOPED_TRACE(name);
        Decoded d = decodeOgg(asset_files::assetPath(name));
        ASSERT_GT(d.frames(), 1000u);
        for (int c = 0; c < d.channels; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            // Played round, the waveform bends across the loop no more than it
            // does almost anywhere inside the track.
            std::vector<float> acrossTheLoop = bends(d, c, true);
            float seam = *std::max_element(acrossTheLoop.begin(), acrossTheLoop.end());
            EXPECT_LE(seam, percentile(bends(d, c, false), 0.999));
        }
        // The end is music, not a gap: the last half second is as loud as the track around it.
        double tail = soundgen::loudness(slice(d, static_cast<double>(d.frames()) / static_cast<double>(d.rate) - 2 * t.barSeconds, 2 * t.barSeconds), 2, 44100);
        EXPECT_GT(tail, soundgen::loudness(d.samples, 2, 44100) - 10);
    }
}

// The battle music builds from its intro and changes as it goes: no stretch
// of eight bars is played again as it was.
TEST(SoundFiles, TheBattleMusicBuildsAndVaries)
{
    const Track& battle = kTracks[1];
    Decoded d = decodeOgg(asset_files::assetPath(SoundManger::musicFile(battle.id)));
    ASSERT_EQ(d.channels, 2);
    double section = 8 * battle.barSeconds;
    int sections = static_cast<int>(static_cast<double>(d.frames()) / static_cast<double>(d.rate) / section);
    ASSERT_GE(sections, 6);
    std::vector<double> loudness;
    for (int i = 0; i < sections; ++i) loudness.push_back(soundgen::loudness(slice(d, i * section, section), 2, 44100));
    double intro = soundgen::loudness(slice(d, 0, 4 * battle.barSeconds), 2, 44100);
    EXPECT_LT(intro, *std::max_element(loudness.begin(), loudness.end()) - 3) << "the intro is quieter than the climax";
    for (int i = 0; i < sections; ++i)
        for (int j = i + 1; j < sections; ++j) {
            std::vector<float> a = slice(d, i * section, section), b = slice(d, j * section, section);
            double diff = 0, level = 0;
            for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
                diff += (a[k] - b[k]) * (a[k] - b[k]);
                level += a[k] * a[k];
            }
            EXPECT_GT(diff, 0.1 * level) << "sections " << i << " and " << j << " are the same";
        }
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
