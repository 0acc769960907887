#pragma once
#include <SDL.h>

#include <map>

#include "Command.h"
#include "engine/base/Geometry.h"

// Game controllers, plugged in and out while the game runs: the left stick
// and the d-pad steer in a battle and move the focus on screens and panels
// (a d-pad press, or the stick pushed well over, one step; the stick must
// come back towards the centre before its next step); A is the slay double
// tap (Confirm outside a battle), Start the pause button (Confirm outside a
// battle), B the pause button in a battle and the back or close button
// elsewhere, X and Y the super attack. A stick at rest inside the dead zone
// counts as centred, and the way from the dead zone's edge to full tilt is
// stretched over the whole range, so the plane neither drifts nor jumps.
class Gamepads {
public:
    /// Fraction of the stick's travel, from the centre, that counts as centred.
    static constexpr float kDeadZone = 0.25f;
    /// Tilt past which the stick moves the focus one step, and back under which it is ready for the next.
    static constexpr float kFocusPush = 0.6f;
    static constexpr float kFocusRest = 0.35f;

    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    /// Closes every controller it opened.
    ~Gamepads();

    /// Handles a controller event (plugged, unplugged, stick, button); the
    /// command a button press asks for, None for anything else.
    Command handle(const SDL_Event& e);
    /// Where the sticks and d-pads point together, x right and y up (not cut to length 1).
    engine::Vec2 direction() const;
    /// Controllers opened and not unplugged.
    int connected() const;

    /// A stick position (each axis -1..1, y down as SDL gives it) after the dead zone, y up.
    static engine::Vec2 stickDirection(float x, float y);

private:
    struct Pad {
        SDL_GameController* controller = nullptr; // null for a pad known only by its events
        float stickX = 0, stickY = 0;             // -1..1 as reported, y down
        bool up = false, down = false, left = false, right = false;
        bool stickStepped = false; // the stick moved the focus and has not come back yet
    };
    Command stickFocus(Pad& pad);

    void plugged(int deviceIndex);
    void unplugged(SDL_JoystickID id);
    Command button(Pad& pad, Uint8 button, bool pressed);

    std::map<SDL_JoystickID, Pad> pads_;
};
