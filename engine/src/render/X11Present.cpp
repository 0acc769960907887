#include "render/X11Present.h"

#include <cstring>
#include <string>

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
// The extension hooks (XESetError, xError) are declared here; it also defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace engine {

namespace {

constexpr const char* kLibrary = "libX11.so.6";
// Our pixels: 32 bits each, 0x00RRGGBB in the machine's byte order.
constexpr int kDepth = 24;
constexpr int kBitsPerPixel = 32;
constexpr unsigned long kRedMask = 0x00FF0000ul, kGreenMask = 0x0000FF00ul, kBlueMask = 0x000000FFul;

// The few libX11 entry points we use, looked up once.
struct Xlib {
    decltype(&::XOpenDisplay) openDisplay = nullptr;
    decltype(&::XCloseDisplay) closeDisplay = nullptr;
    decltype(&::XDisplayString) displayString = nullptr;
    decltype(&::XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&::XListPixmapFormats) listPixmapFormats = nullptr;
    decltype(&::XImageByteOrder) imageByteOrder = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XCreateGC) createGC = nullptr;
    decltype(&::XFreeGC) freeGC = nullptr;
    decltype(&::XInitImage) initImage = nullptr;
    decltype(&::XPutImage) putImage = nullptr;
    decltype(&::XFlush) flush = nullptr;
    decltype(&::XSync) sync = nullptr;
    decltype(&::XAddExtension) addExtension = nullptr;
    decltype(&::XESetError) setExtensionError = nullptr;
};

// A name is taken from the program's global scope first, where a program
// linked to libX11 (or a library preloaded in front of it, as the frame
// counter of bench/window is) would find it, then from the library itself.
template <class F>
bool lookUp(void* library, const char* name, F& out)
{
    void* p = dlsym(RTLD_DEFAULT, name);
    if (!p) p = dlsym(library, name);
    out = reinterpret_cast<F>(p);
    return p != nullptr;
}

/// libX11, loaded once for the process and kept, as SDL keeps its own handle; null with `why` set if missing.
const Xlib* loadXlib(std::string& why)
{
    static Xlib x;
    static bool loaded = false;
    static std::string missing;
    if (loaded) {
        why = missing;
        return missing.empty() ? &x : nullptr;
    }
    loaded = true;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        missing = std::string("cannot load ") + kLibrary + ": " + dlerror();
        why = missing;
        return nullptr;
    }
    const bool all = lookUp(library, "XOpenDisplay", x.openDisplay) && lookUp(library, "XCloseDisplay", x.closeDisplay) &&
                     lookUp(library, "XDisplayString", x.displayString) &&
                     lookUp(library, "XGetWindowAttributes", x.getWindowAttributes) &&
                     lookUp(library, "XListPixmapFormats", x.listPixmapFormats) &&
                     lookUp(library, "XImageByteOrder", x.imageByteOrder) && lookUp(library, "XFree", x.free) &&
                     lookUp(library, "XCreateGC", x.createGC) && lookUp(library, "XFreeGC", x.freeGC) &&
                     lookUp(library, "XInitImage", x.initImage) && lookUp(library, "XPutImage", x.putImage) &&
                     lookUp(library, "XFlush", x.flush) && lookUp(library, "XSync", x.sync) &&
                     lookUp(library, "XAddExtension", x.addExtension) &&
                     lookUp(library, "XESetError", x.setExtensionError);
    if (!all) missing = std::string(kLibrary) + " lacks an entry point we need";
    why = missing;
    return all ? &x : nullptr;
}

// Errors on our connection. Xlib's error handler is one for the whole
// process, and SDL owns it; but Xlib asks each extension registered on a
// connection first, and one that answers "handled" keeps the error to that
// connection. So we register a nameless extension on ours: an error there
// (a frame in flight when SDL destroys the window) is counted, never fatal,
// and SDL's connection and handler are left as they are.
unsigned long g_errors = 0;
unsigned char g_lastErrorCode = 0;

int keepErrorToOurConnection(Display*, xError* error, XExtCodes*, int* result)
{
    ++g_errors;
    g_lastErrorCode = error->errorCode;
    *result = 0;
    return 1;
}

