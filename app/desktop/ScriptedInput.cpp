/*
 * Reads a touch script line by line into the caller's list, stopping at the first bad line, then
 * orders the touches by frame. Touches read before a failure stay in the list.
 */
#include "ScriptedInput.h"

#include <algorithm>
#include <sstream>

#include "TextLines.h"

bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error)
{
    TextLines in(path, {kMaxScriptBytes, kMaxScriptLine});
    if (!in.isOpen()) {
        error = "--input: " + in.error();
        return false;
    }
    std::string line;
    while (in.next(line)) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        ScriptedTouch t{};
        std::string kind;
        // A missing or unreadable field fails the whole chain, but text after Y is not looked at.
        if (!(fields >> t.frame >> kind >> t.point.x >> t.point.y) || t.frame < 0 ||
            (kind != "down" && kind != "move" && kind != "up")) {
            error = path + ":" + std::to_string(in.lineNumber()) + ": expected FRAME down|move|up X Y";
            return false;
        }
        if (static_cast<long>(out.size()) >= kMaxScriptedTouches) {
            error = "--input: " + path + " has more than " + std::to_string(kMaxScriptedTouches) + " touches";
            return false;
        }
        t.kind = kind == "down" ? ScriptedTouch::Down : kind == "move" ? ScriptedTouch::Move : ScriptedTouch::Up;
        out.push_back(t);
    }
    if (!in.error().empty()) {
        error = "--input: " + path + " " + in.error();
        return false;
    }
    // The sort must be stable: a down and an up both on frame 10 keep their order in the file,
    // while lines may list frames in any order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return true;
}
