#include "platform/X11Present.h"

#ifdef __EMSCRIPTEN__
// The browser has no X server: the page's frames go through SDL's canvas surface.
namespace engine {
struct X11Present::Connection {};
std::unique_ptr<X11Present> X11Present::open(SDL_Window*, std::string&) { return nullptr; }
X11Present::X11Present(SDL_Window* window, std::unique_ptr<Connection> connection)
    : window_(window), x_(std::move(connection)) {}
X11Present::~X11Present() = default;
FrameMemory X11Present::frameToDraw(int) { return {}; }
void X11Present::show(bool) {}
std::string X11Present::description() const { return {}; }
unsigned long X11Present::errorsSeen() { return 0; }
} // namespace engine
#else

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
// The extension hooks (XESetError, xError) are declared here; it also defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max
// The layout of MIT-SHM's requests, for the ones written straight onto our wire (after Xlibint.h: it needs CARD32).
#include <X11/extensions/shmproto.h>

namespace engine {

namespace {

constexpr const char* kLibrary = "libX11.so.6";
constexpr const char* kExtensionLibrary = "libXext.so.6";
constexpr const char* kXcbLibrary = "libxcb.so.1";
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
    decltype(&::XSetForeground) setForeground = nullptr;
    decltype(&::XFillRectangle) fillRectangle = nullptr;
    decltype(&::XFreePixmap) freePixmap = nullptr;
    decltype(&::XQueryExtension) queryExtension = nullptr;
};

// MIT-SHM's, from libXext.
struct Xshm {
    decltype(&::XShmQueryVersion) queryVersion = nullptr;
    decltype(&::XShmPixmapFormat) pixmapFormat = nullptr;
    decltype(&::XShmAttach) attach = nullptr;
    decltype(&::XShmDetach) detach = nullptr;
    decltype(&::XShmPutImage) putImage = nullptr;
    decltype(&::XShmCreatePixmap) createPixmap = nullptr;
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
                     lookUp(library, "XESetError", x.setExtensionError) &&
                     lookUp(library, "XSetForeground", x.setForeground) &&
                     lookUp(library, "XFillRectangle", x.fillRectangle) && lookUp(library, "XFreePixmap", x.freePixmap) &&
                     lookUp(library, "XQueryExtension", x.queryExtension);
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

/// libXext's MIT-SHM calls, loaded once and kept; null when the library or a call is missing.
const Xshm* loadXshm()
{
    static Xshm s;
    static int state = 0; // 0 not tried, 1 loaded, -1 missing
    if (state == 0) {
        void* library = dlopen(kExtensionLibrary, RTLD_NOW | RTLD_LOCAL);
        const bool all = library && lookUp(library, "XShmQueryVersion", s.queryVersion) &&
                         lookUp(library, "XShmPixmapFormat", s.pixmapFormat) && lookUp(library, "XShmAttach", s.attach) &&
                         lookUp(library, "XShmDetach", s.detach) && lookUp(library, "XShmPutImage", s.putImage) &&
                         lookUp(library, "XShmCreatePixmap", s.createPixmap);
        state = all ? 1 : -1;
    }
    return state == 1 ? &s : nullptr;
}

// The few libxcb calls that open and close a connection; nothing else of it is used (its connection is void
// here, so its headers are not needed).
struct Xcb {
    void* (*connect)(const char* display, int* screen) = nullptr;
    int (*hasError)(void* connection) = nullptr;
    int (*fileDescriptor)(void* connection) = nullptr;
    void (*disconnect)(void* connection) = nullptr;
};

/// libxcb's calls, loaded once and kept (libX11 is built on it, so it is there wherever libX11 is); null if missing.
const Xcb* loadXcb()
{
    static Xcb s;
    static int state = 0; // 0 not tried, 1 loaded, -1 missing
    if (state == 0) {
        void* library = dlopen(kXcbLibrary, RTLD_NOW | RTLD_LOCAL);
        const bool all = library && lookUp(library, "xcb_connect", s.connect) &&
                         lookUp(library, "xcb_connection_has_error", s.hasError) &&
                         lookUp(library, "xcb_get_file_descriptor", s.fileDescriptor) &&
                         lookUp(library, "xcb_disconnect", s.disconnect);
        state = all ? 1 : -1;
    }
    return state == 1 ? &s : nullptr;
}

// Every message the server sends a client that asks for no reply (errors, events) is 32 bytes.
constexpr int kMessageBytes = 32;
// How long a frame's requests may wait for room in the socket before the wire is given up for Xlib.
constexpr int kWirePatienceMs = 1000;

// The two requests of a frame as the server reads them: the frame from shared memory into the window, then
// the frame's number into the fence pixel.
struct FrameRequests {
    xShmPutImageReq put;
    xPutImageReq fence;
    CARD32 fencePixel;
};
static_assert(sizeof(FrameRequests) == sz_xShmPutImageReq + sz_xPutImageReq + 4, "requests are sent as laid out");

// A connection that carries nothing but the steady frames' requests, written straight onto its socket.
// Xlib, and libxcb under it, ask the server for a reply every 65536 or so requests to keep count of their
// sequence numbers, and take memory for that reply; a connection that never asks for a reply, and reads
// nothing but the errors it might be sent, needs no count, so a frame on it allocates nothing, ever.
// The window, graphics context, fence and shared memory are made on the Xlib connection: resource ids are
// the server's, good on any connection.
struct Wire {
    const Xcb* xcb = nullptr;
    void* connection = nullptr;
    int fd = -1;
    unsigned char message[kMessageBytes] = {};
    int messageRead = 0; // bytes of the server's current message read so far

