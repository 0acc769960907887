// The desktop host's entry: read the command line, then run the game the way
// a phone would: prepare, open a display, start, run frames, shut down.
#include <cstdio>

#include "Host.h"
#include "Options.h"
#include "VersionLine.h"

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wingstorm: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(versionLine().c_str());
        return 0;
    }
    Host host(options);
    if (!host.prepare()) return host.exitCode();
    host.openDisplay();
    host.startGame();
    while (host.running()) host.runFrame();
    return host.shutDown();
}
