#pragma once
#include "InputEvent.h"

// Whatever takes the host's input events into the game (SdlInput); the pilot
// and replays hand their events to one, as a window's events are.
class InputSink {
public:
    virtual ~InputSink() = default;
    /// Delivers one event to the game now.
    virtual void feed(const InputEvent& event) = 0;
};
