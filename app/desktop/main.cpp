// The desktop host's entry: read the command line, then run the game the way
// a phone would: prepare, open a display, start, run frames, shut down.
#include <cstdio>
#include <exception>
#include <new>

#include "Host.h"
#include "Options.h"
#include "VersionLine.h"

namespace {

// The process's status when the memory (or another resource: a thread) ran out.
constexpr int kOutOfMemory = 1;

int play(Host& host)
{
    if (!host.prepare()) return host.exitCode();
    host.openDisplay();
    host.startGame();
    while (host.running()) host.runFrame();
    return host.shutDown();
}

// After the memory ran out during play, the record is still saved if the
// shutdown can do it; a second failure there ends the process with the message.
int playWithoutRunningOutOfMemory(Host& host)
{
    try {
        return play(host);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "wingstorm: out of memory; saving and leaving\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wingstorm: out of resources (%s); saving and leaving\n", e.what());
    }
    try {
        host.shutDown();
    } catch (const std::exception&) {
        std::fprintf(stderr, "wingstorm: out of memory again while leaving; the record may not be saved\n");
    }
    return kOutOfMemory;
}

} // namespace

int main(int argc, char** argv)
{
    try {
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
        return playWithoutRunningOutOfMemory(host);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wingstorm: out of memory (%s)\n", e.what());
        return kOutOfMemory;
    }
}
