/*
 * Drives the one Audio instance of the process and judges it in two ways. Some tests look at what
 * its calls report: voice numbers, counters, volumes, log lines and heap use. Others put a
 * MixCapture round it, which sends the output to SDL's disk driver, steps the mix by hand and
 * reads the recorded samples back, to measure levels or compare them with a decoded track. The
 * instance outlives each test, so the fixture closes it before and after, and drivers and volumes
 * that a test changes are put back. A driver must be chosen before open().
 */
#include "engine/platform/Audio.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "Meter.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Audio;
using testing_support::LogCapture;
using testing_support::ScopedResourceRoot;
using testing_support::TempDir;

namespace {

// Sample rate of the files writeTone makes: three seconds are 66150 samples, or 132300 bytes of
// sound.
constexpr int kRate = 22050;

// A 16-bit mono WAV of a plain tone lasting `seconds`.
void writeTone(const std::string& path, double seconds)
{
    auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<char> data;
    // Appends the low `bytes` bytes of `v`, lowest first, as WAV wants them whatever the host's
    // byte order: 22050 (0x5622) in four bytes becomes 22 56 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    data.insert(data.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 36 bytes of headers and two bytes a sample, so
    // 132336 for three seconds.
    put(36 + samples * 2, 4);
    data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    data.insert(data.end(), {'d', 'a', 't', 'a'});
    put(samples * 2, 4);
    // Fifty samples make one period, 25 high and 25 low, which is 441 Hz at this rate. The cast
    // keeps the two's complement bits of a negative sample: -8000 becomes 0xE0C0.
    for (std::uint32_t i = 0; i < samples; ++i) put(static_cast<std::uint16_t>((i % 50) < 25 ? 8000 : -8000), 2);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Audio reads it.
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// SDL's dummy driver: a device that plays in real time into nothing.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument, 0, leaves a driver already named in the environment in place.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        writeTone(dir.file("long.wav"), 3.0);
        writeTone(dir.file("shot.wav"), 2.0);
        writeTone(dir.file("theme.wav"), 1.0);
        // Each test starts from a closed device and opens it itself, so that it can choose the
        // driver first.
        Audio::getInstance().close();
    }
    void TearDown() override
    {
        Audio::getInstance().close();
        // The pause belongs to the shared instance too: left on, it would silence the effects of
        // the next test.
        Audio::getInstance().resumeAll();
    }

    // Declared before `root`, which is built from its path and is destroyed before it.
    TempDir dir;
    ScopedResourceRoot root{dir.path()};
};

} // namespace

// Starts five times as many shots as there are frequent channels while one long effect plays in
// the event group. The dummy device runs in real time, so the loop has to be done well within the
// two seconds a shot lasts; then a silent shot is one that was cut, not one that ended.
TEST_F(AudioTest, RapidFireNeverCutsAnExplosion)
{
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    int explosion = audio.playEffect("long.wav", Audio::Group::Event);
    ASSERT_GE(explosion, 0);
    std::vector<int> shots;
    for (int i = 0; i < 5 * Audio::kFrequentChannels; ++i) shots.push_back(audio.playEffect("shot.wav", Audio::Group::Frequent));
    EXPECT_TRUE(audio.isVoicePlaying(explosion)) << "the shots have channels of their own";
    int sounding = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ASSERT_GE(shots[i], 0) << "a shot always sounds, cutting the oldest shot";
        // A cut shot has to report false although its channel is already playing a newer one. If
        // voice numbers were plain channel numbers, all the shots would count as sounding and the
        // sum would be five times too high.
        sounding += audio.isVoicePlaying(shots[i]);
    }
    EXPECT_EQ(sounding, Audio::kFrequentChannels);
    EXPECT_TRUE(audio.isVoicePlaying(shots.back()));
}

TEST_F(AudioTest, PlayingALoadedEffectAgainAsksTheHeapForNothing)
{
    if (!testing_support::allocationsCounted()) GTEST_SKIP() << "this build cannot count allocations";
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    // The first play of each effect loads it; a battle then plays them every frame.
    ASSERT_GE(audio.playEffect("shot.wav", Audio::Group::Frequent), 0);
    ASSERT_GE(audio.playEffect("long.wav", Audio::Group::Event), 0);
    // Read after both effects have been played once, so that loading them stays out of the count.
    std::size_t before = testing_support::allocationCount();
    for (int i = 0; i < 100; ++i) {
        audio.playEffect("shot.wav", Audio::Group::Frequent);
        audio.playEffect("long.wav", Audio::Group::Event);
    }
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
}