    bool ready() const { return fd >= 0; }

    /// A connection to `display`; false (nothing kept) where libxcb or the display is not to be had.
    bool open(const char* display)
    {
        xcb = loadXcb();
        if (!xcb) return false;
        connection = xcb->connect(display, nullptr);
        if (!connection || xcb->hasError(connection)) {
            close();
            return false;
        }
        fd = xcb->fileDescriptor(connection);
        return fd >= 0;
    }

    void close()
    {
        if (connection) xcb->disconnect(connection);
        connection = nullptr;
        fd = -1;
    }

    /// Writes `bytes` whole (waiting for room a while); false, with the wire closed, if it cannot.
    bool send(const void* bytes, std::size_t count)
    {
        const auto* p = static_cast<const unsigned char*>(bytes);
        while (count > 0) {
            const ssize_t sent = ::send(fd, p, count, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                p += sent;
                count -= static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd wait{fd, POLLOUT | POLLIN, 0};
                const int woke = poll(&wait, 1, kWirePatienceMs);
                if (woke > 0 && (wait.revents & POLLIN)) drain();
                if (woke > 0) continue;
            }
            log("renderer: our connection to the X server broke (%s): frames go through Xlib",
                sent < 0 ? std::strerror(errno) : "nothing written");
            close();
            return false;
        }
        return true;
    }

