/*
 * Sets the window's icon and switches fullscreen by one of two routes. setFullscreen() asks
 * onBareX11() on each call: without a window manager fillScreenByHand() moves and resizes the
 * window itself, otherwise SDL's desktop fullscreen is used. The shared handMade record holds the
 * window enlarged by hand and its former rectangle, which isFullscreen() reads and the way back
 * restores.
 */
#include "Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace {

// The window's place before it was moved over the screen by hand (bare X only).
struct HandMadeFullscreen {
    SDL_Window* window = nullptr; // the window that fills the screen now, or null
    SDL_Rect before{};
};
HandMadeFullscreen handMade;

#if defined(SDL_VIDEO_DRIVER_X11) // the desktop's X11; a page has no such window
// A window manager announces itself with this property on the root window (EWMH).
constexpr const char* kWmCheck = "_NET_SUPPORTING_WM_CHECK";
constexpr unsigned long kWindowAtom = 33; // XA_WINDOW

// The libX11 calls the check needs, from the library SDL has loaded already.
struct X11Calls {
    using InternAtom = unsigned long (*)(Display*, const char*, int);
    using GetProperty = int (*)(Display*, unsigned long, unsigned long, long, long, int, unsigned long,
                                unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    InternAtom internAtom = nullptr;
    GetProperty getProperty = nullptr;
    Free free = nullptr;
    bool ok() const { return internAtom && getProperty && free; }
};

// The lookup runs on the first call only. A missing library or symbol leaves null pointers, which
// ok() reports. The library handle is never closed, since the cached pointers must stay valid.
X11Calls x11Calls()
{
    static X11Calls calls = [] {
        X11Calls c;
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return c;
        c.internAtom = reinterpret_cast<X11Calls::InternAtom>(dlsym(lib, "XInternAtom"));
        c.getProperty = reinterpret_cast<X11Calls::GetProperty>(dlsym(lib, "XGetWindowProperty"));
        c.free = reinterpret_cast<X11Calls::Free>(dlsym(lib, "XFree"));
        return c;
    }();
    return calls;
}

bool hasWindowManager(Display* display, unsigned long root)
{
    X11Calls x = x11Calls();
    if (!x.ok()) return true; // cannot tell: leave it to SDL
    // The 1 asks only for an atom that already exists; 0 means no program on this display has used
    // the name, so no manager has announced itself.
    unsigned long atom = x.internAtom(display, kWmCheck, 1);
    if (atom == 0) return false;
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    // A property that is not set still gives status 0, but with type 0 and no items, so all three
    // values are checked below.
    int status = x.getProperty(display, root, atom, 0, 1, 0, kWindowAtom, &type, &format, &items, &after, &data);
    bool found = status == 0 && type == kWindowAtom && items > 0;
    if (data) x.free(data);
    return found;
}

#endif

void fillScreenByHand(SDL_Window* window, bool on)
{
    if (on) {
        // A repeated "on" must stop here, or the full-screen rectangle would overwrite the saved
        // one and the way back would be lost.
        if (handMade.window == window) return;
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) {
            engine::log("window: cannot go fullscreen (%s)", SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(window, &handMade.before.x, &handMade.before.y);
        SDL_GetWindowSize(window, &handMade.before.w, &handMade.before.h);
        handMade.window = window;
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        return;
    }
    if (handMade.window != window) return;
    handMade.window = nullptr;
    SDL_SetWindowSize(window, handMade.before.w, handMade.before.h);
    SDL_SetWindowPosition(window, handMade.before.x, handMade.before.y);
}

} // namespace

bool setWindowIcon(SDL_Window* window, const std::string& imageFile)
{
    engine::Image image;
    std::string error;
    SDL_Surface* icon = nullptr;
    if (image.loadFile(imageFile, error)) {
        // The surface borrows the image's pixels instead of copying them, so `image` must outlive
        // it. A row is width * 4 bytes: 64 pixels take 256.
        icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32, image.width * 4,
                                                  SDL_PIXELFORMAT_RGBA32);
        if (!icon) error = SDL_GetError();
    }
    if (!icon) {
        engine::log("window: no icon (%s)", error.c_str());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool onBareX11(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    return !hasWindowManager(display, DefaultRootWindow(display));
#else
    (void)window;
    return false;
#endif
}

void setFullscreen(SDL_Window* window, bool on)
{
    if (onBareX11(window)) {
        fillScreenByHand(window, on);
        return;
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::log("window: cannot %s fullscreen (%s)", on ? "go" : "leave", SDL_GetError());
}

bool isFullscreen(SDL_Window* window)
{
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test covers
    // both; the hand-made kind sets no flag and needs the first test.
    return handMade.window == window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}