bool littleEndianMachine()
{
    const uint32_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

/// Empty when the window's visual and the server's image layout take our pixels as they are, else what differs.
std::string layoutMismatch(const Xlib& x, Display* dpy, const XWindowAttributes& a)
{
    const Visual* v = a.visual;
    // SDL picks a DirectColor visual where there is one (for gamma ramps) and fills its colour map
    // straight; its pixels are laid out as TrueColor's, and SDL's own update sends the same bits.
    const bool colour = v && (v->c_class == TrueColor || v->c_class == DirectColor);
    if (a.depth != kDepth || !colour || v->red_mask != kRedMask || v->green_mask != kGreenMask ||
        v->blue_mask != kBlueMask)
        return "the window's visual does not take 24-bit 0xRRGGBB pixels (depth " + std::to_string(a.depth) + ")";
    const int order = littleEndianMachine() ? LSBFirst : MSBFirst;
    if (x.imageByteOrder(dpy) != order) return "the server's image byte order is not this machine's";
    int count = 0;
    XPixmapFormatValues* formats = x.listPixmapFormats(dpy, &count);
    bool fits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == kDepth) fits = formats[i].bits_per_pixel == kBitsPerPixel;
    if (formats) x.free(formats);
    return fits ? "" : "the server does not keep 24-bit pixels in 32 bits";
}

} // namespace

struct X11Present::Connection {
    const Xlib* x = nullptr;
    Display* dpy = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage image{}; // the frame's header: re-made only when its size, pitch or memory change
    bool imageMade = false;
    bool reported = false;
    ~Connection()
    {
        if (!dpy) return;
        if (gc) x->freeGC(dpy, gc);
        // Closing waits for the server to take everything sent; an error still owed (the window already
        // gone) ends in our extension's hook, not in SDL's handler.
        x->closeDisplay(dpy);
    }
};

std::unique_ptr<X11Present> X11Present::open(SDL_Window* window, std::string& why)
{
    why.clear();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = std::string("SDL names no X11 window: ") + SDL_GetError();
        return nullptr;
    }
    const Xlib* x = loadXlib(why);
    if (!x) return nullptr;
    auto c = std::make_unique<Connection>();
    c->x = x;
    const char* name = x->displayString(info.info.x11.display);
    c->dpy = x->openDisplay(name);
    if (!c->dpy) {
        why = std::string("cannot open a second connection to X display ") + (name ? name : "(unnamed)");
        return nullptr;
    }
    XExtCodes* codes = x->addExtension(c->dpy);
    if (!codes) {
        why = "cannot register our connection's error hook";
        return nullptr;
    }
    x->setExtensionError(c->dpy, codes->extension, keepErrorToOurConnection);
    // The window id is the server's, so our connection draws into SDL's window as it is.
    c->window = info.info.x11.window;
    XWindowAttributes attributes;
    const unsigned long errorsBefore = g_errors;
    if (!x->getWindowAttributes(c->dpy, c->window, &attributes)) {
        why = "the X server does not know SDL's window";
        return nullptr;
    }
    why = layoutMismatch(*x, c->dpy, attributes);
    if (!why.empty()) return nullptr;
    c->gc = x->createGC(c->dpy, c->window, 0, nullptr);
    x->sync(c->dpy, False);
    if (!c->gc || g_errors != errorsBefore) {
        why = "the X server refused a graphics context for the window (error " + std::to_string(g_lastErrorCode) + ")";
        return nullptr;
    }
    return std::unique_ptr<X11Present>(new X11Present(std::move(c)));
}

X11Present::X11Present(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

X11Present::~X11Present() = default;

void X11Present::show(const uint32_t* pixels, int width, int height, int pitch)
{
    XImage& image = x_->image;
    char* data = reinterpret_cast<char*>(const_cast<uint32_t*>(pixels));
    const int bytesPerLine = pitch * 4;
    if (image.width != width || image.height != height || image.bytes_per_line != bytesPerLine || image.data != data) {
        image = XImage{};
        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        image.data = data;
        image.byte_order = littleEndianMachine() ? LSBFirst : MSBFirst;
        image.bitmap_unit = kBitsPerPixel;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = kBitsPerPixel;
        image.depth = kDepth;
        image.bytes_per_line = bytesPerLine;
        image.bits_per_pixel = kBitsPerPixel;
        image.red_mask = kRedMask;
        image.green_mask = kGreenMask;
        image.blue_mask = kBlueMask;
        x_->imageMade = x_->x->initImage(&image) != 0;
    }
    if (!x_->imageMade) {
        if (!x_->reported) log("renderer: Xlib refuses a %dx%d frame of %d bytes a row", width, height, bytesPerLine);
        x_->reported = true;
        return;
    }
    x_->reported = false;
    // Xlib sends rows already in the server's layout straight from our memory, splitting the request only
    // past the server's largest (BIG-REQUESTS lets a 1080x1920 frame go as one). No reply is asked for:
    // Xlib makes one round trip of its own every 65536 or so requests to keep its sequence numbers, which
    // at one request a frame is about once in eighteen minutes.
    x_->x->putImage(x_->dpy, x_->window, x_->gc, &image, 0, 0, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
    x_->x->flush(x_->dpy);
}

std::string X11Present::path() { return "straight to the X server (PutImage on a connection of its own)"; }

unsigned long X11Present::errorsSeen() { return g_errors; }

} // namespace engine