// Fills the event channels exactly, then plays one more. No group is named here, so the test also
// holds playEffect to the event group as its default.
TEST_F(AudioTest, EventsCutTheirOwnOldestOnlyWhenEveryEventChannelIsBusy)
{
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    std::vector<int> events;
    for (int i = 0; i < Audio::kEventChannels; ++i) events.push_back(audio.playEffect("long.wav"));
    for (int v : events) EXPECT_TRUE(audio.isVoicePlaying(v));
    int extra = audio.playEffect("long.wav");
    EXPECT_TRUE(audio.isVoicePlaying(extra));
    // Only the first voice may go: the newest of the original ones is checked next, which would
    // catch a cut from the wrong end.
    EXPECT_FALSE(audio.isVoicePlaying(events.front())) << "the oldest event made room";
    EXPECT_TRUE(audio.isVoicePlaying(events.back()));
    audio.stopEffects();
    EXPECT_FALSE(audio.isVoicePlaying(extra));
}

TEST_F(AudioTest, CountsEveryPlayAndKeepsTheMusicStateWithOrWithoutADevice)
{
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "with a device" : "without a device");
        Audio& audio = Audio::getInstance();
        audio.close();
        if (device) {
            ASSERT_TRUE(audio.open());
        }
        // The counters run on from test to test, so only their growth is compared. They have to
        // grow without a device as well, where nothing can sound.
        long effects = audio.effectsPlayed(), tracks = audio.musicStarted();
        audio.playEffect("shot.wav", Audio::Group::Frequent);
        audio.playEffect("long.wav");
        audio.playMusic("theme.wav");
        EXPECT_EQ(audio.effectsPlayed(), effects + 2);
        EXPECT_EQ(audio.musicStarted(), tracks + 1);
        EXPECT_EQ(audio.currentMusic(), "theme.wav");
        audio.stopMusic();
        // A stopped track leaves an empty name, not the name of the last one played.
        EXPECT_EQ(audio.currentMusic(), "");
    }
}

TEST_F(AudioTest, NoAudioDeviceIsALogLineAndSilence)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. SetUp
    // has made sure that the variable is set.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    Audio& audio = Audio::getInstance();
    EXPECT_FALSE(audio.open());
    // Put back right after the failed open, before anything is checked.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    EXPECT_EQ(log.count("no audio device"), 1) << log.text();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(audio.playEffect("long.wav"), -1);
    // Nothing is expected of these three calls but that they return when no device is open.
    audio.pauseAll();
    audio.resumeAll();
    audio.stopEffects();
}

