#pragma once
#include "engine/base/Geometry.h"

union SDL_Event;
struct SDL_Window;
class AppDelegate;

namespace engine {
class Touch;
}

// The mouse is the finger: one touch from button down to button up.
class Finger {
public:
    Finger() = default;
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;
    ~Finger();

    void down(engine::Vec2 designPoint);
    void move(engine::Vec2 designPoint);
    void up(engine::Vec2 designPoint);

private:
    engine::Touch* touch_ = nullptr;
};

// Turns a window's events into what the game understands: the mouse into a
// finger, Escape and F1 into the back and menu keys, minimising and restoring
// into going to the background and coming back.
class SdlInput {
public:
    SdlInput(SDL_Window* window, AppDelegate* app) : window_(window), app_(app) {}

    /// Handles one event; true when it asks the game to quit.
    bool handle(const SDL_Event& e);
    /// The finger, also used by scripted touches.
    Finger& finger() { return finger_; }

private:
    engine::Vec2 toDesign(int windowX, int windowY) const;
    void resized();

    SDL_Window* window_;
    AppDelegate* app_;
    Finger finger_;
};