    /// Reads what the server has sent, counting the errors among it (the ids it names may be gone: a
    /// frame in flight when SDL destroys the window).
    void drain()
    {
        while (ready()) {
            const ssize_t got = recv(fd, message + messageRead, static_cast<std::size_t>(kMessageBytes - messageRead),
                                     MSG_DONTWAIT);
            if (got <= 0) return;
            messageRead += static_cast<int>(got);
            if (messageRead < kMessageBytes) continue;
            messageRead = 0;
            if (message[0] == X_Error) {
                ++g_errors;
                g_lastErrorCode = message[1];
            }
        }
    }
};

/// A header for `width` x `height` pixels of ours at `data`, `width` pixels a row.
bool makeImage(const Xlib& x, XImage& image, char* data, int width, int height)
{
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
    image.bytes_per_line = width * 4;
    image.bits_per_pixel = kBitsPerPixel;
    image.red_mask = kRedMask;
    image.green_mask = kGreenMask;
    image.blue_mask = kBlueMask;
    return x.initImage(&image) != 0;
}

// The fence pixel holds a frame number in its 24 colour bits.
constexpr uint32_t kFenceMask = 0x00FFFFFFu;
// How long a frame waits for the server to copy out the one drawn two frames
// before, polling the fence, before it asks the server outright (one round trip).
constexpr auto kFencePatience = std::chrono::milliseconds(100);
constexpr auto kFencePoll = std::chrono::microseconds(100);
// Frames drawn in shared memory before the server has copied the last one
// out. One: a frame is drawn a whole frame interval after the last was sent,
// long after the server's copy (a fraction of a millisecond), so a second
// buffer would only hold another frame's worth of memory.
constexpr std::size_t kBuffers = 1;
// Buffers and the fence pixel start on cache-line boundaries in the segment.
constexpr std::size_t kAlign = 64;

std::size_t aligned(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

} // namespace


// The frames drawn in shared memory: the buffers and the fence pixel in one segment.
struct SharedFrames {
    XShmSegmentInfo segment{};
    bool attached = false;
    Pixmap fence = 0;
    const uint32_t* fencePixel = nullptr;
    XImage image[kBuffers]{};
    uint32_t sentAs[kBuffers] = {}; // the frame number each buffer was last sent as (0: never)
    int width = 0, height = 0;
};

struct X11Present::Connection {
    const Xlib* x = nullptr;
    const Xshm* shm = nullptr; // null: frames go over the socket
    Display* dpy = nullptr;
    Window window = 0;
    GC gc = nullptr;
    SharedFrames shared;
    int current = 0;          // the buffer frameToDraw gave last
    uint32_t frameNumber = 0; // of the last frame sent
    std::vector<uint32_t> own; // without shared memory: the one buffer, copied into the socket
    XImage ownImage{};
    bool ready = false; // a buffer of the size asked for is there
    Wire wire;               // with shared memory: where the steady frames' requests go, when it opens
    int shmOpcode = 0;       // MIT-SHM's request number on this server
    FrameRequests requests{}; // a frame's requests, filled in for the current buffers

    ~Connection()
    {
        if (!dpy) return;
        dropShared();
        wire.close();
        if (gc) x->freeGC(dpy, gc);
        // Closing waits for the server to take everything sent; an error still owed (the window already
        // gone) ends in our extension's hook, not in SDL's handler.
        x->closeDisplay(dpy);
    }

    /// Frees the shared buffers once the server has finished with them.
    void dropShared()
    {
        SharedFrames& f = shared;
        if (!f.segment.shmaddr) return;
        // The wire's last frame still names the memory and the fence: out of the server's hands first.
        if (wire.ready() && f.fence) waitForFrame(frameNumber);
        if (f.fence) x->freePixmap(dpy, f.fence);
        if (f.attached) shm->detach(dpy, &f.segment);
        x->sync(dpy, False);
        shmdt(f.segment.shmaddr);
        f = SharedFrames{};
    }

