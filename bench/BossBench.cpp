// The heaviest frame the campaign makes: two bosses, one pouring out its
// densest pattern (rings of twenty from the emitter, every 0.2 s) and one
// laying chain lightning with its arcs and mines, a formation's worth of
// small ships, 400 enemy bullets in flight and the hero firing at full power,
// drawn offscreen. Each iteration is one whole frame through the director:
// actions, the battle's step, every unit's step and the drawing. Draw calls
// must stay bounded by the batches, whatever the number of bullets and
// lightning segments. The frame is drawn by our rasteriser (what headless
// runs and windows without a GPU use), by SDL's software renderer beside it,
// and into the null backend, which tells the game's and the renderer's own
// work from the pixels'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "BattleBenchSupport.h"
#include "CoreBenchSupport.h"
#include "battle/GameLayer.h"
#include "enemies/BossRobot.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "player/Hero.h"
#include "projectiles/Bull5.h"
#include "projectiles/BullBase.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kParkedBullets = 400, kSmallShips = 12;
constexpr int kRingsPattern = 8, kChainPattern = 9;
// The second argument: who draws the pixels.
enum Output { kRaster, kSdlSoftware, kNoPixels };

float spread(int i, int n, float from, float to) { return from + (to - from) * static_cast<float>(i % n) / n; }

// The offscreen renderer, with a stopwatch on the draw calls of one texture
// (the lines' white one), to tell what the lightning itself costs.
class TimedBackend : public RenderBackend {
public:
    explicit TimedBackend(RenderBackend* next) : next_(next) {}
    BackendTexture createTexture(int w, int h, const uint8_t* rgba) override { return next_->createTexture(w, h, rgba); }
    void destroyTexture(BackendTexture t) override { next_->destroyTexture(t); }
    void beginFrame(Color4B clear) override { next_->beginFrame(clear); }
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* v, int vc, const int* i,
                      int ic) override
    {
        if (texture != watched) {
            next_->drawGeometry(texture, mode, v, vc, i, ic);
            return;
        }
        auto t0 = std::chrono::steady_clock::now();
        next_->drawGeometry(texture, mode, v, vc, i, ic);
        watchedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        watchedQuads += ic / 6;
    }
    void endFrame() override { next_->endFrame(); }
    void outputSize(int& w, int& h) const override { next_->outputSize(w, h); }
    void setClipRect(bool on, int x, int y, int w, int h) override { next_->setClipRect(on, x, y, w, h); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return next_->readPixels(rgba, w, h); }

    BackendTexture watched = nullptr;
    double watchedSeconds = 0;
    long watchedQuads = 0;

private:
    RenderBackend* next_;
};

// Up and down forever, so the unit stays on the field.
void patrol(Node* n, Vec2 delta, float seconds)
{
    n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(seconds, delta), MoveBy::create(seconds, Vec2(-delta.x, -delta.y))})));
}

// A boss flown by its own schedule, counted as a ship of the current release
// so its bullets stay tied to it.
BossRobot* addBoss(GameLayer* layer, int size, int type, int code, Vec2 at)
{
    char frame[32];
    std::snprintf(frame, sizeof frame, "e%dt%dp0.png", type, size);
    BossRobot* boss = BossRobot::createRobot(frame, layer, 0, code, type, size);
    if (!boss) return nullptr;
    boss->setNewTag(GameLayer::ROBOT_ID);
    boss->setLift(1e9f);
    boss->setEnemyDemage(5);
    for (int i = 0; i < 4; ++i) boss->addNewBullet(code);
    boss->setPosition(at);
    layer->addBoss(boss);
    layer->addEnemy(boss, 10000);
    return boss;
}

