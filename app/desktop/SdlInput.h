#pragma once
#include <functional>

#include "Finger.h"
#include "GameControls.h"
#include "Gamepads.h"
#include "InputSink.h"
#include "Keyboard.h"
#include "StickDrag.h"
#include "engine/base/Geometry.h"

union SDL_Event;
struct SDL_TouchFingerEvent;
struct SDL_Window;
class AppDelegate;

// Turns a window's events into what the game understands: the mouse into a
// finger; the keyboard and game controllers into a steering finger, taps and
// the back and menu keys (GameControls); minimising the window or losing
// focus into going to the background, restoring it or regaining focus into
// coming back; a resize into the new frame size, on which the design screen
// shows whole at the largest size that fits, centred, with bars in the rest
// (the mouse maps through the same fit; a press on a bar is no touch); F11
// into fullscreen and back. Every event
// that changes play passes through feed() as an InputEvent, where a listener
// (--record) hears it.
class SdlInput : public InputSink {
public:
    /// Hears each event feed() delivers, before the game does.
    using Listener = std::function<void(const InputEvent&)>;

    /// `window` may be null (headless: only scripted touches come in).
    SdlInput(SDL_Window* window, AppDelegate* app) : window_(window), app_(app) {}

    /// Handles every waiting event; true when one asks the game to quit.
    bool pollEvents();
    /// Handles one event; true when it asks the game to quit.
    bool handle(const SDL_Event& e);
    /// Delivers an event to the game: live, scripted, from the pilot or a replay.
    void feed(const InputEvent& event) override;
    /// Sets the listener (an empty one removes it).
    void setListener(Listener listener) { listener_ = std::move(listener); }
    /// While ignored (a replay plays), the window's own play events are dropped:
    /// only closing, resizing and fullscreen still work.
    void ignoreWindowPlay(bool ignore) { ignoreWindowPlay_ = ignore; }
    /// Touch-screen fingers as the game's finger (the page), rather than the
    /// mouse SDL makes of them (the desktop): the first finger down flies.
    void takeFingers(bool take) { takeFingers_ = take; }
    /// One frame of steering by the held keys and sticks.
    void step(float dt);

    /// The mouse's finger, also used by scripted touches.
    Finger& finger() { return finger_; }
    /// The keyboard's and pads' finger.
    StickDrag& stick() { return stick_; }
    Gamepads& gamepads() { return pads_; }
    /// The keys' and pads' focus and its highlight.
    engine::ui::FocusRing& focusRing() { return controls_.focusRing(); }
    /// Whether the game was last sent to the background.
    bool inBackground() const { return background_; }

private:
    engine::Vec2 toFrame(int windowX, int windowY) const;
    engine::Vec2 toDesign(int windowX, int windowY) const;
    bool onBar(int windowX, int windowY) const;
    engine::Vec2 fingerToDesign(float x, float y) const;
    void fingerEvent(const SDL_TouchFingerEvent& e);
    void windowEvent(int event);
    void key(const InputEvent& event);
    void padEvent(const InputEvent& event);
    void resized();
    void toBackground();
    void toForeground();
    void run(Command command);

    SDL_Window* window_;
    AppDelegate* app_;
    Finger finger_;
    StickDrag stick_;
    GameControls controls_{stick_};
    Keyboard keys_;
    Gamepads pads_;
    bool background_ = false;
    bool ignoreWindowPlay_ = false;
    bool takeFingers_ = false;
    bool fingerDown_ = false;
    long long fingerId_ = 0;
    Listener listener_;
};
