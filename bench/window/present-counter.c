/* Counts the frames a program shows, whatever it draws with: every SDL call
 * that presents a frame (SDL 1.2's flips and rectangle updates, SDL 2's
 * window-surface updates, renderer presents and OpenGL swaps) adds one to a
 * counter in the file named by PRESENT_COUNTER_FILE, then goes on to SDL.
 * So does an image put to an X drawable outside those calls (Wingstorm's
 * rasteriser sends its frames to X itself, one put a frame); SDL's own puts
 * go through its private handle on libX11, never through these.
 * Loaded with LD_PRELOAD by window-cpu.sh; the measured programs are run,
 * not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;
/* A present made inside another (SDL 1.2's flip updates its rectangle) is the same frame. */
static __thread int depth;

static void count(void)
{
    if (depth > 1) return;
    if (!counter) {
        const char* path = getenv("PRESENT_COUNTER_FILE");
        int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
        if (fd < 0) return;
        if (ftruncate(fd, sizeof(uint64_t)) == 0) {
            void* p = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
        }
        close(fd);
        if (!counter) return;
    }
    __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

#define FORWARD(ret, name, params, args)                                \
    ret name params                                                     \
    {                                                                   \
        static ret(*next) params;                                       \
        if (!next) *(void**)&next = dlsym(RTLD_NEXT, #name);            \
        ++depth;                                                        \
        count();                                                        \
        ret result = next args;                                         \
        --depth;                                                        \
        return result;                                                  \
    }
#define FORWARD_VOID(name, params, args)                                \
    void name params                                                    \
    {                                                                   \
        static void(*next) params;                                      \
        if (!next) *(void**)&next = dlsym(RTLD_NEXT, #name);            \
        ++depth;                                                        \
        count();                                                        \
        next args;                                                      \
        --depth;                                                        \
    }

/* libX11 and libXext may be loaded privately (dlopen), out of RTLD_NEXT's reach: then the call goes to the
 * library the program already loaded. */
static void* next_in(const char* name, const char* library)
{
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) {
        void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        if (handle) p = dlsym(handle, name);
    }
    return p;
}

#define FORWARD_X(ret, name, library, params, args)                     \
    ret name params                                                     \
    {                                                                   \
        static ret(*next) params;                                       \
        if (!next) *(void**)&next = next_in(#name, library);            \
        if (!next) return 0;                                            \
        ++depth;                                                        \
        count();                                                        \
        ret result = next args;                                         \
        --depth;                                                        \
        return result;                                                  \
    }

/* SDL 1.2 */
FORWARD(int, SDL_Flip, (void* screen), (screen))
FORWARD_VOID(SDL_UpdateRect, (void* screen, int32_t x, int32_t y, uint32_t w, uint32_t h), (screen, x, y, w, h))
FORWARD_VOID(SDL_UpdateRects, (void* screen, int n, void* rects), (screen, n, rects))
FORWARD_VOID(SDL_GL_SwapBuffers, (void), ())
/* SDL 2 */
FORWARD(int, SDL_UpdateWindowSurface, (void* window), (window))
FORWARD(int, SDL_UpdateWindowSurfaceRects, (void* window, const void* rects, int n), (window, rects, n))
FORWARD_VOID(SDL_RenderPresent, (void* renderer), (renderer))
FORWARD_VOID(SDL_GL_SwapWindow, (void* window), (window))
/* X11, a frame put straight to the window */
FORWARD_X(int, XPutImage, "libX11.so.6",
          (void* dpy, unsigned long d, void* gc, void* image, int sx, int sy, int dx, int dy, unsigned w, unsigned h),
          (dpy, d, gc, image, sx, sy, dx, dy, w, h))
FORWARD_X(int, XShmPutImage, "libXext.so.6",
          (void* dpy, unsigned long d, void* gc, void* image, int sx, int sy, int dx, int dy, unsigned w, unsigned h,
           int send_event),
          (dpy, d, gc, image, sx, sy, dx, dy, w, h, send_event))