TEST_F(AudioTest, BadFilesAreReportedOnceAndPlayNothing)
{
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    // This file exists but holds no WAV header, so it fails while being read; missing.wav fails
    // before that.
    dir.write("noise.wav", "not a wave file");
    LogCapture log;
    for (const char* file : {"missing.wav", "noise.wav"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(audio.playEffect(file), -1);
        EXPECT_EQ(audio.playEffect(file), -1);
        // Two plays, one line: the failure is remembered per file. The name is counted with its
        // quotes, as the log writes it.
        EXPECT_EQ(log.count(std::string("\"") + file + "\""), 1) << log.text();
    }
    audio.playMusic("missing.wav");
    EXPECT_TRUE(log.contains("cannot load music \"missing.wav\"")) << log.text();
}

// Sound switched off keeps no effect in memory; switched on, each plays again.
TEST_F(AudioTest, UnloadedEffectsStopGiveTheirMemoryBackAndLoadAgainWhenPlayed)
{
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    audio.preloadEffect("long.wav");
    int voice = audio.playEffect("long.wav");
    ASSERT_GE(voice, 0);
    // Both figures are needed: uordblks counts the bytes in use in the ordinary heap, hblkhd those
    // in blocks mapped on their own, and a large sound buffer may land in either.
    std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    audio.unloadEffects();
    std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    EXPECT_FALSE(audio.isVoicePlaying(voice));
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer keeps its own books
    // The std::min keeps the unsigned difference from wrapping: had the heap grown, it would be 0
    // and fail, not a huge number that passes. The floor of 100000 lies below the 132300 bytes of
    // samples in the file itself.
    EXPECT_GE(before - std::min(before, after), 100000u) << "three seconds of a mono tone, about 260 kB";
#else
    (void)before;
    (void)after;
#endif
    EXPECT_GE(audio.playEffect("long.wav"), 0);
}

TEST_F(AudioTest, NothingNewSoundsWhilePaused)
{
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    int before = audio.playEffect("long.wav");
    audio.pauseAll();
    EXPECT_TRUE(audio.isPaused());
    // The device is open and the file is good, so -1 here comes from the pause alone. The same
    // call succeeds after resumeAll.
    EXPECT_EQ(audio.playEffect("shot.wav"), -1) << "the application is in the background";
    audio.resumeAll();
    EXPECT_TRUE(audio.isVoicePlaying(before)) << "held, not stopped";
    EXPECT_GE(audio.playEffect("shot.wav"), 0);
}

namespace {

// A 16-bit mono WAV of a square wave at `level` of full scale.
void writeSquare(const std::string& path, double seconds, double level)
{
    auto samples = static_cast<std::uint32_t>(seconds * 44100);
    std::vector<char> data;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    data.insert(data.end(), {'R', 'I', 'F', 'F'});
    put(36 + samples * 2, 4);
    data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    data.insert(data.end(), {'d', 'a', 't', 'a'});
    put(samples * 2, 4);
    // Level 0.2 gives 6553 and 0.9 gives 29490. The wave swings evenly between this value and its
    // negative, so its RMS before mixing is the level itself.
    auto high = static_cast<std::int16_t>(level * 32767);
    for (std::uint32_t i = 0; i < samples; ++i) put(static_cast<std::uint16_t>((i % 100) < 50 ? high : -high), 2);
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// What reaches the loudspeakers, captured by SDL's disk driver while the
// test's own clock runs the mix: stereo frames, full scale 1.
class MixCapture {
public:
    // The driver and file are set before Audio is closed, so the open() that the test makes next
    // picks them up. The test has to call open() itself, after building this object.
    explicit MixCapture(const std::string& file) : file_(file)
    {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        Audio::getInstance().close();
        Audio::getInstance().setFollowsGameClock(true);
    }
    ~MixCapture()
    {
        // Closes the disk device while its settings still stand, then gives the clock and the
        // environment back.
        Audio::getInstance().close();
        Audio::getInstance().setFollowsGameClock(false);
        setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    void run(double seconds)
    {
        // Advances in steps of 1/60 s until `seconds` is reached, so 0.6 takes about 36 steps and
        // may overshoot by less than one. No real time has to pass.
        for (double t = 0; t < seconds; t += kFrame) Audio::getInstance().advanceClock(kFrame);
    }
    std::vector<float> finish()
    {
        // Closing ends the recording, so the file is complete when it is read. The destructor
        // closes again, which has to do no harm.
        Audio::getInstance().close();
        std::ifstream in(file_, std::ios::binary);
        std::vector<float> out;
        std::int16_t s = 0;
        while (in.read(reinterpret_cast<char*>(&s), 2)) out.push_back(static_cast<float>(s) / 32768.0f);
        // Left and right samples alternate. They are read in the host's byte order and divided by
        // 32768, so -32768 becomes exactly -1.
        return out;
    }

private:
    static constexpr double kFrame = 1.0 / 60;
    std::string file_;
    std::string savedDriver_;
};

// Root mean square of one side of an interleaved mix: 0 is left, 1 is right. Silence round the
// sound lowers the result, but by the same share in both channels, so ratios stay true.
double channelRms(const std::vector<float>& stereo, int channel)
{
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) sum += stereo[i] * stereo[i];
    return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
}

} // namespace

TEST_F(AudioTest, AnEffectAtTheLeftEdgeIsLouderInTheLeftChannel)
{
    writeSquare(dir.file("boom.wav"), 0.5, 0.2);
    struct Case {
        float pan;
        double leftOverRight; // the ratio of the two speakers' levels
    };
    // The farther ear drops to 0.7 of the nearer one at half pan and to 0.4 at the edge, so the
    // ratios on the left are the inverses: 1 / 0.7 and 1 / 0.4 = 2.5.
    const Case cases[] = {{-1, 2.5}, {-0.5, 1.0 / 0.7}, {0, 1}, {0.5, 0.7}, {1, 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        MixCapture capture(dir.file("mix.raw"));
        ASSERT_TRUE(Audio::getInstance().open());
        ASSERT_GE(Audio::getInstance().playEffect("boom.wav", Audio::Group::Event, c.pan), 0);
        capture.run(0.6);
        std::vector<float> mix = capture.finish();
        double left = channelRms(mix, 0), right = channelRms(mix, 1);
        // Guards the division below: a silent capture would give 0 / 0.
        ASSERT_GT(left + right, 0.01) << "the effect was heard";
        EXPECT_NEAR(left / right, c.leftOverRight, 0.02 * c.leftOverRight);
        EXPECT_GE(std::min(left, right), 0.35 * std::max(left, right)) << "never in one ear only";
    }
}

TEST_F(AudioTest, EveryVoiceAtOnceStaysUnderTheCeiling)
{
    writeSquare(dir.file("loud.wav"), 0.5, 0.9);
    MixCapture capture(dir.file("mix.raw"));
    ASSERT_TRUE(Audio::getInstance().open());
    // The worst case for the mix: every frequent channel hard left and every event channel hard
    // right, each near full scale, so that each side adds up voices in phase.
    for (int i = 0; i < Audio::kFrequentChannels; ++i) Audio::getInstance().playEffect("loud.wav", Audio::Group::Frequent, -1);
    for (int i = 0; i < Audio::kEventChannels; ++i) Audio::getInstance().playEffect("loud.wav", Audio::Group::Event, 1);
    capture.run(0.6);
    std::vector<float> mix = capture.finish();
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // -1.5 dB is 10^(-1.5/20), about 0.8414; the bound leaves a little for rounding to 16 bits.
    EXPECT_LE(peak, 0.842f) << "-1.5 dBFS";
    // The true peak estimates the wave between the samples, which can rise above the largest
    // sample, so it gets its own, higher bound.
    EXPECT_LE(soundgen::truePeak(mix, 2), -1.0) << "dBTP";
    EXPECT_GT(channelRms(mix, 0), 0.3) << "turned down, not off";
}

TEST_F(AudioTest, TheEffectsVolumeScalesTheEffects)
{
    writeSquare(dir.file("tone.wav"), 0.5, 0.1);
    // Full volume has to come first: its level becomes `full`, against which the other two are
    // measured.
    const float volumes[] = {1.0f, 0.5f, 0.0f};
    double full = 0;
    for (float v : volumes) {
        SCOPED_TRACE(v);
        MixCapture capture(dir.file("mix.raw"));
        // Set while the device is closed, so the value also has to survive the open() that
        // follows.
        Audio::getInstance().setEffectsVolume(v);
        ASSERT_TRUE(Audio::getInstance().open());
        Audio::getInstance().playEffect("tone.wav");
        capture.run(0.6);
        double level = channelRms(capture.finish(), 0);
        if (v == 1.0f) full = level;
        // The margin is a share of the full level, not of the expected one, so it still leaves
        // some room at volume 0, where exactly 0 is expected.
        EXPECT_NEAR(level, full * v, 0.01 * full);
    }
    Audio::getInstance().setEffectsVolume(1.0f);
}

TEST_F(AudioTest, VolumesAreKeptWithinZeroToOneWithOrWithoutADevice)
{
    Audio& audio = Audio::getInstance();
    struct Case {
        float given, kept;
    };
    // Values outside the range go to the nearer end, and NaN, which no comparison can place, has
    // to come out as 1. Values inside it are compared exactly, so they must be kept without
    // rounding.
    const Case cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.6f, 0.6f}};
    for (bool device : {false, true}) {
        audio.close();
        if (device) {
            ASSERT_TRUE(audio.open());
        }
        audio.setMusicVolume(1.0f);
        audio.setEffectsVolume(1.0f);
        for (const Case& c : cases) {
            audio.setMusicVolume(c.given);
            audio.setEffectsVolume(c.given);
            EXPECT_EQ(audio.musicVolume(), c.kept) << c.given;
            EXPECT_EQ(audio.effectsVolume(), c.kept) << c.given;
        }
    }
    audio.setMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);
}

