#pragma once
#include <string>
#include <utility>
#include <vector>

#include "InputEvent.h"

// A recorded session (--record, --replay), in memory. The file is text, one
// item a line (docs/replay-format.md):
//
//   wingstorm-replay 1
//   build 3f2a9c0d1e4b5a67          the build that recorded it
//   seed 12345                      the random seed
//   option --battle 1               each play option, as on the command line
//   save 1000;0;1;...               the save record the session started from, or "save none"
//   130 down 240 254                then the events, by frame
//   131 frame-time 0.0166666675
//   200 clock 2024-12-23
//   end 6300                        the number of frames the session ran
struct ReplayEntry {
    enum class What { Input, FrameTime, Clock };
    long frame = 0;
    What what = What::Input;
    InputEvent input;   // Input
    float seconds = 0;  // FrameTime: this frame's time step and the next ones'
    int year = 0, month = 0, day = 0; // Clock: the local date the game read
};

struct ReplayFile {
    /// The format this build writes and reads.
    static constexpr int kFormat = 1;
    /// What a replay may hold: more is refused, so a wrong file cannot fill the memory.
    static constexpr std::size_t kMaxEvents = 1000000;
    static constexpr std::size_t kMaxLine = 65536;
    static constexpr long long kMaxBytes = 64LL * 1024 * 1024;

    std::string build;
    long seed = 0;
    std::vector<std::pair<std::string, std::string>> options;
    bool hasSave = false; // false: the session started without a save record
    std::string save;
    std::vector<ReplayEntry> entries; // by frame, in the order they happened
    long endFrame = -1;               // -1: the file has no end line (the run did not finish)
    bool cutLine = false;             // the file ended inside an event line, which was left out
};

/// Reads a replay file; false with `error` naming the file and line that is wrong,
/// or the limit it passes.
bool readReplay(const std::string& path, ReplayFile& out, std::string& error);
/// The header lines, up to and with the save line.
std::string replayHeaderText(const ReplayFile& file);
/// One entry's line, without the line break.
std::string replayEntryLine(const ReplayEntry& entry);

/// Save text with '%' and every byte outside printable ASCII as %XX, so it fits on one line.
std::string escapeSaveText(const std::string& text);
/// The inverse of escapeSaveText; false on a broken escape.
bool unescapeSaveText(const std::string& text, std::string& out);
