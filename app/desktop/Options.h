#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DebugSpawns.h"

// The command line of the desktop host. One table of options (Options.cpp)
// drives both the parser and the usage text.
struct Options {
    bool headless = false;     // offscreen renderer, no window
    bool noRender = false;     // null renderer
    int frameWidth = 0;        // headless frame size in pixels; 0: the design size
    int frameHeight = 0;
    long frames = -1;          // stop after this many frames (-1: run until closed)
    double dt = -1;            // fixed frame time; -1: 1/60 headless, measured in a window
    long seed = -1;            // random seed; -1: from the clock
    std::string screenshot;    // PNG path, may hold %d for the frame number
    std::vector<long> screenshotAt;
    std::string resources;     // resource root
    std::string saveDir;       // writable directory
    bool stats = false;
    bool mute = false;         // start with all sound off (the menu's music box shows it)
    bool sound = false;        // headless too: play the sound (the mix keeps step with a fixed frame time)
    bool fullscreen = false;   // the window fills the screen (F11 toggles)
    // Battle shortcuts and scripted play.
    int battlePlane = -1;
    std::vector<int> props;
    bool skipHelp = false;
    std::string inputFile;
    // Testing aids: enemies placed at battle frames, and the power a battle starts with.
    std::vector<SpawnEntry> spawns;
    int startPower = 0;
    bool undying = false;
    std::string traceFile;
    long traceEvery = 60;
    // The pilot, and recording and replaying a session.
    bool autoplay = false;
    std::string recordFile;
    std::string replayFile;
    bool help = false;
    bool version = false;      // print the name, version and build, then exit
    // Every option given, in command-line order, as name and value ("" for a flag).
    std::vector<std::pair<std::string, std::string>> given;
};

/// One entry of the option table.
struct OptionEntry {
    const char* name;  // "--frames"
    const char* value; // what follows it in the usage text ("N"), or null for a flag
    const char* help;  // one line for the usage text
    /// Stores the value; false with `need` saying what the value must be.
    bool (*apply)(Options& options, const std::string& value, std::string& need);
};

/// Every option, in the order the usage text lists them.
const std::vector<OptionEntry>& optionTable();
/// Parses argv; false with `error` set on a bad option.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// Applies one option by name as the command line would; false with `error` set.
bool applyOption(Options& out, const std::string& name, const std::string& value, std::string& error);
/// True for the options that change how the game plays (a replay records them and takes no others).
bool isPlayOption(const std::string& name);
/// The usage text, made from the option table.
const std::string& usageText();