void fillBattle(GameLayer* layer, BossRobot*& rings, BossRobot*& chain)
{
    rings = addBoss(layer, 3, 1, kRingsPattern, Vec2(120, 700));
    chain = addBoss(layer, 2, 3, kChainPattern, Vec2(240, 700));
    Robot* owner = rings;
    for (int i = 0; i < kSmallShips; ++i) {
        Robot* ship = Robot::createRobot("e2t0p0.png", layer, 0, 0, 2, 0);
        if (!ship) break;
        ship->setLift(1e9f);
        ship->setPosition(spread(i, 6, 60, 420), spread(i / 6, 2, 380, 460));
        layer->addEnemy(ship, 0);
        patrol(ship, Vec2(0, -120), 1.5f + 0.05f * i);
    }
    for (int i = 0; i < kParkedBullets && owner; ++i) {
        BullBase* b = BullBase::create(i % 3 ? 4 : 5, layer);
        b->setPosition(spread(i, 20, 20, 460), spread(i / 20, 20, 260, 700));
        b->setTag(owner->getRobotID());
        b->setNewTag(-1); // not holding up anyone's fire permission
        layer->bulletAdd(b, 0, 1);
        patrol(b, Vec2(0, -60), 0.7f + 0.002f * i);
    }
}

/// The output the argument names; the null one (and `failed`) if it cannot be made.
RenderBackend* makeOutput(int64_t which, bool& failed)
{
    RenderBackend* made = nullptr;
    switch (which) {
    case kRaster: made = RasterBackend::createOffscreen(480, 800); break;
    case kSdlSoftware: made = SdlRenderBackend::createOffscreen(480, 800); break;
    default: made = new NullRenderBackend(480, 800); break;
    }
    failed = made == nullptr;
    return made ? made : new NullRenderBackend(480, 800);
}

// The battle brought to its heaviest frame on one output: the hero at full
// power, both bosses firing, the field full of bullets.
class HeaviestFrame {
public:
    HeaviestFrame(int plane, int64_t output)
        : output_(makeOutput(output, failed_)), timed_(output_.get()), tee_(&timed_), battle_(tee_, plane)
    {
    }

    /// Plays up to the heaviest frame; false with the reason in `why`.
    bool prepare(const char*& why)
    {
        why = failed_ ? "no offscreen renderer" : !battle_.ok() ? "no battle" : nullptr;
        if (why) return false;
        GameLayer* layer = battle_.layer();
        for (int i = 0; i < 300; ++i) battle_.frame(kFrame); // the background reaches full speed
        Hero* hero = layer->getHero();
        hero->setInvulnerable(true); // a shield absorbs the bullets: the hero stays in the fight
        hero->setPosition(240, 120);
        layer->raisePowerTo(7);
        fillBattle(layer, rings_, chain_);
        if (!rings_ || !chain_) {
            why = "no boss art";
            return false;
        }
        // Until the chain lightning holds its arcs and the rings fill the field.
        for (int i = 0; i < 240; ++i) frame();
        return true;
    }

    /// One whole frame through the director.
    void frame()
    {
        // The battle gives permission back only once a boss's bullets are all
        // gone; this frame is about bosses that never stop.
        rings_->setIsCanFire(true);
        chain_->setIsCanFire(true);
        battle_.frame(kFrame);
    }

    RenderBackend& output() { return *output_; }
    TimedBackend& timed() { return timed_; }
    core_bench::TeeBackend& tee() { return tee_; }
    BenchBattle& battle() { return battle_; }
    BossRobot* chain() const { return chain_; }

private:
    bool failed_ = false;
    std::unique_ptr<RenderBackend> output_;
    TimedBackend timed_;
    core_bench::TeeBackend tee_;
    BenchBattle battle_;
    BossRobot* rings_ = nullptr;
    BossRobot* chain_ = nullptr;
};

