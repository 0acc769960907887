#include "Host.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "Signals.h"
#include "Window.h"
#include "battle/GameLayer.h"
#include "effects/SoundManger.h"
#include "engine/app/Director.h"
#include "engine/base/Random.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BackendChoice.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "menu/GameMenu.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "shell/AppDelegate.h"
#include "shell/ExitGame.h"
#include "shell/GameLoadingScene.h"
#include "shell/HostEntry.h"

using namespace engine;

namespace {

constexpr int kDesignW = static_cast<int>(kDesignWidth);
constexpr int kDesignH = static_cast<int>(kDesignHeight);
// Room left for the window's title bar and the desktop's panels.
constexpr int kWindowMargin = 40;
// A frame that took longer (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.1;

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

// The design screen at its own size, one pixel a point, so nothing is
// stretched or filtered; on a smaller display the largest window of exactly
// the design's shape that fits.
SDL_Window* openWindow()
{
    int w = kDesignW, h = kDesignH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kWindowMargin &&
        (usable.w < w || usable.h - kWindowMargin < h)) {
        const int unit = std::gcd(kDesignW, kDesignH), unitW = kDesignW / unit, unitH = kDesignH / unit;
        int units = std::max(1, std::min(usable.w / unitW, (usable.h - kWindowMargin) / unitH));
        w = units * unitW;
        h = units * unitH;
    }
    return SDL_CreateWindow("Wingstorm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

double secondsBetween(Uint64 from, Uint64 to)
{
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

std::string screenshotName(const std::string& pattern, long frame)
{
    std::string out;
    std::string number = std::to_string(frame);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            out += number;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

Host::Host(Options options) : opt_(std::move(options)) {}

Host::~Host()
{
    if (window_) SDL_DestroyWindow(window_);
}

bool Host::prepare()
{
    resources_ = opt_.resources.empty() ? defaultResources() : opt_.resources;
    if (!isDirectory(resources_)) {
        std::fprintf(stderr, "wingstorm: resource folder \"%s\" not found (build the game, or pass --resources DIR)\n",
                     resources_.c_str());
        exitCode_ = 1;
        return false;
    }
    std::string error;
    if (!opt_.inputFile.empty() && !readTouchScript(opt_.inputFile, script_, error)) {
        std::fprintf(stderr, "wingstorm: %s\n", error.c_str());
        exitCode_ = 2;
        return false;
    }
    if (!opt_.traceFile.empty() && !trace_.open(opt_.traceFile)) {
        std::fprintf(stderr, "wingstorm: cannot write trace file %s\n", opt_.traceFile.c_str());
        exitCode_ = 2;
        return false;
    }
    installStopSignals();
    FileUtils::getInstance().setResourceRoot(resources_);
    if (!opt_.saveDir.empty()) FileUtils::getInstance().setWritablePath(opt_.saveDir);
    seedRandom(opt_.seed >= 0 ? opt_.seed : static_cast<long>(std::time(nullptr)));
    return true;
}

void Host::openDisplay()
{
    windowed_ = !opt_.headless && !opt_.noRender;
    // Before video starts, so the probe keeps the GL driver out of this process.
    if (windowed_ && !SDL_getenv("SDL_RENDER_DRIVER")) SdlRenderBackend::openGlIsSoftware();
    if (SDL_Init(windowed_ ? SDL_INIT_VIDEO : 0) != 0) {
        std::fprintf(stderr, "wingstorm: no display (%s); running headless\n", SDL_GetError());
        windowed_ = false;
        opt_.headless = !opt_.noRender;
        SDL_Init(0);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (windowed_) {
        window_ = openWindow();
        if (window_) backend_.reset(createWindowBackend(window_));
        if (!backend_) {
            std::fprintf(stderr, "wingstorm: cannot open a window (%s); running headless\n", SDL_GetError());
            windowed_ = false;
            opt_.headless = true;
        }
    }
    if (!backend_ && opt_.headless) backend_.reset(createOffscreenBackend(kDesignW, kDesignH));
    if (!backend_) backend_ = std::make_unique<NullRenderBackend>(kDesignW, kDesignH);

    stats_.setRenderer(backend_->description());
    renderer_ = std::make_unique<Renderer>(backend_.get());
    Director::getInstance().setRenderer(renderer_.get());
    fixedDt_ = opt_.dt > 0 ? opt_.dt : (windowed_ ? 0 : 1.0 / 60);
    Director::getInstance().setFixedTimeStep(fixedDt_ > 0);
}

void Host::startGame()
{
    spawns_.setEntries(opt_.spawns);
    Hero::undying = opt_.undying;
    // In memory only: the flag reaches the save file only if the game saves.
    if (opt_.skipHelp) UserInfo::shareUserInfo()->helpDone = 1;

    startSound();
    bridge_.registerStaticMethod(kHostBridgeClass, "exitGame", "()V", [this] { quit_ = true; });
    JNI_OnLoad(&bridge_, nullptr);
    int pixelW = kDesignW, pixelH = kDesignH;
    backend_->outputSize(pixelW, pixelH);
    nativeInit(pixelW, pixelH);
    app_ = hostApplication();
    input_ = std::make_unique<SdlInput>(window_, app_);
    if (window_) setUpWindow();
    lastCounter_ = SDL_GetPerformanceCounter();
}

bool Host::running() const { return !quit_ && !stopRequested() && (opt_.frames < 0 || frame_ < opt_.frames); }

void Host::runFrame()
{
    if (windowed_ && input_->pollEvents()) quit_ = true;
    deliverScriptedTouches();
    requestBattleOnceMenuShows();
    applyStartPower();
    spawns_.step();

    Director& director = Director::getInstance();
    bool capture = captureThisFrame();
    std::vector<uint8_t> pixels;
    int cw = 0, ch = 0;
    if (capture) director.captureNextFrame(&pixels, &cw, &ch);

    Uint64 frameStart = SDL_GetPerformanceCounter();
    float dt = nextFrameTime();
    input_->step(dt);
    director.mainLoop(dt);
    stats_.add(director.lastUpdateSeconds(), director.lastDrawSeconds(), renderer_->lastFrameStats().drawCalls,
               renderer_->lastFrameStats().quads);

    if (capture) writeScreenshot(pixels, cw, ch);
    if (!opt_.traceFile.empty() && frame_ % opt_.traceEvery == 0) trace_.write(frame_);
    paceFrame(frameStart);
    ++frame_;
}

int Host::shutDown()
{
    if (stopRequested()) std::fprintf(stderr, "wingstorm: %s, saving and leaving\n", stopSignalName());
    if (app_) app_->applicationWillTerminate();
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
    Renderer::setCurrent(nullptr);
    if (opt_.stats) stats_.print(stdout);
    input_.reset();
    delete app_;
    app_ = nullptr;
    renderer_.reset();
    backend_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    Audio::getInstance().close();
    IMG_Quit();
    SDL_Quit();
    return exitCode_;
}

void Host::startSound()
{
    // A player at a window hears the game; headless runs stay silent.
    if (windowed_) Audio::getInstance().open();
    if (opt_.mute) SoundManger::shareManger()->makeSound(false);
}

void Host::setUpWindow()
{
    setWindowIcon(window_, resources_ + "/icon.png");
    if (opt_.fullscreen) setFullscreen(window_, true);
    // Pads plugged in now or later announce themselves as events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "wingstorm: no game controllers (%s)\n", SDL_GetError());
}

void Host::deliverScriptedTouches()
{
    for (; nextTouch_ < script_.size() && script_[nextTouch_].frame <= frame_; ++nextTouch_) {
        const ScriptedTouch& t = script_[nextTouch_];
        Finger& finger = input_->finger();
        if (t.kind == ScriptedTouch::Down) finger.down(t.point);
        else if (t.kind == ScriptedTouch::Move) finger.move(t.point);
        else finger.up(t.point);
    }
}

void Host::requestBattleOnceMenuShows()
{
    // --battle: as if the plane had been chosen in the menu once it shows.
    if (opt_.battlePlane < 0 || battleRequested_) return;
    if (!dynamic_cast<GameMenu*>(Director::getInstance().getRunningScene())) return;
    battleRequested_ = true;
    GameLayer::playerIndex = opt_.battlePlane;
    // The menu clears the props when it is built, so they are taken here, as the menu would.
    for (std::size_t i = 0; i < opt_.props.size() && i < 5; ++i) GameLayer::propStatus[i] = opt_.props[i];
    GameLoadingScene::shareLoading()->changeScene(1);
}

void Host::applyStartPower()
{
    GameLayer* layer = GameLayer::runningLayer();
    bool inBattle = layer && layer->isRunning() && layer->getHero();
    if (!inBattle) {
        powerApplied_ = false;
        return;
    }
    if (powerApplied_ || opt_.startPower <= 0) return;
    powerApplied_ = true;
    layer->raisePowerTo(opt_.startPower);
}

bool Host::captureThisFrame() const
{
    if (opt_.screenshot.empty()) return false;
    if (opt_.screenshotAt.empty()) return frame_ == opt_.frames - 1;
    return std::find(opt_.screenshotAt.begin(), opt_.screenshotAt.end(), frame_) != opt_.screenshotAt.end();
}

void Host::writeScreenshot(const std::vector<uint8_t>& pixels, int width, int height)
{
    std::string name = screenshotName(opt_.screenshot, frame_);
    if (!pixels.empty() && savePng(name, pixels, width, height)) {
        std::printf("screenshot: %s\n", name.c_str());
        return;
    }
    std::fprintf(stderr, "wingstorm: no screenshot for frame %ld (%s)\n", frame_,
                 opt_.noRender ? "--no-render draws nothing" : "could not write it");
    exitCode_ = 1;
}

float Host::nextFrameTime()
{
    Uint64 now = SDL_GetPerformanceCounter();
    double measured = secondsBetween(lastCounter_, now);
    lastCounter_ = now;
    return static_cast<float>(fixedDt_ > 0 ? fixedDt_ : std::min(kLongestFrame, std::max(0.0, measured)));
}

void Host::paceFrame(Uint64 frameStart)
{
    if (!windowed_ || fixedDt_ > 0) return;
    double spent = secondsBetween(frameStart, SDL_GetPerformanceCounter());
    double interval = Director::getInstance().getAnimationInterval();
    if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
}