#if !defined(__SANITIZE_ADDRESS__)
// A track is decoded a buffer at a time as it plays: starting the battle's
// 96 s of music (17 MB decoded) takes the heap a few hundred kilobytes.
TEST_F(AudioTest, MusicIsStreamedNotHeldDecoded)
{
    // Takes the place of the fixture's temporary directory as resource root until the test ends.
    ScopedResourceRoot assets{WS_TEST_ASSETS};
    Audio& audio = Audio::getInstance();
    ASSERT_TRUE(audio.open());
    std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    audio.playMusic("sound/music1.ogg");
    std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    EXPECT_EQ(audio.currentMusic(), "sound/music1.ogg");
    // 2u << 20 is 2 MiB, far below the decoded size. As in the unloading test, std::min stops the
    // unsigned difference from wrapping if the heap shrank.
    EXPECT_LT(after - std::min(after, before), 2u << 20) << "bytes taken by a playing track";
    audio.stopMusic();
}
namespace {

// The track as libvorbis decodes it on its own, 16-bit stereo.
std::vector<std::int16_t> decodeTrack(const std::string& path, std::size_t frames)
{
    // Two values a frame: two seconds at 44100 Hz are 88200 frames, 176400 values and 352800
    // bytes, the unit `got` and `wanted` count in.
    std::vector<std::int16_t> out(frames * 2);
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    std::size_t got = 0, wanted = out.size() * 2;
    int section = 0;
    while (got < wanted) {
        // One call may return far fewer bytes than asked for, hence the loop. The arguments after
        // the size ask for little-endian, two-byte, signed samples; 0 means the end of the track
        // and a negative result an error.
        long n = ov_read(&file, reinterpret_cast<char*>(out.data()) + got, static_cast<int>(wanted - got), 0, 2, 1, &section);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ov_clear(&file);
    // Cut to what was really decoded, so a short track shows in the size the caller checks.
    out.resize(got / 2);
    return out;
}

} // namespace

// The music reaches the loudspeakers as its file decodes (within the last
// bit of the mix's rounding); held, it is silent and then goes on from where
// it was, not from where it would have been.
TEST_F(AudioTest, MusicPlaysAsDecodedAndAHoldResumesWhereItStopped)
{
    ScopedResourceRoot assets{WS_TEST_ASSETS};
    const std::string track = "sound/music0.ogg";
    std::vector<std::int16_t> decoded = decodeTrack(std::string(WS_TEST_ASSETS) + "/" + track, 44100 * 2);
    ASSERT_EQ(decoded.size(), 44100u * 4) << "two seconds of the track";
    std::vector<float> heard;
    {
        MixCapture capture(dir.file("music.raw"));
        Audio& audio = Audio::getInstance();
        ASSERT_TRUE(audio.open());
        audio.playMusic(track);
        capture.run(0.5);
        audio.pauseAll();
        capture.run(0.25);
        audio.resumeAll();
        capture.run(0.5);
        heard = capture.finish();
    }
    ASSERT_GT(heard.size(), 44100u * 2);
    // The mix reaches the loudspeakers a few milliseconds late (its limiter
    // looks ahead): the capture is read from where the music starts in it.
    auto matchesFrom = [&](std::size_t delay) {
        // Allows a difference of one step of the 16-bit scale. The length check above keeps the
        // index in range, since `delay` stays below 4096. The delay grows by two, so left is
        // always compared with left.
        for (std::size_t i = 0; i < 4410; ++i)
            if (std::abs(static_cast<int>(std::lrint(heard[delay + i] * 32768.0f)) - decoded[i]) > 1) return false;
        return true;
    };
    std::size_t delay = 0;
    while (delay < 4096 && !matchesFrom(delay)) delay += 2;
    ASSERT_LT(delay, 4096u) << "the track's first tenth of a second is heard as decoded";
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(delay));
    // Undoes the division in finish() to get the 16-bit value back.
    auto sample = [&](std::size_t i) { return static_cast<int>(std::lrint(heard[i] * 32768.0f)); };
    // Played up to the hold, then silent for a while, then the rest.
    std::size_t at = 0;
    while (at < heard.size() && at < decoded.size() && std::abs(sample(at) - decoded[at]) <= 1) ++at;
    ASSERT_GT(at, 44100u / 2) << "about half a second played as decoded";
    // The first mismatch can fall on a right-hand sample; clearing the lowest bit goes back to the
    // start of its frame, so 44101 becomes 44100.
    const std::size_t heldAt = at & ~std::size_t{1}; // the frame the hold began on
    while (at < heard.size() && sample(at) == 0) ++at;
    EXPECT_GT(at - heldAt, 44100u / 4) << "the hold is silent";
    // The track's next tenth of a second after the hold, where the silence
    // ends (a sample of the music may itself be zero: the frame is searched
    // for round the first sound).
    auto resumesAt = [&](std::size_t from) {
        // Compares with the track from `heldAt` on. Had the music run on silently during the hold,
        // the sound here would match a place about a quarter of a second further on, and the test
        // would fail.
        for (std::size_t i = 0; i < 4410; ++i)
            if (from + i >= heard.size() || std::abs(sample(from + i) - decoded[heldAt + i]) > 1) return false;
        return true;
    };
    bool resumed = false;
    // Tries each frame from 64 values before the first sound to 64 after it. The std::min stops
    // the unsigned start from going below zero: with `at` 30 the search begins at 0.
    for (std::size_t from = (at & ~std::size_t{1}) - std::min<std::size_t>(at & ~std::size_t{1}, 64);
         from <= at + 64 && !resumed; from += 2)
        resumed = resumesAt(from);
    EXPECT_TRUE(resumed) << "the music goes on from where it was held";
}
#endif
