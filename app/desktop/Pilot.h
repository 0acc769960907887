#pragma once
#include <cstdint>

#include "InputEvent.h"
#include "PilotRandom.h"
#include "PilotSight.h"
#include "PilotSteering.h"
#include "shell/OnScreen.h"

class InputSink;

// --autoplay: a player with one finger. Each frame it looks at the screen
// (PilotSight) and, through the same input events a mouse makes, collects the
// daily gift, picks a plane and the props it can pay for, dismisses the
// tutorial or pages through it, drags the plane out of the way of enemy
// bullets and ships and over items (PilotSteering), double-taps when charges
// are stored, buys the super attack when it can, pauses now and then, goes
// to the background and comes back, revives some of the time and gives up
// other times, and plays again. It waits a human moment before each press,
// and its choices come from its own dice, so one seed plays one game.
class Pilot {
public:
    explicit Pilot(uint64_t seed);

    /// Looks at the running scene and plays this frame: part of a gesture, a
    /// decision, a drag, or nothing while it thinks.
    void step(InputSink& sink);

private:
    // The screens it tells apart, as the game tells them (a battle's come from Help on).
    using Screen = Panel;
    struct Step {
        int wait;         // frames to wait before this event
        InputEvent event;
    };
    static constexpr int kQueueSize = 16;

    // Gestures: queued events, played one frame after another.
    void queue(int wait, const InputEvent& event);
    bool playQueue();
    void send(const InputEvent& event);
    void tap(engine::Vec2 point);
    void swipe(engine::Vec2 from, engine::Vec2 to);
    void press(int tag);
    void liftNow();
    void think(int shortest, int longest);

    Screen recognise() const;
    void enter(Screen screen);
    void decide();
    bool goAway(double chance);

    // The menu's pages.
    void title();
    void select();
    void props();
    // A battle's screens.
    void help();
    void revive();
    void paused();
    void offer();
    void play();
    bool useCharges();
    bool buySuperAttack();
    void steer();
    bool planeFollows(engine::Vec2 plane);
    engine::Vec2 gripPoint() const;

    InputSink* sink_ = nullptr; // during step()
    PilotRandom dice_;
    PilotSight sight_;
    PilotSteering steering_;
    Step queue_[kQueueSize];
    int queued_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_;

    Screen screen_ = Screen::None;
    int think_ = 0;        // frames before the next decision
    int away_ = 0;         // frames left in the background
    int lookingAway_ = 0;  // frames the pilot does not watch the plane
    int plan_ = 0;         // what the current screen's visit is about (a page, a plane, a choice)
    int stage_ = 0;        // how far that plan has come
    int propsWanted_ = 0;  // props to take on this visit, one bit each
    bool listScrolled_ = false;
    bool triedWithoutCoins_ = false; // asked for the super attack without the coins, this battle
    bool careless_ = false;          // this battle is played with the eyes often off the plane
    bool dragged_ = false;           // the last frame's drag moved the finger
    engine::Vec2 dragFrom_;          // where the plane was then
    int unfollowed_ = 0;             // drags in a row the plane did not follow
};
