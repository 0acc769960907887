#pragma once

namespace engine {

/// What the player last played with: a finger (or the mouse), the keyboard or a game pad.
enum class InputDevice { Touch, Keyboard, Gamepad };

/// Told by the host as input comes in; screens that explain the controls read it.
void setLastInputDevice(InputDevice device);
/// Touch until the host says otherwise.
InputDevice lastInputDevice();

} // namespace engine
