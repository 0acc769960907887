// The desktop host: plays the part of the phone application. It creates the
// window (or an offscreen surface), calls the game's two entry points, turns
// the mouse into a finger and window events into background/foreground, and
// runs the frame loop.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "BattleTrace.h"
#include "FrameStats.h"
#include "Options.h"
#include "ScriptedInput.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Touch.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "battle/GameLayer.h"
#include "menu/GameMenu.h"
#include "persistence/UserInfo.h"
#include "shell/AppDelegate.h"
#include "shell/GameLoadingScene.h"
#include "shell/ExitGame.h"
#include "shell/HostEntry.h"

using namespace engine;

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return directoryOf(buf);
}

std::string defaultResources()
{
    std::string nextToBinary = executableDir() + "../Resources";
    if (isDirectory(nextToBinary)) return nextToBinary;
#ifdef WS_DEFAULT_RESOURCES
    return WS_DEFAULT_RESOURCES;
#else
    return nextToBinary;
#endif
}

std::string screenshotName(const std::string& pattern, long frame)
{
    if (pattern.find("%d") == std::string::npos) return pattern;
    char buf[4096];
    std::snprintf(buf, sizeof buf, pattern.c_str(), static_cast<int>(frame));
    return buf;
}

// The mouse is the finger: one touch from button down to button up.
class Finger {
public:
    void down(Vec2 p)
    {
        if (touch_) up(p);
        touch_ = Touch::create(0, p);
        touch_->retain();
        Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, touch_);
    }
    void move(Vec2 p)
    {
        if (!touch_) return;
        touch_->moveTo(p);
        Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Moved, touch_);
    }
    void up(Vec2 p)
    {
        if (!touch_) return;
        touch_->moveTo(p);
        Touch* t = touch_;
        touch_ = nullptr;
        Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Ended, t);
        t->release();
    }
    ~Finger() { safeRelease(touch_); }

private:
    Touch* touch_ = nullptr;
};

struct Window {
    SDL_Window* window = nullptr;
    ~Window()
    {
        if (window) SDL_DestroyWindow(window);
    }
};

