/*
 * Turns the words of the command line into an Options struct, driven by one table whose entries
 * pair an option's name and help with a small function that checks and stores its value.
 * parseOptions walks argv, pairs each name with its value and hands both to applyOption, which
 * runs the entry's function and logs the option in `given`. Once the whole line is read, the rules
 * on combinations are checked, the replay one by searching `given`. The usage text is built from
 * the same table, so a new entry reaches the parser and the help together.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// Whole numbers are read strictly: no trailing text, nothing outside [lo, hi]
// (a value past the range of a long is refused, not clamped).
bool toLong(const std::string& s, long lo, long hi, long& out)
{
    // strtol would read an empty text as 0 with the end pointer on the terminator, which passes
    // the test below wherever 0 is in range.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old ERANGE
    // must be wiped first.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // For "60s" the end pointer stops at the s and the text is refused. `out` is written only
    // after these tests, so a refused value leaves it as it was.
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The same strict reading for a fraction, except that `lo` itself is excluded: with limits 0 and
// 1, 0 is refused and 1 accepted, which keeps a frame time above zero.
bool toDouble(const std::string& s, double lo, double hi, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads words such as "inf" and "nan". The isfinite test is needed for nan because
    // both range comparisons are false for it.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || v <= lo || v > hi) return false;
    out = v;
    return true;
}

// Reads numbers separated by commas, each held to the same limits; one bad item refuses the whole
// list. The result replaces `out` instead of adding to it, so a repeated option keeps only its
// last list.
bool toLongList(const std::string& s, long lo, long hi, std::vector<long>& out)
{
    std::stringstream in(s);
    std::string item;
    std::vector<long> list;
    while (std::getline(in, item, ',')) {
        long v = 0;
        // An empty item, as in "60,,239", fails here because toLong refuses empty text.
        if (!toLong(item, lo, hi, v)) return false;
        list.push_back(v);
    }
    // An empty text yields no items at all, so the loop never gets to refuse it.
    if (list.empty()) return false;
    out = std::move(list);
    return true;
}

// A billion frames is over six months of play at 60 frames a second.
constexpr long kMaxFrames = 1000000000L;
constexpr long kLongMax = std::numeric_limits<long>::max();
// The largest headless frame side: past a phone's or a 4K screen's.
constexpr long kMaxFrameSide = 8192;

// Returns false so that an entry can write `read || needs`: the message is set only when reading
// failed, and the whole expression is the entry's result.
bool needs(std::string& need, const char* what)
{
    need = what;
    return false;
}

// Each function returns true once the value is stored. Flags return the assignment itself, which
// is true; text options use the comma operator to assign and then give true. The lambdas capture
// nothing, as `apply` is a plain function pointer.
const std::vector<OptionEntry> kOptions = {
    {"--headless", nullptr, "draw offscreen, no window (same pixels as the window)",
     [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
    {"--size", "WxH", "headless: draw W x H pixels, the design screen fitted into them as in a window that size",
     [](Options& o, const std::string& v, std::string& need) {
         // "1081x1801" splits at index 4 into 1081 and 1801. A second x stays in the height part,
         // where toLong refuses it as trailing text. Both sides go into locals first, so a bad
         // height does not leave a new width behind.
         const std::size_t x = v.find('x');
         long w = 0, h = 0;
         if (x == std::string::npos || !toLong(v.substr(0, x), 1, kMaxFrameSide, w) ||
             !toLong(v.substr(x + 1), 1, kMaxFrameSide, h))
             return needs(need, "width x height in pixels, each 1 to 8192, like 1081x1801");
         o.frameWidth = static_cast<int>(w);
         o.frameHeight = static_cast<int>(h);
         return true;
     }},
    {"--no-render", nullptr, "draw nothing (logic only)",
     [](Options& o, const std::string&, std::string&) { return o.noRender = true; }},
    {"--frames", "N", "stop after N frames and exit 0",
     [](Options& o, const std::string& v, std::string& need) {
         // Zero and negative counts are refused, so the -1 that means no limit cannot be typed.
         return toLong(v, 1, kMaxFrames, o.frames) || needs(need, "a whole number from 1 to 1000000000");
     }},
    {"--dt", "SECONDS", "fixed frame time (default 1/60 s when headless; measured in a window)",
     [](Options& o, const std::string& v, std::string& need) {
         return toDouble(v, 0, 1, o.dt) || needs(need, "seconds above 0 and at most 1");
     }},
    {"--seed", "N", "random seed, for reproducible runs",
     [](Options& o, const std::string& v, std::string& need) {
         // Negative seeds are refused because -1 in Options stands for a seed taken from the
         // clock.
         return toLong(v, 0, kLongMax, o.seed) || needs(need, "a whole number of 0 or more");
     }},
    {"--screenshot", "PATH", "write PNG screenshots; PATH may contain %d for the frame number",
     [](Options& o, const std::string& v, std::string&) { return o.screenshot = v, true; }},
    {"--screenshot-at", "F1,F2,...", "frames to capture (default: the last)",
     [](Options& o, const std::string& v, std::string& need) {
         return toLongList(v, 0, kMaxFrames, o.screenshotAt) || needs(need, "frame numbers like 60,239");
     }},
    {"--resources", "DIR", "resource folder (default: ../share/wingstorm or ../Resources from the game)",
     [](Options& o, const std::string& v, std::string&) { return o.resources = v, true; }},
    {"--save-dir", "DIR", "folder of the save database save.db",
     [](Options& o, const std::string& v, std::string&) { return o.saveDir = v, true; }},
    {"--stats", nullptr, "at exit: frames, update and draw time per frame, draw calls and quads per frame",
     [](Options& o, const std::string&, std::string&) { return o.stats = true; }},
    {"--mute", nullptr, "start with all sound off (the menu's music box turns it on)",
     [](Options& o, const std::string&, std::string&) { return o.mute = true; }},
    {"--sound", nullptr,
     "headless too: play the sound on SDL_AUDIODRIVER's device; with a fixed frame time the mix keeps step with the frames (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=F writes it to F)",
     [](Options& o, const std::string&, std::string&) { return o.sound = true; }},
    {"--fullscreen", nullptr, "fill the screen instead of a window (F11 toggles)",
     [](Options& o, const std::string&, std::string&) { return o.fullscreen = true; }},
    {"--battle", "PLANE", "once the menu shows, start a battle with plane 0, 1 or 2",
     [](Options& o, const std::string& v, std::string& need) {
         long n = 0;
         if (!toLong(v, 0, 2, n)) return needs(need, "plane 0, 1 or 2");
         o.battlePlane = static_cast<int>(n);
         return true;
     }},
    {"--props", "A,B,C,D,E", "battle props, 0 or 1 each (armour, extra life, faster energy, stronger bullets, better drops)",
     [](Options& o, const std::string& v, std::string& need) {
         std::vector<long> list;
         // The count is checked apart from the limits: 1,0,0,1 holds good numbers but is refused
         // for being four.
         if (!toLongList(v, 0, 1, list) || list.size() != 5) return needs(need, "five numbers 0 or 1, like 1,0,0,1,0");
         o.props.assign(list.begin(), list.end());
         return true;
     }},
    {"--skip-help", nullptr, "treat the tutorial as done (kept if the game saves)",
     [](Options& o, const std::string&, std::string&) { return o.skipHelp = true; }},
    {"--spawn", "ENTRY,...", "testing aid: place ships and formations at battle frames, e.g. e2t3@120,f4@600 (see the README)",
     [](Options& o, const std::string& v, std::string& need) {
         std::string error;
         if (parseSpawnList(v, o.spawns, error)) return true;
         need = "entries like e2t3@120: " + error;
         return false;
     }},
    {"--power", "LEVEL", "testing aid: start battles at weapon power 0..7",
     [](Options& o, const std::string& v, std::string& need) {
         long n = 0;
         if (!toLong(v, 0, 7, n)) return needs(need, "a power level from 0 to 7");
         o.startPower = static_cast<int>(n);
         return true;
     }},
    {"--undying", nullptr, "testing aid: the plane never loses its last point of life",
     [](Options& o, const std::string&, std::string&) { return o.undying = true; }},
    {"--input", "FILE", "scripted touches, one per line: FRAME down|move|up X Y in design points",
     [](Options& o, const std::string& v, std::string&) { return o.inputFile = v, true; }},
    {"--trace", "FILE", "one JSON line of battle state every --trace-every frames",
     [](Options& o, const std::string& v, std::string&) { return o.traceFile = v, true; }},
    {"--trace-every", "N", "trace interval in frames (default 60)",
     [](Options& o, const std::string& v, std::string& need) {
         return toLong(v, 1, kMaxFrames, o.traceEvery) || needs(need, "a whole number from 1 to 1000000000");
     }},
    {"--autoplay", nullptr, "the pilot plays: menus, the tutorial, battles, revives and play again (seeded by --seed)",
     [](Options& o, const std::string&, std::string&) { return o.autoplay = true; }},
    {"--record", "FILE", "write the seed, the play options and every input event by frame to FILE",
     [](Options& o, const std::string& v, std::string&) { return o.recordFile = v, true; }},
    {"--replay", "FILE", "play a recorded session back (its seed and play options come from FILE)",
     [](Options& o, const std::string& v, std::string&) { return o.replayFile = v, true; }},
    {"--version", nullptr, "print the game's name, version and build, then exit",
     [](Options& o, const std::string&, std::string&) { return o.version = true; }},
    {"--help", nullptr, "show this text",
     [](Options& o, const std::string&, std::string&) { return o.help = true; }},
};

// What a replay takes from its file: a run is repeated exactly by these, the
// seed and the input events. The rest only say how the run is watched.
const char* const kPlayOptions[] = {"--dt", "--seed", "--battle", "--props", "--skip-help",
                                    "--spawn", "--power", "--undying", "--mute"};

// Ways of feeding the game input that a replay's own events would fight with.
const char* const kInputOptions[] = {"--input", "--autoplay", "--record"};

const OptionEntry* findOption(const std::string& name)
{
    // -h has no entry of its own and borrows that of --help.
    std::string wanted = name == "-h" ? "--help" : name;
    for (const OptionEntry& option : kOptions)
        if (wanted == option.name) return &option;
    return nullptr;
}

} // namespace

// What the keys and pads do, in a window.
const char* const kControlsText =
    "keys (in a window; the mouse is the finger):\n"
    "  arrows or WASD          fly the plane; elsewhere move the focus between buttons\n"
    "  Space                   slay attack; elsewhere press the focused button\n"
    "  Return                  press the focused button\n"
    "  X                       super attack\n"
    "  Escape or P             pause a battle; elsewhere the back or close button\n"
    "  F1                      the menu key\n"
    "  F11                     fullscreen on and off\n"
    "game pad:\n"
    "  left stick or d-pad     fly the plane; elsewhere move the focus\n"
    "  A                       slay attack; elsewhere press the focused button\n"
    "  X or Y                  super attack\n"
    "  B                       pause a battle; elsewhere the back or close button\n"
    "  Start                   pause a battle; elsewhere press the focused button\n";

const std::vector<OptionEntry>& optionTable() { return kOptions; }

const std::string& usageText()
{
    static const std::string text = [] {
        std::string out = "usage: wingstorm [options]\n";
        for (const OptionEntry& option : kOptions) {
            std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
            // The left column is 26 wide: "  --frames N" is 12 long and gets 14 spaces. The
            // --screenshot-at entry is 27 long, so it takes two spaces to stay apart from its
            // help.
            if (left.size() < 26) left.resize(26, ' ');
            else left += "  ";
            out += left + option.help + "\n";
        }
        out += "\n" + std::string(kControlsText);
        return out;
    }();
    return text;
}

bool isPlayOption(const std::string& name)
{
    for (const char* play : kPlayOptions)
        if (name == play) return true;
    return false;
}

bool applyOption(Options& o, const std::string& name, const std::string& value, std::string& error)
{
    const OptionEntry* option = findOption(name);
    if (!option) {
        error = "unknown option " + name;
        return false;
    }
    std::string need;
    if (!option->apply(o, value, need)) {
        error = name + " needs " + need + " (got \"" + value + "\")";
        return false;
    }
    // Logged only after the entry accepted the value, and under the name as typed.
    // checkReplayAlone searches this list, so an option set without it would escape that check.
    o.given.emplace_back(name, value);
    return true;
}

namespace {

// A replay brings its own seed, play options and input.
bool checkReplayAlone(const Options& o, std::string& error)
{
    if (o.replayFile.empty()) return true;
    for (const auto& option : o.given) {
        // Names are compared, not stored values: --power 0 clashes with a replay although it
        // leaves startPower at its default.
        bool clashes = isPlayOption(option.first);
        for (const char* input : kInputOptions) clashes = clashes || option.first == input;
        if (clashes) {
            error = "--replay takes the seed, the play options and the input from its file; " + option.first +
                    " cannot be combined with it";
            return false;
        }
    }
    return true;
}

} // namespace

// Options are applied as they are met, so a later one overrides an earlier one of the same name,
// and on failure `o` keeps what came before the bad word.
bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const OptionEntry* option = findOption(name);
        if (!option) {
            error = "unknown option " + name;
            return false;
        }
        std::string value;
        // The next word is taken as the value whatever it looks like: in "--frames -5" the -5 goes
        // to the entry, which refuses it by range.
        if (option->value) {
            if (i + 1 >= argc) {
                error = name + " needs " + option->value;
                return false;
            }
            value = argv[++i];
        }
        if (!applyOption(o, name, value, error)) return false;
    }
    // Tested after the loop, so the order of the two on the command line does not matter.
    if (o.headless && o.noRender) {
        error = "--headless and --no-render cannot be combined";
        return false;
    }
    return checkReplayAlone(o, error);
}
