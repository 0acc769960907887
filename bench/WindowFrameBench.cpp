// A real window frame of a battle: every atlas of the battle screen loaded,
// the battle scene on stage (background, scenery, hero, HUD), each iteration
// one director frame drawn and presented to the window, by the renderer the
// game would pick for it (our rasteriser on a machine without a GPU) and by
// SDL's software renderer beside it. Runs on SDL's dummy display unless one
// is given (DISPLAY, or SDL_VIDEODRIVER), so under Xvfb it shows the X path.
// The hero never dies, so every measured frame is one of play. Counts every
// allocator call, SDL's included: of the whole frame, of the frames that read
// a particle file or change the scenery apart, of the block pool's new chunks
// apart, and of drawing and presenting alone. With a drag, each frame the
// left mouse button is held and the mouse moved over the window: SDL events
// through the host's own input handling, finger and touch dispatcher, as a
// player's hand would send them (let go and pressed again now and then).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreBenchSupport.h"
#include "SdlInput.h"
#include "battle/GameLayer.h"
#include "effects/Particles.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BackendChoice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "persistence/LocalStorage.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"
#include "player/AnimationManger.h"
#include "player/Hero.h"
#include "support/FrameAllocations.h"
#include "shell/GameScene.h"

using namespace engine;

namespace {

constexpr int kDesignW = 480, kDesignH = 800;
// The hero flies in, the scroll reaches its cruising speed and every effect
// of the opening has been shown once (its particle file read), so the
// measured frames are steady ones.
constexpr int kSettleFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60;
// The scripted drag: two swings a second over most of the window's width,
// the button let go and pressed again every five seconds.
constexpr float kSwingsPerFrame = 2.0f / 60;
constexpr float kSwingPixels = 160;
constexpr int kGripX = 240, kGripY = 620;
constexpr long kFramesPerPress = 300;
constexpr long kTenMinutesOfFrames = 10 * 60 * 60;

// Pushes the mouse events of frame `frame` of the drag onto SDL's queue.
void pushDragEvents(long frame)
{
    const long press = frame % kFramesPerPress;
    const int x = kGripX + static_cast<int>(kSwingPixels * std::sin(6.2831853f * kSwingsPerFrame *
                                                                      static_cast<float>(frame % 60)));
    SDL_Event e{};
    if (press == 0 || press == kFramesPerPress - 1) {
        e.type = press == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = press == 0 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = kGripY;
    } else {
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = kGripY - static_cast<int>(press % 40);
    }
    SDL_PushEvent(&e);
}

// SDL makes its record of mouse buttons at the process's first click: the
// right button (which steers nothing) makes it before the counted frames.
void firstClick(SdlInput& input)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    input.pollEvents();
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Passes everything to the window's backend and counts the allocations made
// while a frame is drawn and presented, apart from the game's own logic.
class DrawAllocations : public RenderBackend {
public:
    explicit DrawAllocations(RenderBackend* next) : next_(next) {}
    BackendTexture createTexture(int w, int h, const uint8_t* rgba) override { return next_->createTexture(w, h, rgba); }
    BackendTexture createOpaqueTexture(int w, int h, const uint8_t* rgba) override
    {
        return next_->createOpaqueTexture(w, h, rgba);
    }
    void destroyTexture(BackendTexture t) override { next_->destroyTexture(t); }
    void beginFrame(Color4B clear) override
    {
        start_ = core_bench::allocationCount();
        next_->beginFrame(clear);
    }
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override
    {
        next_->drawGeometry(texture, mode, vertices, vertexCount, indices, indexCount);
    }
    void endFrame() override
    {
        next_->endFrame();
        counted_ += core_bench::allocationCount() - start_;
    }
    void outputSize(int& w, int& h) const override { next_->outputSize(w, h); }
    void setClipRect(bool enabled, int x, int y, int w, int h) override { next_->setClipRect(enabled, x, y, w, h); }
    void setSmoothScaling(bool smooth) override { next_->setSmoothScaling(smooth); }
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override
    {
        return next_->readPixels(rgba, width, height);
    }
    std::string description() const override { return next_->description(); }
    /// Allocations inside frames since the last reset.
    std::size_t counted() const { return counted_; }
    void reset() { counted_ = 0; }

private:
    RenderBackend* next_;
    std::size_t start_ = 0, counted_ = 0;
};

// Video, a window and its backend, and the director drawing into it.
class WindowedEngine {
public:
    /// `driver`: the SDL render driver SDL_RENDER_DRIVER would name ("software",
    /// "opengl"); null for the game's own choice.
    explicit WindowedEngine(const char* driver)
    {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        // As the game does: ask about OpenGL before video starts, so the probe stays out of this process.
        SdlRenderBackend::openGlIsSoftware();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("Wingstorm bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignW,
                                   kDesignH, 0);
        if (driver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        if (window_) backend_.reset(createWindowBackend(window_));
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
        if (!backend_) return;
        counting_ = std::make_unique<DrawAllocations>(backend_.get());
        renderer_ = std::make_unique<Renderer>(counting_.get());
        Director& d = Director::getInstance();
        d.reset();
        d.setFrameSize(kDesignW, kDesignH);
        d.setDesignResolutionSize(kDesignW, kDesignH, Director::ResolutionPolicy::ExactFit);
        d.setRenderer(renderer_.get());
        d.setFixedTimeStep(true);
        d.startAnimation();
    }
    ~WindowedEngine()
    {
        Director& d = Director::getInstance();
        d.reset();
        d.setRenderer(nullptr);
        AutoreleasePool::instance().drain();
        // Textures go before the renderer that owns their pixels.
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAllTextures();
        renderer_.reset();
        counting_.reset();
        backend_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return renderer_ != nullptr; }
    Renderer& renderer() { return *renderer_; }
    DrawAllocations& drawing() { return *counting_; }
    std::string description() const { return backend_ ? backend_->description() : "no window"; }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<DrawAllocations> counting_;
    std::unique_ptr<Renderer> renderer_;
};

// Bytes a texel of the rasteriser's store: opaque pictures keep three.
double bytesPerTexel(const Texture2D& t) { return t.isOpaque() ? 3.0 : 4.0; }

// Loads what the loading scene would preload for the battle, in its order,
// passing over what it passes over; the megabytes of texture pixels each
// picture holds in the rasteriser's store, by name.
std::map<std::string, double> preload(const GameScene& scene)
{
    std::map<std::string, double> megabytes;
    const std::vector<std::string>& leftOut = scene.getLeftOut();
    for (const std::string& name : scene.getResList()) {
        if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
        if (name.find(".plist") != std::string::npos) {
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(name);
        } else if (Texture2D* t = TextureCache::getInstance().addImage(name)) {
            megabytes[name] = bytesPerTexel(*t) * t->getPixelsWide() * t->getPixelsHigh() / (1024.0 * 1024.0);
        }
    }
    return megabytes;
}

// A battle with plane 0 on stage in a save folder of its own, every atlas
// the loading scene would preload loaded, the random numbers seeded; gone
// again, singletons and folder, when this goes.
class BattleOnStage {
public:
    BattleOnStage()
    {
        if (!mkdtemp(saveDir_.data())) return;
        seedRandom(1);
        FileUtils::getInstance().setResourceRoot(WS_BENCH_ASSETS);
        FileUtils::getInstance().setWritablePath(saveDir_);
        UserInfo::shareUserInfo()->helpDone = 1;
        GameLayer::playerIndex = 0;
        GameScene* scene = GameScene::create();
        atlases_ = preload(*scene);
        Director::getInstance().runWithScene(scene);
        ok_ = true;
    }
    ~BattleOnStage()
    {
        AnimationManger::purgeSharedAnimationManger();
        Director::getInstance().reset();
        AutoreleasePool::instance().drain();
        LocalStorage::shareLS()->localStorageFree();
        UserInfo::purgeUserInfo();
        std::error_code ignored;
        if (ok_) std::filesystem::remove_all(saveDir_, ignored);
    }
    BattleOnStage(const BattleOnStage&) = delete;
    BattleOnStage& operator=(const BattleOnStage&) = delete;
    bool ok() const { return ok_; }
    /// Megabytes of texture store, by picture.
    const std::map<std::string, double>& atlases() const { return atlases_; }
    double textureMegabytes() const
    {
        double sum = 0;
        for (const auto& atlas : atlases_) sum += atlas.second;
        return sum;
    }

private:
    std::string saveDir_ = (std::filesystem::temp_directory_path() / "wingstorm-bench-XXXXXX").string();
    std::map<std::string, double> atlases_;
    bool ok_ = false;
};

void BM_WindowBattleFrame(benchmark::State& state)
{
    WindowedEngine e(state.range(0) != 0 ? "software" : nullptr);
    const bool drag = state.range(1) != 0;
    if (!e.ok()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    BattleOnStage battle;
    if (!battle.ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    Director& director = Director::getInstance();
    const double textureMegabytes = battle.textureMegabytes();
    const bool undying = Hero::undying;
    Hero::undying = true;
    SdlInput input(e.window(), nullptr);
    firstClick(input);
    for (int i = 0; i < kSettleFrames; ++i) director.mainLoop(kFrameSeconds);
    // Events the window sent while settling (shown, exposed) are not the drag's.
    input.pollEvents();
    long frame = 0;

    core_bench::Stopwatch frames;
    testing_support::FrameAllocations tally;
    const auto sceneryChanging = [] {
        GameLayer* layer = GameLayer::runningLayer();
        return layer && layer->getTileMap() && layer->getTileMap()->isChangeSceneIng();
    };
    e.drawing().reset();
    for (auto _ : state) {
        tally.count(
            [&] {
                frames.start();
                if (drag) {
                    pushDragEvents(frame++);
                    input.pollEvents();
                    input.step(kFrameSeconds);
                }
                director.mainLoop(kFrameSeconds);
                frames.stop();
            },
            sceneryChanging);
    }
    Hero::undying = undying;
    const RenderStats& stats = e.renderer().lastFrameStats();
    state.SetLabel(e.description());
    state.counters["frame_ms"] = frames.perLap() * 1e3;
    state.counters["ns_per_pixel"] = frames.perLap() * 1e9 / (kDesignW * kDesignH);
    // Everything the frames allocated; the steady frames' part and what the pool's growth does not explain;
    // what drawing and presenting did (the rest is the game's logic).
    const double steadyFrames = static_cast<double>(tally.steadyFrames());
    state.counters["allocs_per_frame"] =
        static_cast<double>(tally.steadyAllocations() + tally.loadingAllocations()) / static_cast<double>(tally.frames());
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(tally.steadyAllocations()) / steadyFrames : 0;
    state.counters["steady_allocs_besides_pool_growth"] = static_cast<double>(tally.unexplainedAllocations());
    state.counters["loading_frames"] = static_cast<double>(tally.loadingFrames());
    state.counters["first_unexplained_frame"] = static_cast<double>(tally.firstUnexplainedFrame());
    state.counters["draw_allocs_per_frame"] =
        static_cast<double>(e.drawing().counted()) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["texture_mb"] = textureMegabytes;
    for (const auto& atlas : battle.atlases()) state.counters["texture_mb:" + atlas.first] = atlas.second;

}


// The battle frame `kReferenceFrame` frames in, drawn by the renderer SDL_RENDER_DRIVER
// names (null: the game's choice), read back as RGBA; false when no such window draws.
constexpr int kReferenceFrame = 900;

bool battleFrameBy(const char* driver, std::vector<uint8_t>& rgba, int& width, int& height, std::string& who)
{
    WindowedEngine e(driver);
    if (!e.ok()) return false;
    who = e.description();
    BattleOnStage battle;
    if (!battle.ok()) return false;
    Director& director = Director::getInstance();
    const bool undying = Hero::undying;
    Hero::undying = true;
    for (int i = 0; i < kReferenceFrame; ++i) director.mainLoop(kFrameSeconds);
    director.captureNextFrame(&rgba, &width, &height);
    director.mainLoop(kFrameSeconds);
    Hero::undying = undying;
    return !rgba.empty();
}

// Keeps a picture as binary PPM in the folder WS_BENCH_PICTURES names, if any,
// for a reader of the report to look at.
void keepPicture(const std::vector<uint8_t>& rgba, int width, int height, const char* name)
{
    const char* folder = std::getenv("WS_BENCH_PICTURES");
    if (!folder || rgba.empty()) return;
    std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::fwrite(&rgba[i], 1, 3, f);
    std::fclose(f);
}

// How two pictures of the same size differ, channel by channel (alpha aside).
struct PictureDifference {
    long differing = 0, beyondRounding = 0;
    int largest = 0;
    double meanWhereDiffering = 0;
};

PictureDifference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    constexpr int kRounding = 2;
    PictureDifference d;
    double sum = 0;
    for (std::size_t i = 0; i + 3 < a.size() && a.size() == b.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[i + k] - b[i + k]));
        if (worst == 0) continue;
        ++d.differing;
        if (worst > kRounding) ++d.beyondRounding;
        d.largest = std::max(d.largest, worst);
        sum += worst;
    }
    d.meanWhereDiffering = d.differing ? sum / static_cast<double>(d.differing) : 0;
    return d;
}

// A battle frame drawn by the game's choice of renderer against the same
// frame drawn by SDL's OpenGL renderer, which with no GPU is Mesa's llvmpipe:
// a conformant OpenGL drawing the picture the scene describes. Needs a
// display with GLX (Xvfb has it). One frame, so one iteration.
void BM_BattleFrameAgainstOpenGl(benchmark::State& state)
{
    std::vector<uint8_t> ours, reference;
    int w = 0, h = 0, rw = 0, rh = 0;
    std::string who, referenceWho;
    for (auto _ : state) {
        if (!battleFrameBy(nullptr, ours, w, h, who) || !battleFrameBy("opengl", reference, rw, rh, referenceWho)) {
            state.SkipWithError("no window with OpenGL could draw the battle");
            return;
        }
    }
    if (w != rw || h != rh || referenceWho.find("opengl") == std::string::npos) {
        state.SkipWithError(("the reference is not SDL's OpenGL renderer at the same size: " + referenceWho).c_str());
        return;
    }
    const PictureDifference d = compare(ours, reference);
    keepPicture(ours, w, h, "battle-ours.ppm");
    keepPicture(reference, w, h, "battle-opengl.ppm");
    state.SetLabel(who + " against " + referenceWho);
    state.counters["pixels"] = static_cast<double>(w) * h;
    state.counters["pixels_differing"] = static_cast<double>(d.differing);
    state.counters["pixels_beyond_rounding"] = static_cast<double>(d.beyondRounding);
    state.counters["largest_channel_difference"] = d.largest;
    state.counters["mean_difference_where_differing"] = d.meanWhereDiffering;
}

} // namespace

// Arguments: who draws (0 the renderer the game picks, 1 SDL's software
// renderer); whether the mouse drags the plane.
BENCHMARK(BM_WindowBattleFrame)
    ->ArgNames({"sdl_software", "drag"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// The drag over ten minutes of game time, every frame counted.
BENCHMARK(BM_WindowBattleFrame)
    ->ArgNames({"sdl_software", "drag"})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTenMinutesOfFrames);
BENCHMARK(BM_BattleFrameAgainstOpenGl)->Iterations(1)->Unit(benchmark::kMillisecond);
