/*
 * Runs an Xvfb child process for as long as an OwnXvfb lives, and reads window sizes and pixels
 * back from an X server through a libX11 loaded at run time. The child reports its display number
 * over a pipe; a ServerView given that display string opens a connection of its own. Failures show
 * as an empty display, false or an empty vector.
 */
#include "support/XvfbServer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Last: Xlib's macros would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace testing_support {

namespace {
// Limit for each wait on the pipe, so it starts afresh with every byte.
constexpr int kStartSeconds = 10;

using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);
using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
} // namespace

OwnXvfb::OwnXvfb(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd the server picks a free display number itself and writes it to the pipe; 800
    // x 900 gives the screen "800x900x24".
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end closed, a server that dies early ends the read loop by end
    // of file instead of by the timeout.
    close(fds[1]);
    // Zero means no child: the read loop is skipped and the destructor has nothing to stop.
    if (!started) pid_ = 0;
    // Xvfb writes the number and then a newline, and gives up if the pipe is
    // gone before the newline is in: read the whole line before closing it.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ && number.find('\n') == std::string::npos && poll(&p, 1, kStartSeconds * 1000) == 1 &&
           read(fds[0], &c, 1) == 1)
        number += c;
    // "99" and a newline become ":99"; without the newline display_ stays empty.
    if (number.find('\n') != std::string::npos) display_ = ":" + std::to_string(std::atoi(number.c_str()));
    close(fds[0]);
}

OwnXvfb::~OwnXvfb()
{
    if (!pid_) return;
    kill(pid_, SIGTERM);
    // Reaps the child, and blocks until it has really exited.
    waitpid(pid_, nullptr, 0);
}

ServerView::ServerView(const std::string& display)
{
    library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    auto open = reinterpret_cast<OpenDisplay>(dlsym(library_, "XOpenDisplay"));
    // Connects only if the close and image functions exist too, so an open display_ lets the
    // destructor and pixels() use them unchecked.
    if (open && dlsym(library_, "XCloseDisplay") && dlsym(library_, "XGetImage")) display_ = open(display.c_str());
}

ServerView::~ServerView()
{
    if (display_) reinterpret_cast<CloseDisplay>(dlsym(library_, "XCloseDisplay"))(static_cast<Display*>(display_));
}

bool ServerView::size(unsigned long window, int& width, int& height)
{
    auto get = display_ ? reinterpret_cast<GetGeometry>(dlsym(library_, "XGetGeometry")) : nullptr;
    if (!get) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // On failure width and height keep the caller's values.
    if (!get(static_cast<Display*>(display_), window, &root, &x, &y, &w, &h, &border, &depth)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::vector<uint32_t> ServerView::pixels(unsigned long window, int width, int height)
{
    std::vector<uint32_t> out;
    int realW = 0, realH = 0;
    // Reading past the window's edges is an X error, which ends the process.
    if (!size(window, realW, realH) || realW != width || realH != height) return out;
    auto get = reinterpret_cast<GetImage>(dlsym(library_, "XGetImage"));
    XImage* image = get(static_cast<Display*>(display_), window, 0, 0, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Row by row from the top, so pixel (x, y) lands at y * width + x; the mask drops anything
    // above the 24 colour bits.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    // Like XGetPixel, a macro calling through the image's own function table, so it needs no
    // dlsym.
    XDestroyImage(image);
    return out;
}

} // namespace testing_support