void BM_Boss_HeaviestFrame(benchmark::State& state)
{
    HeaviestFrame heaviest(static_cast<int>(state.range(0)), state.range(1));
    const char* why = nullptr;
    if (!heaviest.prepare(why)) {
        state.SkipWithError(why);
        return;
    }
    BenchBattle& battle = heaviest.battle();
    TimedBackend& backend = heaviest.timed();
    GameLayer* layer = battle.layer();
    BossRobot* chain = heaviest.chain();
    backend.watched = battle.renderer().whiteTexture()->backendHandle();
    backend.watchedSeconds = 0;
    backend.watchedQuads = 0;
    Director& director = Director::getInstance();
    double updateUs = 0, drawUs = 0, worstUs = 0, calls = 0, worstCalls = 0, quads = 0, mines = 0, bullets = 0;
    std::size_t allocationsBefore = core_bench::allocationCount();
    long frames = 0;
    // The library may run this function several times; callgrind counts them all.
    static double countedFrames = 0;
    for (auto _ : state) {
        {
            core_bench::CountedSection counted;
            heaviest.frame();
        }
        ++countedFrames;
        double u = director.lastUpdateSeconds() * 1e6, d = director.lastDrawSeconds() * 1e6;
        updateUs += u;
        drawUs += d;
        worstUs = std::max(worstUs, u + d);
        const RenderStats& s = battle.renderer().lastFrameStats();
        calls += s.drawCalls;
        worstCalls = std::max(worstCalls, static_cast<double>(s.drawCalls));
        quads += s.quads;
        if (Bull5* c = chain->getChainLightning()) mines += static_cast<double>(c->getMines().size());
        bullets += static_cast<double>(layer->getEnemyBullets().size());
        ++frames;
    }
    auto avg = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.SetLabel(heaviest.output().description());
    state.counters["frame_us"] = avg(updateUs + drawUs);
    state.counters["update_us"] = avg(updateUs);
    state.counters["draw_us"] = avg(drawUs);
    state.counters["worst_frame_us"] = worstUs;
    state.counters["draw_calls"] = avg(calls);
    state.counters["worst_draw_calls"] = worstCalls;
    state.counters["quads"] = avg(quads);
    state.counters["held_mines"] = avg(mines);
    state.counters["line_draw_us"] = avg(backend.watchedSeconds * 1e6);
    state.counters["line_quads"] = avg(static_cast<double>(backend.watchedQuads));
    state.counters["enemy_bullets"] = avg(bullets);
    state.counters["hero_bullets"] = static_cast<double>(layer->getHeroBullets().size());
    state.counters["enemies"] = static_cast<double>(layer->getEnemies().size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(core_bench::allocationCount() -
                                                                     allocationsBefore) / static_cast<double>(frames)
                                                : 0;
    // Under callgrind (--collect-atstart=no): counted instructions / frames = instructions per frame.
    state.counters["frames"] = countedFrames;
}

// The heaviest frame's drawing alone: its draw calls, recorded once, handed
// to the output again and again, with nothing of the game or of the
// renderer's batching around them. Under callgrind, divide by `frames`.
void BM_Boss_DrawOnly(benchmark::State& state)
{
    HeaviestFrame heaviest(0, state.range(0));
    const char* why = nullptr;
    if (!heaviest.prepare(why)) {
        state.SkipWithError(why);
        return;
    }
    heaviest.tee().captureNextFrame();
    heaviest.frame();
    const std::vector<core_bench::TeeBackend::Call>& calls = heaviest.tee().captured();
    RenderBackend& out = heaviest.output();
    double quads = 0;
    for (const auto& c : calls) quads += static_cast<double>(c.indices.size()) / 6;
    const std::size_t allocationsBefore = core_bench::allocationCount();
    for (auto _ : state) {
        core_bench::CountedSection counted;
        out.beginFrame(Color4B(0, 0, 0, 255));
        for (const auto& c : calls)
            out.drawGeometry(c.texture, c.mode, c.vertices.data(), static_cast<int>(c.vertices.size()),
                             c.indices.data(), static_cast<int>(c.indices.size()));
        out.endFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.SetLabel(out.description());
    state.counters["frames"] = frames;
    state.counters["draw_calls"] = static_cast<double>(calls.size());
    state.counters["quads"] = quads;
    state.counters["allocs_per_frame"] =
        static_cast<double>(core_bench::allocationCount() - allocationsBefore) / std::max(1.0, frames);
}

} // namespace

// Argument: the output (0 our rasteriser, 1 SDL's software renderer).
BENCHMARK(BM_Boss_DrawOnly)->ArgName("output")->Arg(kRaster)->Arg(kSdlSoftware)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Arguments: the plane (0..2), then the output (0 our rasteriser, 1 SDL's software renderer, 2 none).
BENCHMARK(BM_Boss_HeaviestFrame)
    ->ArgsProduct({{0, 1, 2}, {kRaster, kSdlSoftware, kNoPixels}})
    ->ArgNames({"plane", "output"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
