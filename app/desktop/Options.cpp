#include "Options.h"

#include <cstdlib>
#include <sstream>

namespace {
bool toLong(const std::string& s, long& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

bool toDouble(const std::string& s, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0';
}

bool toLongList(const std::string& s, std::vector<long>& out)
{
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        long v = 0;
        if (!toLong(item, v) || v < 0) return false;
        out.push_back(v);
    }
    return !out.empty();
}
} // namespace

const char* usageText()
{
    return "usage: wingstorm [options]\n"
           "  --headless              draw offscreen, no window\n"
           "  --no-render             draw nothing (logic only)\n"
           "  --frames N              stop after N frames\n"
           "  --dt SECONDS            fixed frame time (default 1/60 when headless)\n"
           "  --seed N                random seed\n"
           "  --screenshot PATH       write PNG screenshots (PATH may contain %d)\n"
           "  --screenshot-at F1,F2   frames to capture (default: the last)\n"
           "  --resources DIR         resource folder\n"
           "  --save-dir DIR          folder for the save database\n"
           "  --stats                 print frame statistics at exit\n"
           "  --battle PLANE          start a battle with plane 0, 1 or 2 once the menu shows\n"
           "  --props A,B,C,D,E       battle props (0 or 1 each)\n"
           "  --skip-help             treat the tutorial as done (kept if the game saves)\n"
           "  --input FILE            scripted touches: FRAME down|move|up X Y\n"
           "  --trace FILE            write a JSON line of battle state every --trace-every frames\n"
           "  --trace-every N         trace interval in frames (default 60)\n"
           "  --help                  show this text\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Every valued option reads its value here; a missing one is an error.
        auto next = [&](std::string& out, const char* need) {
            if (i + 1 >= argc) {
                error = a + " needs " + need;
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto bad = [&](const char* need) {
            error = a + " needs " + need;
            return false;
        };
        std::string v;
        long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--skip-help") o.skipHelp = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            if (!next(v, "a count") || !toLong(v, o.frames) || o.frames < 1) return bad("a positive whole number");
        } else if (a == "--dt") {
            if (!next(v, "seconds") || !toDouble(v, o.dt) || !(o.dt > 0 && o.dt <= 1)) return bad("seconds between 0 and 1");
        } else if (a == "--seed") {
            if (!next(v, "a number") || !toLong(v, o.seed)) return bad("a whole number");
        } else if (a == "--screenshot") {
            if (!next(o.screenshot, "a file name")) return false;
        } else if (a == "--screenshot-at") {
            if (!next(v, "frame numbers") || !toLongList(v, o.screenshotAt)) return bad("frame numbers like 60,239");
        } else if (a == "--resources") {
            if (!next(o.resources, "a folder")) return false;
        } else if (a == "--save-dir") {
            if (!next(o.saveDir, "a folder")) return false;
        } else if (a == "--battle") {
            if (!next(v, "a plane") || !toLong(v, n) || n < 0 || n > 2) return bad("plane 0, 1 or 2");
            o.battlePlane = static_cast<int>(n);
        } else if (a == "--props") {
            std::vector<long> list;
            if (!next(v, "five numbers") || !toLongList(v, list) || list.size() != 5) return bad("five numbers like 1,0,0,1,0");
            for (long p : list) o.props.push_back(static_cast<int>(p));
        } else if (a == "--input") {
            if (!next(o.inputFile, "a file name")) return false;
        } else if (a == "--trace") {
            if (!next(o.traceFile, "a file name")) return false;
        } else if (a == "--trace-every") {
            if (!next(v, "a count") || !toLong(v, o.traceEvery) || o.traceEvery < 1) return bad("a positive whole number");
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.headless && o.noRender) {
        error = "--headless and --no-render cannot be combined";
        return false;
    }
    return true;
}
