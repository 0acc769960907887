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

/// Reads a script; false with `error` naming the file and line on a bad line.
bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error);
