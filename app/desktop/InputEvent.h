#pragma once
#include <string>

#include "engine/base/Geometry.h"

// One thing the host feeds the game: the finger (mouse, touch script or
// pilot) going down, moving or lifting at a design point, a key, a game
// controller's stick or button, the game going to the background or coming
// back. Live window events, scripted touches, the pilot and replays all reach
// the game as these, through SdlInput::feed, so a record of them is a record
// of everything the player did.
struct InputEvent {
    enum class Kind { Down, Move, Up, Key, PadAxis, PadButton, PadRemoved, Background, Foreground };
    enum class KeyPhase { Up, Down, Repeat };

    Kind kind = Kind::Down;
    engine::Vec2 point; // Down, Move, Up: design points
    int pad = 0;        // Pad*: the controller's instance id
    int code = 0;       // Key: SDL scancode; PadAxis: axis; PadButton: button
    int value = 0;      // Key: KeyPhase; PadAxis: -32768..32767; PadButton: 1 pressed, 0 released

    static InputEvent touch(Kind kind, engine::Vec2 point);
    static InputEvent key(int scancode, KeyPhase phase);
    static InputEvent padAxis(int pad, int axis, int value);
    static InputEvent padButton(int pad, int button, bool pressed);
    static InputEvent padRemoved(int pad);
    static InputEvent background();
    static InputEvent foreground();

    bool operator==(const InputEvent& other) const;
};

/// The event as the words of a replay line after its frame number ("down 240 254", "key 79 down").
std::string formatInputEvent(const InputEvent& event);
/// Reads the words formatInputEvent wrote; false (leaving `out` alone) when they are not an event.
bool parseInputEvent(const std::string& words, InputEvent& out);
