#pragma once
#include <ctime>

#include "ReplayFile.h"

class InputSink;

// Plays a recorded session's entries back at their frames (--replay): input
// events go to the game as the window's did, time steps set the frame time,
// and the dates the recording game read from the clock are handed out again
// in the order it read them.
class ReplayPlayer {
public:
    /// Plays `file`; frames step by `defaultSeconds` until a frame-time entry says otherwise.
    ReplayPlayer(ReplayFile file, float defaultSeconds);

    /// Delivers every entry of `frame` (and any earlier one not yet delivered).
    void deliver(long frame, InputSink& sink);
    /// The time step of the frame delivered last.
    float frameSeconds() const { return seconds_; }
    /// The next date the recording read; past the last one the last again (today's when it read none).
    std::tm nextClock();
    /// Frames the recorded session ran, or -1 when its file has no end line.
    long endFrame() const { return file_.endFrame; }

private:
    ReplayFile file_;
    std::size_t next_ = 0;
    std::size_t nextClock_ = 0;
    float seconds_;
};
