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
    bool open();
    /// Stops everything, frees every loaded sound and closes the device; counts are kept.
    void close();
    bool isOpen() const;

    /// Loads an effect ahead of its first play (nothing without a device).
    void preloadEffect(const std::string& file);
    /// Plays an effect once; the voice it plays on, or -1 when nothing sounds.
    int playEffect(const std::string& file, Group group = Group::Event);
    /// True while the voice returned by playEffect is still sounding.
    bool isVoicePlaying(int voice) const;
    /// Silences every effect at once (the music goes on).
    void stopEffects();

    /// Starts a music track from its beginning, replacing the one playing.
    void playMusic(const std::string& file, bool loop = true);
    /// Stops the music; playMusic starts it again.
    void stopMusic();
    /// The track last started and not stopped since, or "" (with or without a device).
    const std::string& currentMusic() const { return music_; }

    /// Loudness of the music and of every effect, 0 (silent) to 1 (full); kept
    /// without a device and applied when one opens.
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
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    long effectsPlayed_ = 0;
    long musicStarted_ = 0;
};

} // namespace engine
