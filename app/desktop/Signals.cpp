#include "Signals.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t received = 0;

void onStopSignal(int signal) { received = signal; }
} // namespace

void installStopSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted calls (a save may be waiting on the disk); the
    // handler goes after its first use, so a second signal is not caught.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    // Every signal that asks a process politely to end: a kill, Ctrl-C, and
    // the terminal or session closing under the game.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool stopRequested() { return received != 0; }

const char* stopSignalName()
{
    if (received == SIGTERM) return "SIGTERM";
    if (received == SIGINT) return "SIGINT";
    if (received == SIGHUP) return "SIGHUP";
    return "";
}