// 480 x 800, scaled down to fit the usable screen.
SDL_Window* openWindow()
{
    int w = 480, h = 800;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h - 40 < h) {
        float s = static_cast<float>(usable.h - 40) / static_cast<float>(h);
        w = static_cast<int>(static_cast<float>(w) * s);
        h = static_cast<int>(static_cast<float>(h) * s);
    }
    return SDL_CreateWindow("Wingstorm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

Vec2 windowToDesign(SDL_Window* window, int x, int y)
{
    int w = 480, h = 800;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(x) * 480.0f / static_cast<float>(w), 800.0f - static_cast<float>(y) * 800.0f / static_cast<float>(h)};
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    std::string error;
    if (!parseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "wingstorm: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (opt.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    std::string resources = opt.resources.empty() ? defaultResources() : opt.resources;
    if (!isDirectory(resources)) {
        std::fprintf(stderr, "wingstorm: resource folder \"%s\" not found (build the game, or pass --resources DIR)\n",
                     resources.c_str());
        return 1;
    }
    std::vector<ScriptedTouch> script;
    if (!opt.inputFile.empty() && !readTouchScript(opt.inputFile, script, error)) {
        std::fprintf(stderr, "wingstorm: %s\n", error.c_str());
        return 2;
    }
    BattleTrace trace;
    if (!opt.traceFile.empty() && !trace.open(opt.traceFile)) {
        std::fprintf(stderr, "wingstorm: cannot write trace file %s\n", opt.traceFile.c_str());
        return 2;
    }
    FileUtils::getInstance().setResourceRoot(resources);
    if (!opt.saveDir.empty()) FileUtils::getInstance().setWritablePath(opt.saveDir);
    seedRandom(opt.seed >= 0 ? opt.seed : static_cast<long>(std::time(nullptr)));

    bool windowed = !opt.headless && !opt.noRender;
    if (SDL_Init(windowed ? SDL_INIT_VIDEO : 0) != 0) {
        std::fprintf(stderr, "wingstorm: no display (%s); running headless\n", SDL_GetError());
        windowed = false;
        opt.headless = !opt.noRender;
        SDL_Init(0);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    Window window;
    std::unique_ptr<RenderBackend> backend;
    if (windowed) {
        window.window = openWindow();
        if (window.window) backend.reset(SdlRenderBackend::createForWindow(window.window));
        if (!backend) {
            std::fprintf(stderr, "wingstorm: cannot open a window (%s); running headless\n", SDL_GetError());
            windowed = false;
            opt.headless = true;
        }
    }
    if (!backend && opt.headless) backend.reset(SdlRenderBackend::createOffscreen(480, 800));
    if (!backend) backend = std::make_unique<NullRenderBackend>(480, 800);

    Renderer renderer(backend.get());
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    double fixedDt = opt.dt > 0 ? opt.dt : (windowed ? 0 : 1.0 / 60);
    director.setFixedTimeStep(fixedDt > 0);

    for (std::size_t i = 0; i < opt.props.size() && i < 5; ++i) GameLayer::propStatus[i] = opt.props[i];
    // In memory only: the flag reaches the save file only if the game saves.
    if (opt.skipHelp) UserInfo::shareUserInfo()->helpDone = 1;
    bool battleRequested = false;

    bool quit = false;
    HostBridge bridge;
    bridge.registerStaticMethod(kHostBridgeClass, "exitGame", "()V", [&quit] { quit = true; });
    JNI_OnLoad(&bridge, nullptr);
    int pixelW = 480, pixelH = 800;
    backend->outputSize(pixelW, pixelH);
    nativeInit(pixelW, pixelH);
    AppDelegate* app = hostApplication();

    FrameStats stats;
    if (opt.frames > 0) stats.reserve(static_cast<std::size_t>(opt.frames));
    Finger finger;
    std::size_t nextTouch = 0;
    std::vector<uint8_t> pixels;
    Uint64 last = SDL_GetPerformanceCounter();
    int exitCode = 0;

    for (long frame = 0; !quit && (opt.frames < 0 || frame < opt.frames); ++frame) {
        SDL_Event e;
        while (windowed && SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                finger.down(windowToDesign(window.window, e.button.x, e.button.y));
            else if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK))
                finger.move(windowToDesign(window.window, e.motion.x, e.motion.y));
            else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                finger.up(windowToDesign(window.window, e.button.x, e.button.y));
            else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
                director.getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Back);
            else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_MENU))
                director.getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Menu);
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED && app)
                app->applicationDidEnterBackground();
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED && app)
                app->applicationWillEnterForeground();
            else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                backend->outputSize(pixelW, pixelH);
                director.setFrameSize(static_cast<float>(pixelW), static_cast<float>(pixelH));
            }
        }
        for (; nextTouch < script.size() && script[nextTouch].frame <= frame; ++nextTouch) {
            const ScriptedTouch& t = script[nextTouch];
            if (t.kind == ScriptedTouch::Down) finger.down(t.point);
            else if (t.kind == ScriptedTouch::Move) finger.move(t.point);
            else finger.up(t.point);
        }

        // --battle: as if the plane had been chosen in the menu once it shows.
        if (opt.battlePlane >= 0 && !battleRequested && dynamic_cast<GameMenu*>(director.getRunningScene())) {
            battleRequested = true;
            GameLayer::playerIndex = opt.battlePlane;
            GameLoadingScene::shareLoading()->changeScene(1);
        }

        bool capture = !opt.screenshot.empty() &&
                       (opt.screenshotAt.empty() ? frame == opt.frames - 1
                                                 : std::find(opt.screenshotAt.begin(), opt.screenshotAt.end(), frame) != opt.screenshotAt.end());
        int cw = 0, ch = 0;
        if (capture) director.captureNextFrame(&pixels, &cw, &ch);

        Uint64 now = SDL_GetPerformanceCounter();
        double measured = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        float dt = static_cast<float>(fixedDt > 0 ? fixedDt : std::min(0.1, std::max(0.0, measured)));
        director.mainLoop(dt);
        stats.add(director.lastUpdateSeconds(), director.lastDrawSeconds(), renderer.lastFrameStats().drawCalls,
                  renderer.lastFrameStats().quads);

        if (capture) {
            std::string name = screenshotName(opt.screenshot, frame);
            if (!pixels.empty() && savePng(name, pixels, cw, ch)) std::printf("screenshot: %s\n", name.c_str());
            else {
                std::fprintf(stderr, "wingstorm: no screenshot for frame %ld (%s)\n", frame,
                             opt.noRender ? "--no-render draws nothing" : "could not write it");
                exitCode = 1;
            }
        }
        if (!opt.traceFile.empty() && frame % opt.traceEvery == 0) trace.write(frame);
        if (windowed && fixedDt <= 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < director.getAnimationInterval()) SDL_Delay(static_cast<Uint32>((director.getAnimationInterval() - spent) * 1000));
        }
    }

    if (app) app->applicationWillTerminate();
    director.reset();
    director.setRenderer(nullptr);
    Renderer::setCurrent(nullptr);
    if (opt.stats) stats.print(stdout);
    delete app;
    IMG_Quit();
    SDL_Quit();
    return exitCode;
}
