// Counts the frames an X display shows: every change of the screen's
// contents (the X DAMAGE extension, watched on the root window) for a given
// number of seconds. Drawing that lands within a few milliseconds of the
// last counts as the same frame, so a game that updates its window in
// several pieces per frame is not counted several times. Used by
// scripts/bench to put the games it compares on one footing: frames shown,
// whatever each says of itself.
// At the end it can also keep a picture of the whole screen, as binary PPM,
// to show what was on it while the frames were counted.
// Usage: framecount SECONDS [SCREEN.ppm]   (on $DISPLAY; prints "frames N seconds S")
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

// The channel of a pixel picked out by its visual's mask, as 0..255.
unsigned char channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
}

bool writeScreen(Display* display, const char* path)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    std::FILE* out = image ? std::fopen(path, "wb") : nullptr;
    if (!out) {
        if (image) XDestroyImage(image);
        std::fprintf(stderr, "framecount: cannot write %s\n", path);
        return false;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {channel(p, image->red_mask), channel(p, image->green_mask),
                                          channel(p, image->blue_mask)};
            std::fwrite(rgb, 1, sizeof rgb, out);
        }
    std::fclose(out);
    XDestroyImage(image);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: framecount SECONDS [SCREEN.ppm]\n");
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
    const bool ok = argc <= 2 || writeScreen(display, argv[2]);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