    /// Two shared buffers of `width` x `height` and the fence; false (nothing kept) if the server cannot share memory.
    bool makeShared(int width, int height, std::string& why)
    {
        dropShared();
        SharedFrames& f = shared;
        const std::size_t frameBytes = aligned(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const int id = shmget(IPC_PRIVATE, kBuffers * frameBytes + kAlign, IPC_CREAT | 0600);
        if (id < 0) {
            why = "no shared memory segment: " + std::string(std::strerror(errno));
            return false;
        }
        void* at = shmat(id, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) {
            why = "cannot map a shared memory segment: " + std::string(std::strerror(errno));
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        f.segment.shmid = id;
        f.segment.shmaddr = static_cast<char*>(at);
        f.segment.readOnly = False;
        char* fencePixel = f.segment.shmaddr + kBuffers * frameBytes;
        std::memset(fencePixel, 0, 4);
        f.fencePixel = reinterpret_cast<const uint32_t*>(fencePixel);
        const unsigned long errorsBefore = g_errors;
        f.attached = shm->attach(dpy, &f.segment) != 0;
        if (f.attached)
            f.fence = shm->createPixmap(dpy, window, fencePixel, &f.segment, 1, 1, static_cast<unsigned>(kDepth));
        x->sync(dpy, False);
        // Gone as soon as both sides let go, even if the game is killed.
        shmctl(id, IPC_RMID, nullptr);
        bool ok = f.attached && f.fence && g_errors == errorsBefore;
        for (std::size_t i = 0; ok && i < kBuffers; ++i)
            ok = makeImage(*x, f.image[i], f.segment.shmaddr + i * frameBytes, width, height);
        if (!ok) {
            why = "the X server cannot share memory with us (error " + std::to_string(g_lastErrorCode) + ")";
            dropShared(); // what the server refused to make, it refuses to free too: those errors stay ours
            return false;
        }
        for (XImage& image : f.image) image.obdata = reinterpret_cast<char*>(&f.segment);
        f.width = width;
        f.height = height;
        prepareRequests();
        return true;
    }

    /// The requests of a frame on the wire, as XShmPutImage and a one-pixel XPutImage would send them.
    void prepareRequests()
    {
        const SharedFrames& f = shared;
        const CARD32 gcId = static_cast<CARD32>(gc->gid);
        xShmPutImageReq& put = requests.put;
        put = xShmPutImageReq{};
        put.reqType = static_cast<CARD8>(shmOpcode);
        put.shmReqType = X_ShmPutImage;
        put.length = sz_xShmPutImageReq / 4;
        put.drawable = static_cast<CARD32>(window);
        put.gc = gcId;
        put.totalWidth = put.srcWidth = static_cast<CARD16>(f.width);
        put.totalHeight = put.srcHeight = static_cast<CARD16>(f.height);
        put.depth = kDepth;
        put.format = ZPixmap;
        put.sendEvent = False;
        put.shmseg = static_cast<CARD32>(f.segment.shmseg);
        xPutImageReq& fence = requests.fence;
        fence = xPutImageReq{};
        fence.reqType = X_PutImage;
        fence.format = ZPixmap;
        fence.length = (sz_xPutImageReq + sizeof requests.fencePixel) / 4;
        fence.drawable = static_cast<CARD32>(f.fence);
        fence.gc = gcId;
        fence.width = fence.height = 1;
        fence.depth = kDepth;
    }

    /// Frame `number`, drawn in buffer `index`, and its fence on the wire; false if the wire broke.
    bool sendOnWire(int index, uint32_t number)
    {
        wire.drain();
        requests.put.offset = static_cast<CARD32>(shared.image[index].data - shared.segment.shmaddr);
        requests.fencePixel = number;
        return wire.send(&requests, sizeof requests);
    }

    /// The frame number the fence pixel shows: the server has copied out every frame up to it.
    uint32_t fenceValue() const { return __atomic_load_n(shared.fencePixel, __ATOMIC_ACQUIRE) & kFenceMask; }

    /// Waits until the server has copied out frame `number` (0: nothing to wait for).
    void waitForFrame(uint32_t number)
    {
        const auto copied = [&] { return number == 0 || ((fenceValue() - number) & kFenceMask) < kFenceMask / 2; };
        if (copied()) return;
        const auto giveUp = std::chrono::steady_clock::now() + kFencePatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(kFencePoll);
            if (copied()) return;
        }
        x->sync(dpy, False);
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
    int major = 0, minor = 0;
    Bool pixmaps = False;
    const Xshm* shm = loadXshm();
    if (shm && shm->queryVersion(c->dpy, &major, &minor, &pixmaps) && pixmaps && shm->pixmapFormat(c->dpy) == ZPixmap)
        c->shm = shm;
    int firstEvent = 0, firstError = 0;
    if (c->shm && x->queryExtension(c->dpy, "MIT-SHM", &c->shmOpcode, &firstEvent, &firstError)) c->wire.open(name);
    return std::unique_ptr<X11Present>(new X11Present(window, std::move(c)));
}

X11Present::X11Present(SDL_Window* window, std::unique_ptr<Connection> connection)
    : window_(window), x_(std::move(connection)) {}

X11Present::~X11Present() = default;

FrameMemory X11Present::frameToDraw(int maxSide)
{
    FrameMemory frame;
    SDL_GetWindowSizeInPixels(window_, &frame.width, &frame.height);
    const bool allowed = frame.width > 0 && frame.height > 0 && frame.width <= maxSide && frame.height <= maxSide;
    frame.pixels = allowed ? frameOfSize(frame.width, frame.height) : nullptr;
    frame.pitch = frame.width;
    return frame;
}

void X11Present::show(bool picturesChanged)
{
    send();
    if (picturesChanged) roundTrip();
}

uint32_t* X11Present::frameOfSize(int width, int height)
{
    Connection& c = *x_;
    if (c.shm && (c.shared.width != width || c.shared.height != height)) {
        std::string why;
        c.ready = c.makeShared(width, height, why);
        if (!c.ready) {
            log("renderer: frames go over the X socket: %s", why.c_str());
            c.shm = nullptr;
        }
    }
    if (c.shm) {
        c.current = (c.current + 1) % static_cast<int>(kBuffers);
        c.waitForFrame(c.shared.sentAs[c.current]);
        return reinterpret_cast<uint32_t*>(c.shared.image[c.current].data);
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (c.own.size() != count || c.ownImage.width != width || c.ownImage.height != height) {
        c.own.assign(count, 0u);
        c.ready = makeImage(*c.x, c.ownImage, reinterpret_cast<char*>(c.own.data()), width, height);
        if (!c.ready) log("renderer: Xlib refuses a %dx%d frame", width, height);
    }
    return c.ready ? c.own.data() : nullptr;
}

void X11Present::send()
{
    Connection& c = *x_;
    if (!c.ready) return;
    if (c.shm) {
        SharedFrames& f = c.shared;
        const uint32_t number = (c.frameNumber + 1) & kFenceMask;
        c.frameNumber = number == 0 ? 1 : number;
        f.sentAs[c.current] = c.frameNumber;
        if (c.wire.ready() && c.sendOnWire(c.current, c.frameNumber)) return;
        c.shm->putImage(c.dpy, c.window, c.gc, &f.image[c.current], 0, 0, 0, 0, static_cast<unsigned>(f.width),
                        static_cast<unsigned>(f.height), False);
        c.x->setForeground(c.dpy, c.gc, c.frameNumber);
        c.x->fillRectangle(c.dpy, f.fence, c.gc, 0, 0, 1, 1);
    } else {
        // Xlib sends rows already in the server's layout straight from our memory, splitting the request
        // only past the server's largest (BIG-REQUESTS lets a 1080x1920 frame go as one).
        c.x->putImage(c.dpy, c.window, c.gc, &c.ownImage, 0, 0, 0, 0, static_cast<unsigned>(c.ownImage.width),
                      static_cast<unsigned>(c.ownImage.height));
    }
    // No reply is asked for. Through Xlib, it makes one round trip of its own every 65536 or so requests to
    // keep its sequence numbers (at three requests a frame, about once in six minutes) unless roundTrip()
    // came first; the wire above never needs one.
    c.x->flush(c.dpy);
}

void X11Present::roundTrip()
{
    Connection& c = *x_;
    // The wire's frames leave Xlib's count of requests where it was: no round trip is owed.
    if (c.ready && !(c.shm && c.wire.ready())) c.x->sync(c.dpy, False);
}

std::string X11Present::description() const
{
    if (x_->shm && x_->wire.ready()) return "straight to the X server (shared memory, a connection of its own, no replies)";
    return x_->shm ? "straight to the X server (shared memory, a connection of its own)"
                   : "straight to the X server (PutImage on a connection of its own)";
}

unsigned long X11Present::errorsSeen() { return g_errors; }

} // namespace engine
#endif
