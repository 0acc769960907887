#pragma once
#include <SDL.h>

#include "Command.h"
#include "engine/base/Geometry.h"

// The keyboard's controls: arrows or WASD steer in a battle (held keys give a
// direction) and move the focus on screens and panels (each press and
// auto-repeat one step); Space is the slay double tap in a battle and presses
// the focused button elsewhere, as Return does; X is the super attack; P or
// Escape the pause button in a battle and the back or close button
// elsewhere; F1 is the menu key and F11 toggles fullscreen. Keys are read by
// their place on the keyboard, so WASD sits under the left hand on any layout.
class Keyboard {
public:
    /// A key went down or up; the command a press asks for (None for
    /// releases, and for auto-repeats of anything but the focus moves).
    Command handle(const SDL_KeyboardEvent& key);
    /// Where the held steering keys point: each axis -1, 0 or 1 (x right, y up).
    engine::Vec2 direction() const;
    /// Forgets every held key (the window lost the keyboard, so their releases never come).
    void releaseAll();

private:
    enum Way { Left, Right, Up, Down, kWays };
    // Arrow and letter keys are held apart: letting go of one leaves the other held.
    bool arrows_[kWays] = {};
    bool letters_[kWays] = {};
};
