#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FrameTarget.h"

struct SDL_Window;

namespace engine {

// Shows the rasteriser's frames in an X11 window without ever waiting for the
// X server. SDL's own window-surface update ends every frame with a round
// trip, and each message the server sends back costs the client library an
// allocation; here nothing comes back, so a steady frame allocates nothing.
//
// On a connection of our own (window ids are the server's, so it draws into
// SDL's window; SDL's connection keeps its events) the frames are drawn into
// memory shared with the server. Each frame is
// one MIT-SHM put followed by a one-pixel put of the frame's number into a
// pixmap that lives in the same shared memory: the server handles a
// client's requests in order, so once that pixel reads N it has copied
// frame N out, and its memory may be drawn again. Those two requests are
// written straight onto a second connection that never asks for a reply
// (Xlib would make a round trip, and allocate its reply, every 65536
// requests to keep count of them). Where memory cannot be shared (a remote
// display) the frame goes as one PutImage request through Xlib instead,
// which costs a copy more but still waits for nothing.
// libX11, libXext and libxcb are loaded at run time, as SDL loads them.
class X11Present : public FrameTarget {
public:
    /// A presenter for `window` when SDL shows it through X11 and its visual takes our 0x00RRGGBB pixels as
    /// they are; otherwise null with `why` set (left empty when the window is not on X11 at all).
    static std::unique_ptr<X11Present> open(SDL_Window* window, std::string& why);
    /// Closes our connection (SDL's is not touched) and frees the buffers.
    ~X11Present() override;
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    /// The window's size in a buffer of frameOfSize.
    FrameMemory frameToDraw(int maxSide) override;
    /// Sends the frame, with a round trip to the server when `picturesChanged`.
    void show(bool picturesChanged) override;
    /// How the frames reach the display, for the renderer's description.
    std::string description() const override;
    /// X errors our connections have met since the process started (ours never reach SDL's error handler).
    static unsigned long errorsSeen();

    struct Connection;

private:
    X11Present(SDL_Window* window, std::unique_ptr<Connection> connection);
    /// Memory for the next frame, `width` x `height` pixels of 0x00RRGGBB, `width` pixels a row, once the
    /// server is done with it; null (with a log line) if none of that size can be had.
    uint32_t* frameOfSize(int width, int height);
    /// Sends the frame drawn into the memory frameOfSize gave last.
    void send();
    /// One round trip to the server now. Xlib makes one of its own (and allocates its reply) every 65536 or
    /// so requests to keep its sequence numbers; taken at a frame that loads anyway, it never falls in play.
    void roundTrip();

    [[maybe_unused]] SDL_Window* window_; // read for its size (not in the browser, which has no X server)
    std::unique_ptr<Connection> x_;
};

} // namespace engine
