// The browser host's entry. The page (index.html, pre.js) fills the save
// folder from the browser's storage, turns the address's query into a
// command line and calls main(); here the desktop host's run steps are taken
// one frame per browser frame, and the save folder is written back to the
// browser's storage whenever the game writes to it.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "Host.h"
#include "Options.h"

namespace {

// Where the page mounts the browser's storage (IndexedDB).
constexpr const char* kSaveDir = "/save";

std::unique_ptr<Host> g_host;

// Whatever the game wrote to the save folder this frame (the save database,
// the settings file) goes to the browser's storage now; the page tracks the
// writes, which a file's size and time to the second would not all show.
void flushSaveIfChanged() { EM_ASM(wingstormPage.flushSaveIfWritten();); }

void frame()
{
    if (!g_host->running()) {
        int code = g_host->shutDown();
        flushSaveIfChanged();
        g_host.reset();
        emscripten_cancel_main_loop();
        EM_ASM({ wingstormPage.finished($0); }, code);
        return;
    }
    g_host->runFrame();
    flushSaveIfChanged();
    EM_ASM(wingstormPage.frameDone(););
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void ws_page_visible(int visible)
{
    if (!g_host) return;
    g_host->setPageVisible(visible != 0);
    flushSaveIfChanged();
}

// The page gave the canvas a new size (the browser's window or the screen's
// pixel density changed): the window takes it, and the next frame is drawn to fit.
extern "C" EMSCRIPTEN_KEEPALIVE void ws_canvas_resized(int width, int height)
{
    if (!g_host || !g_host->window() || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(g_host->window(), width, height);
}

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wingstorm: %s\n", error.c_str());
        EM_ASM({ wingstormPage.failed(UTF8ToString($0)); }, error.c_str());
        return 2;
    }
    if (options.saveDir.empty() && options.replayFile.empty()) options.saveDir = kSaveDir;
    // Fingers reach the game as fingers, not also as SDL's mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    g_host = std::make_unique<Host>(options);
    if (!g_host->prepare()) {
        int code = g_host->exitCode();
        g_host.reset();
        EM_ASM({ wingstormPage.finished($0); }, code);
        return code;
    }
    g_host->openDisplay();
    g_host->startGame();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
