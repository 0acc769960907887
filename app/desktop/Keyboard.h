#pragma once
#include <SDL.h>

#include "Command.h"
#include "engine/base/Geometry.h"

// The keyboard's controls: arrows or WASD steer (held keys give a direction),
// Space is the slay double tap, P or Escape the pause button in a battle and
// the back key elsewhere, Return presses the default button, F1 is the menu
// key and F11 toggles fullscreen. Keys are read by their place on the
// keyboard, so WASD sits under the left hand on any layout.
class Keyboard {
public:
    /// A key went down or up; the command a fresh press asks for (None for
    /// steering keys, auto-repeats and releases).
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
