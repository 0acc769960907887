#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// Shows the rasteriser's frames in an X11 window without ever waiting for the
// X server. SDL's own window-surface update ends every frame with a round
// trip, and each message the server sends back costs the client library an
// allocation; here the frame goes out as one PutImage request on a connection
// of our own and nothing comes back, so a steady frame allocates nothing.
// The pixels travel over the socket, so the frame's memory is ours again as
// soon as show() returns, and a full socket paces us as the server drains it.
// libX11 is loaded at run time, as SDL loads it: no link dependency.
class X11Present {
public:
    /// A presenter for `window` when SDL shows it through X11 and its visual takes our 0x00RRGGBB pixels as
    /// they are; otherwise null with `why` set (left empty when the window is not on X11 at all).
    static std::unique_ptr<X11Present> open(SDL_Window* window, std::string& why);
    /// Sends whatever is still queued and closes our connection (SDL's is not touched).
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    /// Sends `width` x `height` pixels, `pitch` pixels a row, to the window's top-left corner.
    void show(const uint32_t* pixels, int width, int height, int pitch);
    /// How the frames reach the display, for the renderer's description.
    static std::string path();
    /// X errors our connection has met since the process started (ours are never passed to SDL's handler).
    static unsigned long errorsSeen();

    struct Connection;

private:
    explicit X11Present(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> x_;
};

} // namespace engine
