#pragma once

// The one door every sound request goes through. It holds the sound switch
// and thins out the effects that are asked for many times a second (shots,
// hits, explosions), so a burst collapses into one request per short window.
class SoundManger {
public:
    /// The shared manager, created on first use.
    static SoundManger* shareManger();
    /// Destroys the shared manager, if any.
    static void purgeManger();

    virtual ~SoundManger() = default;
    /// Asks for effect `id`; true when the request passes the switch and its window. `flag` is unused.
    virtual bool playSound(int id, bool flag);
    /// Asks for music track `id`; no tracks are played.
    virtual void playMusic(int id);
    /// Advances both throttle windows by the frame time.
    virtual void update(float dt);

    /// Turns every effect request on or off.
    void makeSound(bool on);
    /// Whether effect requests are currently accepted.
    bool isEnabled() const { return enabled; }
    /// Stops everything playing; there is nothing to stop.
    void stopAllSound();

    /// Time since the last accepted request of the 0.1 s group (hit, coin, small and big blasts).
    static float getShortTimer();
    /// Time since the last accepted request of the 0.2 s group (fire and lock-on beam).
    static float getLongTimer();

private:
    SoundManger() = default;

    bool enabled = true;
};
