#include "Host.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>

#include "BuildVersion.h"
#include "ResourceFolder.h"
#include "OutputFiles.h"
#include "Signals.h"
#include "Window.h"
#include "battle/GameLayer.h"
#include "effects/SoundManger.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BackendChoice.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "menu/GameMenu.h"
#include "persistence/GameSettings.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"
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
// The frame time of runs without a window: the game's own frame interval.
constexpr double kHeadlessFrame = AppDelegate::kFrameSeconds;

// The pictures without which no screen or battle can be shown: a resource
// folder that lacks one is refused at start. (Other files are reported when
// a screen reads them, and the game plays on without them.)
const char* const kNeededArt[] = {
    "loading/load1.jpg",    "menu/menu0.png",    "gameIng/gameIng0.png",    "game/play0.png",
    "game/play1.png",       "game/play2.png",    "enemy/enemyList.png",     "bullet/gameBullet00.png",
    "bullet/gameBullet01.jpg", "map/m0.jpg",
};

bool isDirectory(const std::string& path)
{
    // stat() follows links, so a link to a folder counts; a path that does not exist gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir()
{
    char buf[4096];
    // readlink() does not end the text with a zero, so one byte is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return directoryOf(buf);
}

// The design screen at its own size, one pixel a point, so nothing is
// stretched or filtered; on a smaller display the largest window of exactly
// the design's shape that fits.
SDL_Window* openWindow()
{
#ifdef __EMSCRIPTEN__
    // The page fits the canvas to the browser's window, letterboxed, and gives
    // it as many pixels as the screen shows there; the window takes that size
    // and the design screen is fitted into it, as in a desktop window.
    int canvasW = kDesignW, canvasH = kDesignH;
    if (emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH) != EMSCRIPTEN_RESULT_SUCCESS ||
        canvasW <= 0 || canvasH <= 0) {
        canvasW = kDesignW;
        canvasH = kDesignH;
    }
    return SDL_CreateWindow("Wingstorm", 0, 0, canvasW, canvasH, 0);
#endif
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
    // The counts are unsigned, so `from` must be the earlier one.
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

// For example, "shot-%d.png" at frame 120 gives "shot-120.png". A lone "%" at the end matches
// nothing and is copied.
std::string screenshotName(const std::string& pattern, long frame)
{
    std::string out;
    std::string number = std::to_string(frame);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            out += number;
            // Steps over the "d" as well; the loop itself steps over the "%".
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
    // shutDown() sets window_ to null after destroying it, so the window is not destroyed twice.
    if (window_) SDL_DestroyWindow(window_);
}

bool Host::prepare()
{
    resources_ = opt_.resources.empty() ? findResources(executableDir()) : opt_.resources;
    if (!isDirectory(resources_)) {
        std::fprintf(stderr, "wingstorm: resource folder \"%s\" not found (build the game, or pass --resources DIR)\n",
                     resources_.c_str());
        exitCode_ = 1;
        return false;
    }
    if (!hasNeededArt()) return false;
    if (!opt_.replayFile.empty() && !loadReplay()) return false;
    std::string error;
    if (!opt_.inputFile.empty() && !readTouchScript(opt_.inputFile, script_, error)) {
        std::fprintf(stderr, "wingstorm: %s\n", error.c_str());
        exitCode_ = 2;
        return false;
    }
    // A replay without --save-dir plays into a fresh folder of its own, which no output can name.
    if (!opt_.saveDir.empty()) FileUtils::getInstance().setWritablePath(opt_.saveDir);
    if (!refuseOutputsOverInputs()) return false;
    if (!opt_.traceFile.empty() && !trace_.open(opt_.traceFile)) {
        std::fprintf(stderr, "wingstorm: cannot write trace file %s\n", opt_.traceFile.c_str());
        exitCode_ = 2;
        return false;
    }
    installStopSignals();
    FileUtils::getInstance().setResourceRoot(resources_);
    if (opt_.saveDir.empty() && replay_) useTemporarySaveDir();
    if (replay_) installReplaySave();
    seed_ = opt_.seed >= 0 ? opt_.seed : static_cast<long>(std::time(nullptr));
    seedRandom(seed_);
    if (!opt_.recordFile.empty() && !startRecording()) return false;
    installClock();
    return true;
}

bool Host::hasNeededArt()
{
    std::string missing;
    for (const char* name : kNeededArt) {
        struct stat st {};
        if (::stat((resources_ + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) return true;
    std::fprintf(stderr, "wingstorm: the resource folder \"%s\" lacks art the game needs: %s (build the game again, "
                 "or pass --resources DIR)\n", resources_.c_str(), missing.c_str());
    exitCode_ = 1;
    return false;
}

std::vector<std::string> Host::screenshotNames() const
{
    std::vector<std::string> names;
    if (opt_.screenshot.empty()) return names;
    if (opt_.screenshotAt.empty() && opt_.frames > 0) names.push_back(screenshotName(opt_.screenshot, opt_.frames - 1));
    for (long frame : opt_.screenshotAt) names.push_back(screenshotName(opt_.screenshot, frame));
    return names;
}

bool Host::refuseOutputsOverInputs()
{
    std::vector<NamedFile> outputs, inputs;
    if (!opt_.recordFile.empty()) {
        outputs.push_back({"--record", opt_.recordFile});
        outputs.push_back({"--record", ReplayWriter::partialName(opt_.recordFile)});
    }
    if (!opt_.traceFile.empty()) outputs.push_back({"--trace", opt_.traceFile});
    for (const std::string& name : screenshotNames()) outputs.push_back({"--screenshot", name});
    if (outputs.empty()) return true;
    if (!opt_.replayFile.empty()) inputs.push_back({"the --replay file", opt_.replayFile});
    if (!opt_.inputFile.empty()) inputs.push_back({"the --input script", opt_.inputFile});
    if (!opt_.saveDir.empty() || !replay_) {
        std::string store = FileUtils::getInstance().getWritablePath() + "save.db";
        inputs.push_back({"the save database", store});
        inputs.push_back({"the save database's journal", store + "-journal"});
    }
    std::string clash = outputClash(outputs, inputs, resources_);
    if (clash.empty()) return true;
    std::fprintf(stderr, "wingstorm: %s\n", clash.c_str());
    exitCode_ = 2;
    return false;
}

bool Host::loadReplay()
{
    ReplayFile file;
    std::string error;
    if (!readReplay(opt_.replayFile, file, error)) {
        std::fprintf(stderr, "wingstorm: %s\n", error.c_str());
        exitCode_ = 2;
        return false;
    }
    if (file.build != buildVersion()) {
        std::fprintf(stderr,
                     "wingstorm: --replay: %s was recorded by build %s, this is build %s; a replay plays only on "
                     "the build that recorded it\n",
                     opt_.replayFile.c_str(), file.build.c_str(), buildVersion());
        exitCode_ = 2;
        return false;
    }
    for (const auto& option : file.options) {
        if (!isPlayOption(option.first)) error = option.first + " is not an option that changes play";
        if (!error.empty() || !applyOption(opt_, option.first, option.second, error)) {
            std::fprintf(stderr, "wingstorm: --replay: %s: %s\n", opt_.replayFile.c_str(), error.c_str());
            exitCode_ = 2;
            return false;
        }
    }
    opt_.seed = file.seed;
    if (opt_.frames < 0) opt_.frames = file.endFrame;
    if (file.cutLine)
        std::fprintf(stderr, "wingstorm: %s ends inside a line (the recording was cut short); that line is left out\n",
                     opt_.replayFile.c_str());
    if (file.endFrame < 0)
        std::fprintf(stderr, "wingstorm: %s has no end line (the recording did not finish); it plays on past its last event\n",
                     opt_.replayFile.c_str());
    // The save record goes into the store once the save folder is known.
    replayHasSave_ = file.hasSave;
    replaySave_ = file.save;
    replay_ = std::make_unique<ReplayPlayer>(std::move(file), static_cast<float>(opt_.dt > 0 ? opt_.dt : kHeadlessFrame));
    return true;
}

void Host::useTemporarySaveDir()
{
    // A replay starts from the save record it brings; without --save-dir it
    // plays into a folder of its own, never over the player's own save.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wingstorm-replay-XXXXXX";
    // mkdtemp() writes the folder's real name over the X's, so it needs a writable copy that ends
    // in a zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "wingstorm: --replay: no temporary save folder (%s); using the working folder\n",
                     std::strerror(errno));
        FileUtils::getInstance().setWritablePath(".");
        return;
    }
    // Set only when the folder was made, so removeTemporarySave() leaves the working folder alone
    // after a failure.
    temporarySave_ = name.data();
    FileUtils::getInstance().setWritablePath(temporarySave_);
}

void Host::installReplaySave()
{
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    if (replayHasSave_) store->localStorageSetItem(UserInfo::kArchiveKey, replaySave_.c_str());
    else store->localStorageRemoveItem(UserInfo::kArchiveKey);
    // The next use of the record reads what was just stored.
    UserInfo::purgeUserInfo();
}

bool Host::startRecording()
{
    if (!recording_.create(opt_.recordFile)) {
        std::fprintf(stderr, "wingstorm: --record: %s\n", recording_.error().c_str());
        exitCode_ = 2;
        return false;
    }
    ReplayFile header;
    header.build = buildVersion();
    header.seed = seed_;
    for (const auto& option : opt_.given)
        if (isPlayOption(option.first) && option.first != "--seed") header.options.push_back(option);
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    const char* saved = store->localStorageGetItem(UserInfo::kArchiveKey);
    header.hasSave = saved != nullptr;
    if (saved) header.save = saved;
    recordedDt_ = static_cast<float>(opt_.dt > 0 ? opt_.dt : kHeadlessFrame);
    recording_.writeHeader(header);
    return true;
}

// Both sources hold `this`, so shutDown() takes them out again before the host goes away.
void Host::installClock()
{
    // The daily gift reads the calendar: a replay hands back the dates its
    // recording read, in order, and a recording writes each one down.
    if (replay_) {
        publicres::setLocalTimeSource([this] { return replay_->nextClock(); });
    } else if (recording_.isOpen()) {
        publicres::setLocalTimeSource([this] {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            ReplayEntry e;
            e.frame = frame_;
            e.what = ReplayEntry::What::Clock;
            // tm counts years from 1900 and months from 0, so 124 and 2 are written as 2024 and 3.
            e.year = local.tm_year + 1900;
            e.month = local.tm_mon + 1;
            e.day = local.tm_mday;
            recording_.write(e);
            // The game gets the very reading that was written down, so the two cannot disagree
            // around midnight.
            return local;
        });
    }
}

void Host::openDisplay()
{
    windowed_ = !opt_.headless && !opt_.noRender;
    // Before video starts, so the probe keeps the GL driver out of this process.
#ifndef __EMSCRIPTEN__
    if (windowed_ && !SDL_getenv("SDL_RENDER_DRIVER")) SdlRenderBackend::openGlIsSoftware();
#endif
    if (SDL_Init(windowed_ ? SDL_INIT_VIDEO : 0) != 0) {
        std::fprintf(stderr, "wingstorm: no display (%s); running headless\n", SDL_GetError());
        windowed_ = false;
        opt_.headless = !opt_.noRender;
        SDL_Init(0);
    }
    if (windowed_) {
        window_ = openWindow();
        if (window_) backend_.reset(createWindowBackend(window_));
        if (!backend_) {
            std::fprintf(stderr, "wingstorm: cannot open a window (%s); running headless\n", SDL_GetError());
            windowed_ = false;
            opt_.headless = true;
        }
    }
    if (!backend_ && opt_.headless)
        backend_.reset(createOffscreenBackend(opt_.frameWidth > 0 ? opt_.frameWidth : kDesignW,
                                              opt_.frameHeight > 0 ? opt_.frameHeight : kDesignH));
    if (!backend_) backend_ = std::make_unique<NullRenderBackend>(kDesignW, kDesignH);

    stats_.setRenderer(backend_->description());
    renderer_ = std::make_unique<Renderer>(backend_.get());
    Director::getInstance().setRenderer(renderer_.get());
    fixedDt_ = opt_.dt > 0 ? opt_.dt : (windowed_ ? 0 : kHeadlessFrame);
    // Recorded and replayed sessions take each frame's loads on that frame,
    // as fixed-step runs do, so the loader thread cannot move them.
    Director::getInstance().setFixedTimeStep(fixedDt_ > 0 || replay_ || recording_.isOpen());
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
    if (recording_.isOpen()) {
        input_->setListener([this](const InputEvent& event) {
            ReplayEntry e;
            e.frame = frame_;
            e.input = event;
            recording_.write(e);
        });
    }
    if (replay_) input_->ignoreWindowPlay(true);
#ifdef __EMSCRIPTEN__
    input_->takeFingers(true);
#endif
    if (opt_.autoplay) pilot_ = std::make_unique<Pilot>(static_cast<uint64_t>(seed_));
    if (window_) setUpWindow();
    lastCounter_ = SDL_GetPerformanceCounter();
}

// Frames are numbered from 0, so a count of 10 runs frames 0 to 9. A negative count sets no limit,
// and 0 runs none.
bool Host::running() const { return !quit_ && !stopRequested() && (opt_.frames < 0 || frame_ < opt_.frames); }

void Host::runFrame()
{
    if (windowed_ && input_->pollEvents()) quit_ = true;
    deliverScriptedTouches();
    if (replay_) replay_->deliver(frame_, *input_);
    if (pilot_) pilot_->step(*input_);
    requestBattleOnceMenuShows();
    applyStartPower();
    spawns_.step();

    Director& director = Director::getInstance();
    bool capture = captureThisFrame();
    std::vector<uint8_t> pixels;
    int cw = 0, ch = 0;
    if (capture) director.captureNextFrame(&pixels, &cw, &ch);

    float dt = nextFrameTime();
    memory_.frame(dt);
    input_->step(dt);
    director.mainLoop(dt);
    Audio::getInstance().advanceClock(dt);
    stats_.add(director.lastUpdateSeconds(), director.lastDrawSeconds(), renderer_->lastFrameStats().drawCalls,
               renderer_->lastFrameStats().quads);

    if (capture) {
        // A frame the game did not draw (it is in the background) left the
        // request standing; the picture is gone once this frame ends.
        director.captureNextFrame(nullptr, nullptr, nullptr);
        writeScreenshot(pixels, cw, ch);
    }
    if (!opt_.traceFile.empty() && frame_ % opt_.traceEvery == 0) trace_.write(frame_);
    stopOnFailedOutput();
    paceFrame();
    ++frame_;
}

int Host::shutDown()
{
    if (stopRequested()) std::fprintf(stderr, "wingstorm: %s, saving and leaving\n", stopSignalName());
    if (app_) app_->applicationWillTerminate();
    if (!recording_.finish(frame_)) reportFailedRecording();
    logRepeatCounts();
    publicres::setLocalTimeSource({});
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
    Renderer::setCurrent(nullptr);
    if (opt_.stats) {
        stats_.print(stdout);
        if (pacing_.count() > 0) pacing_.print(stdout);
        memory_.print(stdout);
    }
    input_.reset();
    delete app_;
    app_ = nullptr;
    renderer_.reset();
    backend_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    Audio::getInstance().close();
    SDL_Quit();
    removeTemporarySave();
    return exitCode_;
}

void Host::startSound()
{
    // A player at a window hears the game; headless runs stay silent unless
    // asked. With a fixed frame time the mix follows the frames, not the wall clock.
    if (windowed_ || opt_.sound) {
        Audio::getInstance().setFollowsGameClock(fixedDt_ > 0);
        Audio::getInstance().open();
    }
    // The player's settings (sound, volumes) before --mute, which outranks them for this run.
    GameSettings::shared().loadOnce();
    if (opt_.mute) SoundManger::shareManger()->makeSound(false);
}

void Host::setUpWindow()
{
    setWindowIcon(window_, resources_ + "/icon.png");
    if (opt_.fullscreen || GameSettings::shared().get().fullscreen) setFullscreen(window_, true);
    GameSettings::shared().setFullscreenHandler([this](bool on) { if (window_) setFullscreen(window_, on); },
                                                [this] { return window_ && isFullscreen(window_); });
    // Pads plugged in now or later announce themselves as events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "wingstorm: no game controllers (%s)\n", SDL_GetError());
}

void Host::deliverScriptedTouches()
{
    using Kind = InputEvent::Kind;
    // nextTouch_ remembers the place between frames. With touches at frames 5, 5 and 9, frame 5
    // feeds the first two in order and stops at the third. A touch listed after one with a later
    // frame waits for that one.
    for (; nextTouch_ < script_.size() && script_[nextTouch_].frame <= frame_; ++nextTouch_) {
        const ScriptedTouch& t = script_[nextTouch_];
        Kind kind = t.kind == ScriptedTouch::Down ? Kind::Down : t.kind == ScriptedTouch::Move ? Kind::Move : Kind::Up;
        input_->feed(InputEvent::touch(kind, t.point));
    }
}

void Host::requestBattleOnceMenuShows()
{
    // --battle: as if the plane had been chosen in the menu once it shows.
    if (opt_.battlePlane < 0 || battleRequested_) return;
    // The cast gives null for any other scene, and for no scene at all, so this tries again next
    // frame.
    if (!dynamic_cast<GameMenu*>(Director::getInstance().getRunningScene())) return;
    // Set once per run, so coming back to the menu later does not start another battle.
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
        // Cleared outside a battle, so that each new battle gets the starting power once.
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
    // Without a list of frames, the last one is taken: with a count of 600 that is frame 599.
    // Without a frame limit nothing matches, as frame_ is never negative.
    if (opt_.screenshotAt.empty()) return frame_ == opt_.frames - 1;
    return std::find(opt_.screenshotAt.begin(), opt_.screenshotAt.end(), frame_) != opt_.screenshotAt.end();
}

void Host::writeScreenshot(std::vector<uint8_t>& pixels, int width, int height)
{
    std::string name = screenshotName(opt_.screenshot, frame_);
    if (opt_.noRender) {
        std::fprintf(stderr, "wingstorm: no screenshot for frame %ld (--no-render draws nothing)\n", frame_);
        exitCode_ = 1;
        return;
    }
    // In the background the game draws nothing: the offscreen picture still
    // holds the last frame it drew; a window's does not.
    if (pixels.empty() && !windowed_ && !backend_->readPixels(pixels, width, height)) pixels.clear();
    if (pixels.empty()) {
        std::printf("screenshot: none for frame %ld: the game drew nothing in it (it is in the background)\n", frame_);
        return;
    }
    std::string error;
    if (!writePngFile(name, pixels, width, height, error)) {
        std::fprintf(stderr, "wingstorm: --screenshot: %s: %s\n", name.c_str(), error.c_str());
        exitCode_ = 1;
        return;
    }
    std::printf("screenshot: %s\n", name.c_str());
}

void Host::stopOnFailedOutput()
{
    if (outputFailed_) return;
    if (recording_.failed()) {
        reportFailedRecording();
    } else if (!trace_.error().empty()) {
        std::fprintf(stderr, "wingstorm: --trace: %s; the trace stops at frame %ld and so does the run\n",
                     trace_.error().c_str(), frame_);
        outputFailed_ = true;
    }
    if (!outputFailed_) return;
    exitCode_ = 1;
    quit_ = true;
}

void Host::reportFailedRecording()
{
    if (outputFailed_ && recordingReported_) return;
    recordingReported_ = outputFailed_ = true;
    exitCode_ = 1;
    quit_ = true;
    std::fprintf(stderr, "wingstorm: --record: %s; the recording is incomplete and the run ends here\n",
                 recording_.error().c_str());
}

// Measures the real time on every call, even when the game is given another step, so the pacing
// statistics show the true rate.
float Host::nextFrameTime()
{
    Uint64 now = SDL_GetPerformanceCounter();
    double measured = secondsBetween(lastCounter_, now);
    lastCounter_ = now;
    // Frame 0 has no frame before it to be measured from.
    if (windowed_ && frame_ > 0) pacing_.add(measured);
    if (replay_) return replay_->frameSeconds();
    // A stall of 2.5 seconds counts as 0.1, so the game does not leap ahead.
    float dt = static_cast<float>(fixedDt_ > 0 ? fixedDt_ : std::min(kLongestFrame, std::max(0.0, measured)));
    // Only changes are written, so a run with a steady step adds no entries. The exact comparison
    // is meant: a replay must use the very same value.
    if (recording_.isOpen() && dt != recordedDt_) {
        ReplayEntry e;
        e.frame = frame_;
        e.what = ReplayEntry::What::FrameTime;
        e.seconds = recordedDt_ = dt;
        recording_.write(e);
    }
    return dt;
}

void Host::removeTemporarySave()
{
    if (temporarySave_.empty()) return;
    for (const char* name : {"save.db", "save.db-journal", GameSettings::kFileName}) std::remove((temporarySave_ + "/" + name).c_str());
    if (::rmdir(temporarySave_.c_str()) != 0)
        std::fprintf(stderr, "wingstorm: the replay's save folder %s is left behind (%s)\n", temporarySave_.c_str(),
                     std::strerror(errno));
    temporarySave_.clear();
}

void Host::setPageVisible(bool visible)
{
    if (input_) input_->feed(visible ? InputEvent::foreground() : InputEvent::background());
}

void Host::paceFrame()
{
#ifdef __EMSCRIPTEN__
    return; // the browser calls each frame on its display's beat
#endif
    if (!windowed_ || fixedDt_ > 0) return;
    // Frames start on a steady beat of the frame interval: each frame sleeps
    // to the next beat, so whole-millisecond sleeps and the time spent before
    // the frame's work never add up into a faster or slower rate.
    auto step = static_cast<Uint64>(Director::getInstance().getAnimationInterval() *
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame, or a frame that fell a whole beat behind (a stall, a
    // screen's loading): the beat starts afresh instead of racing to catch up.
    if (nextBeat_ == 0 || now > nextBeat_ + step) nextBeat_ = now;
    nextBeat_ += step;
    if (now < nextBeat_) SDL_Delay(static_cast<Uint32>(secondsBetween(now, nextBeat_) * 1000 + 0.5));
}
