/*
 * Parses a touch script line by line into a list ordered by frame, stopping at the first bad line;
 * what was read before it stays in the output, unsorted.
 */
#include "ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read input script " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream fields(line);
        ScriptedTouch t{};
        std::string kind;
        // Reading stops after Y, so a trailing carriage return or further words on the line are
        // ignored.
        if (!(fields >> t.frame >> kind >> t.point.x >> t.point.y) || t.frame < 0 ||
            (kind != "down" && kind != "move" && kind != "up")) {
            error = path + ":" + std::to_string(lineNo) + ": expected FRAME down|move|up X Y";
            return false;
        }
        t.kind = kind == "down" ? ScriptedTouch::Down : kind == "move" ? ScriptedTouch::Move : ScriptedTouch::Up;
        out.push_back(t);
    }
    // Stable, so touches of the same frame keep their order in the file: a down and an up both at
    // frame 30 stay down first.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return true;
}
