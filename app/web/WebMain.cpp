// The browser host's entry. The page (index.html, pre.js) fills the save
// folder from the browser's storage, turns the address's query into a
// command line and calls main(); here the desktop host's run steps are taken
// one frame per browser frame, and the save folder is written back to the
// browser's storage whenever the save file changes.
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "Host.h"
#include "Options.h"

namespace {

// Where the page mounts the browser's storage (IndexedDB).
constexpr const char* kSaveDir = "/save";
constexpr const char* kSaveFile = "/save/save.db";

std::unique_ptr<Host> g_host;
long long g_savedStamp = -1;

long long saveStamp()
{
    struct stat st {};
    if (::stat(kSaveFile, &st) != 0) return -1;
    return static_cast<long long>(st.st_mtime) * 1000003LL + st.st_size;
}

// A save written this frame goes to the browser's storage now.
void flushSaveIfChanged()
{
    long long stamp = saveStamp();
    if (stamp == g_savedStamp) return;
    g_savedStamp = stamp;
    EM_ASM(wingstormPage.flushSave(););
}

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
    g_savedStamp = saveStamp();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
