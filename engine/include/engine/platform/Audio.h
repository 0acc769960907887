#pragma once
#include <string>

namespace engine {

// The machine's loudspeaker: short sound effects mixed over one looping music
// track. Files are named like every other resource (relative to the resource
// root) and are loaded once, on first use or by preload.
//
// Effects come in two groups with channels of their own, so one can never
// take the other's: Frequent effects (shots, a beam's hum, coins, hits, asked
// for several times a second) share a few channels and cut their own oldest
// when all are busy; Event effects (explosions, fanfares, sirens, clicks)
// have the rest, and cut their own oldest only when every one of those is
// busy. Rapid fire therefore never silences an explosion.
//
// The output is stereo. Effects are mono files placed between the speakers by
// a pan (-1 the left edge of the screen, +1 the right), gently: the far
// speaker always carries some of it. Music is streamed from its compressed
// file as it plays, never held decoded. Everything is mixed in floating
// point, where nothing clips, and goes through a look-ahead limiter whose
// ceiling (1.5 dB under full scale) neither a sample nor the waveform between
// samples passes, so the output never clips however dense the battle.
//
// Without an audio device (a server, a machine without sound) open() logs one
// line and returns false; every other call then still keeps its counts and
// the music state but makes no sound. Nothing here ever fails the game.
class Audio {
public:
    enum class Group { Frequent, Event };
    /// Channels in each group.
    static constexpr int kFrequentChannels = 6;
    static constexpr int kEventChannels = 18;

    /// The process's instance.
    static Audio& getInstance();

    /// Opens the audio device; false (with a log line) when there is none.
    /// The audio library's own complaints while opening are kept off the terminal.
    bool open();
    /// From the next open on: the mix runs in step with advanceClock, as fast as
    /// the game's frames, instead of with the device's real-time clock. For
    /// capturing the game's sound with SDL's disk driver faster than it plays.
    void setFollowsGameClock(bool follow) { followsGameClock_ = follow; }
    /// With the game clock followed: the game has played `seconds` more; waits
    /// until the mix has caught up. Nothing otherwise.
    void advanceClock(double seconds);
    /// Stops everything, frees every loaded sound and closes the device; counts are kept.
    void close();
    bool isOpen() const;

    /// Loads an effect ahead of its first play (nothing without a device).
    void preloadEffect(const std::string& file);
    /// Plays an effect once, placed by `pan` (-1 left .. 0 centre .. 1 right);
    /// the voice it plays on, or -1 when nothing sounds.
    int playEffect(const std::string& file, Group group = Group::Event, float pan = 0.0f);
    /// How loud each speaker plays an effect at `pan`, 1 being its full level.
    static float leftGain(float pan);
    static float rightGain(float pan);
    /// True while the voice returned by playEffect is still sounding.
    bool isVoicePlaying(int voice) const;
    /// Silences every effect at once (the music goes on).
    void stopEffects();
    /// Silences and forgets every loaded effect: a game with its sound off
    /// keeps none in memory. The next play (or preloadEffect) loads it again.
    void unloadEffects();

    /// Starts a music track from its beginning, replacing the one playing.
    void playMusic(const std::string& file, bool loop = true);
    /// Stops the music; playMusic starts it again.
    void stopMusic();
    /// The track last started and not stopped since, or "" (with or without a device).
    const std::string& currentMusic() const { return music_; }

    /// Loudness of the music and of the effects, 0 silent .. 1 full (the
    /// default); kept without a device and applied to what is playing.
    /// Outside 0..1 is taken as the nearest end, a value that is not a number is ignored.
    void setMusicVolume(float v);
    void setEffectsVolume(float v);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    /// Holds and releases everything (the application in the background).
    void pauseAll();
    void resumeAll();
    bool isPaused() const { return paused_; }

    /// Effects handed to playEffect and tracks to playMusic since start, for tools and tests.
    long effectsPlayed() const { return effectsPlayed_; }
    long musicStarted() const { return musicStarted_; }

private:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    struct Device;
    Device* device_ = nullptr;
    std::string music_;
    bool paused_ = false;
    bool followsGameClock_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    long effectsPlayed_ = 0;
    long musicStarted_ = 0;
};

} // namespace engine
