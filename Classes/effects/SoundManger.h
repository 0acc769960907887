#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// The one door every sound request goes through. It holds the sound switch
// and thins out the effects that are asked for many times a second (shots,
// hits, explosions), so a burst collapses into one request per short window.
// Accepted requests are played by the platform's audio service; the switch
// silences effects and music at once, and turning it back on brings back the
// music the current screen asked for.
class SoundManger {
public:
    /// Highest effect id the game asks for; every id 0..kLastEffect has a sound.
    static constexpr int kLastEffect = 20;
    /// Music tracks: 0 the menu, 1 the battle.
    static constexpr int kMusicTracks = 2;

    /// The shared manager, created on first use.
    static SoundManger* shareManger();
    /// Destroys the shared manager, if any.
    static void purgeManger();

    virtual ~SoundManger() = default;
    /// Asks for effect `id`; true when the request passes the switch and its window (and is played). `flag` is unused.
    virtual bool playSound(int id, bool flag);
    /// Asks for music track `id`, looping; kept while the switch is off and started when it goes on.
    virtual void playMusic(int id);
    /// Advances both throttle windows by the frame time.
    virtual void update(float dt);

    /// The same request as playSound, for an effect that happens at `where` on
    /// the battlefield: accepted or dropped alike, and heard from that side.
    bool playSoundAt(int id, const engine::Vec2& where);
    /// Where an effect at design x is heard: -1 the left edge .. 0 the middle .. 1 the right edge.
    static float panAt(float x);

    /// Turns all sound on or off; off stops what is playing, music included.
    void makeSound(bool on);
    /// Whether effect requests are currently accepted.
    bool isEnabled() const { return enabled; }
    /// Stops every effect playing (the music goes on).
    void stopAllSound();
    /// The track last asked for, or -1.
    int getMusicTrack() const { return musicTrack; }

    /// The resource file of effect `id` (0..kLastEffect), or "" for an id the game has no sound for.
    static std::string effectFile(int id);
    /// The resource file of music track `id` (0..kMusicTracks-1), or "".
    static std::string musicFile(int id);

    /// Time since the last accepted request of the 0.1 s group (hit, coin, small and big blasts).
    static float getShortTimer();
    /// Time since the last accepted request of the 0.2 s group (fire and lock-on beam).
    static float getLongTimer();

private:
    SoundManger();
    bool request(int id, float pan);

    bool enabled = true;
    int musicTrack = -1;
    // Every effect's file name, made once: shots ask for theirs many times a second.
    std::vector<std::string> effectFiles;
};
