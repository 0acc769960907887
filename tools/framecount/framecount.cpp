// Counts the frames an X display shows: every change of the screen's
// contents (the X DAMAGE extension, watched on the root window) for a given
// number of seconds. Drawing that lands within a few milliseconds of the
// last counts as the same frame, so a game that updates its window in
// several pieces per frame is not counted several times. Used by
// scripts/bench to put the games it compares on one footing: frames shown,
// whatever each says of itself.
// Usage: framecount SECONDS   (on $DISPLAY; prints "frames N seconds S")
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
// Pieces of one frame arrive closer together than this; frames, further apart.
constexpr double kSameFrameSeconds = 0.004;
constexpr int kPollMillis = 50;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: framecount SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "framecount: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "framecount: the display has no DAMAGE extension\n");
        return 1;
    }
    Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    XSync(display, False);

    long frames = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start - std::chrono::seconds(1);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (since(start) < seconds) {
        if (!XPending(display)) {
            poll(&fd, 1, kPollMillis);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify) continue;
        XDamageSubtract(display, damage, None, None);
        if (since(last) >= kSameFrameSeconds) ++frames;
        last = Clock::now();
    }
    std::printf("frames %ld seconds %.3f\n", frames, since(start));
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
