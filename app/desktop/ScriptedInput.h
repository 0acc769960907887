#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// Touches read from a file, one per line: "FRAME down|move|up X Y" in design
// points. Blank lines and lines starting with # are skipped.
struct ScriptedTouch {
    long frame;
    enum Kind { Down, Move, Up } kind;
    engine::Vec2 point;
};

/// What a script may hold: more is refused, so a wrong file cannot fill the memory.
constexpr long kMaxScriptedTouches = 1000000;
constexpr std::size_t kMaxScriptLine = 4096;
constexpr long long kMaxScriptBytes = 64LL * 1024 * 1024;

/// Reads a script; false with `error` naming the file and line on a bad line,
/// or saying which limit it passes or why it cannot be read (a folder, say).
bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error);
