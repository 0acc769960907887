// A bullet against an enemy ship: Robot::collonCheck as the hero-bullet step
// calls it on every tick frame, for each bullet against each ship until the
// first hit. The single cases isolate the screen gate, a shot beside all the
// hit boxes, one among them that touches none (every box is looked at), a hit
// in the first box and a broad shot that needs its second box; the field case is a tick frame's worth, 200 bullets over
// 48 turret ships. Ships carry the real art's frames and hit boxes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "CoreBenchSupport.h"
#include "enemies/Robot.h"
#include "enemies/RobotTables.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// Shots in these benchmarks do no damage, so nothing is ever added here.
class QuietField : public BulletDelegate {
public:
    void downLayerAdd(Node*, int) override {}
    void upLayerAdd(Node*, int) override {}
    void addHitEffect(const Vec2&, int) override {}
    void addEnemy(Node*, int) override {}
    void bulletAdd(Node*, int, int) override {}
};

// Turret ships on stage in the enemy batch, over the generated art.
class Shipyard {
public:
    Shipyard()
    {
        FileUtils::getInstance().setResourceRoot(WS_BENCH_ASSETS);
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("enemy/enemyList.plist");
        batch_ = SpriteBatchNode::create("enemy/enemyList.png", 64);
        if (batch_) engine_.scene()->addChild(batch_);
        engine_.frame(); // the scene is running from here on
    }

    /// A ship of the class and kind at `at`, on stage with its hit boxes; null without the art.
    Robot* add(int size, int type, Vec2 at)
    {
        char name[32];
        std::snprintf(name, sizeof name, "e%dt%dp0.png", type, size);
        Robot* r = batch_ ? Robot::createRobot(name, &field_, 0, 0, type, size) : nullptr;
        if (!r) return nullptr;
        r->setPosition(at);
        r->setLift(1e6f);
        batch_->addChild(r);
        return r->getCollonRects().empty() ? nullptr : r;
    }

private:
    core_bench::HeadlessEngine engine_{core_bench::HeadlessEngine::Output::Null};
    QuietField field_;
    SpriteBatchNode* batch_ = nullptr;
};

const Rect kShotRect(0, 0, 12, 30); // a plain hero shot
const Rect kBroadShotRect(0, 0, 120, 160);

// One test per iteration of `kind` at a point of the ship's node space.
void testOneShip(benchmark::State& state, int size, int type, Vec2 shipAt, Vec2 node, int kind, const Rect& shot,
                 int expect)
{
    Shipyard yard;
    Robot* r = yard.add(size, type, shipAt);
    if (!r) {
        state.SkipWithError("no enemy art");
        return;
    }
    const Vec2 point = r->getOrigin() + node;
    float x = 1, y = 1;
    if (r->collonCheck(shot, 0, kind, point, x, y) != expect) {
        state.SkipWithError("the case does not test what it says");
        return;
    }
    const std::size_t allocsBefore = core_bench::allocationCount();
    for (auto _ : state) {
        x = y = 1;
        benchmark::DoNotOptimize(r->collonCheck(shot, 0, kind, point, x, y));
    }
    state.counters["allocs"] = static_cast<double>(core_bench::allocationCount() - allocsBefore);
}

void BM_Robot_ShotAtAShipAboveTheGate(benchmark::State& state)
{
    testOneShip(state, 3, 0, Vec2(240, 900), Vec2(150, 150), 0, kShotRect, 0);
}

void BM_Robot_ShotBesideEveryBox(benchmark::State& state)
{
    // Class 3 kind 0 has six boxes; its top-right corner lies outside all of them together.
    testOneShip(state, 3, 0, Vec2(240, 400), Vec2(280, 250), 0, kShotRect, 0);
}

void BM_Robot_ShotBetweenTheBoxes(benchmark::State& state)
{
    // Among the six boxes but touching none: every box is looked at.
    testOneShip(state, 3, 0, Vec2(240, 400), Vec2(20, 30), 0, kShotRect, 0);
}

void BM_Robot_ShotHitsTheFirstBox(benchmark::State& state)
{
    testOneShip(state, 3, 0, Vec2(240, 400), Vec2(58, 46), 0, kShotRect, 1);
}

void BM_Robot_BroadShotHitsWithItsWings(benchmark::State& state)
{
    // Class 0 kind 3: one box (3, 56) to (91, 86); the core passes right of it.
    testOneShip(state, 0, 3, Vec2(240, 400), Vec2(105, 80), Robot::kBroadShot31, kBroadShotRect, 1);
}

// A tick frame of the hero-bullet step: every bullet against the ships in
// order until it hits one.
void BM_Robot_TickFrame200ShotsOver48Ships(benchmark::State& state)
{
    Shipyard yard;
    Robot* ships[48];
    for (int i = 0; i < 48; ++i) {
        int size = 1 + i % 3;
        int type = (i / 3) % RobotTables::kKinds[size];
        ships[i] = yard.add(size, type, Vec2(40 + 400.0f * (i % 8) / 7, 120 + 560.0f * (i / 8) / 5));
        if (!ships[i]) {
            state.SkipWithError("no enemy art");
            return;
        }
    }
    Vec2 shots[200];
    for (int i = 0; i < 200; ++i) shots[i] = Vec2(20 + 440.0f * (i % 20) / 19, 100 + 600.0f * (i / 20) / 9);

    long tests = 0, hits = 0;
    // The library may run this function several times; callgrind counts them all.
    static double countedTests = 0;
    const std::size_t allocsBefore = core_bench::allocationCount();
    for (auto _ : state) {
        core_bench::CountedSection counted;
        for (const Vec2& p : shots) {
            for (Robot* r : ships) {
                float x = 1, y = 1;
                ++tests;
                ++countedTests;
                if (r->collonCheck(kShotRect, 0, 0, p, x, y)) {
                    ++hits;
                    break;
                }
            }
        }
    }
    const double allocs = static_cast<double>(core_bench::allocationCount() - allocsBefore);
    state.counters["tests_per_frame"] = benchmark::Counter(static_cast<double>(tests), benchmark::Counter::kAvgIterations);
    state.counters["hits_per_frame"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    state.counters["time_per_test"] = benchmark::Counter(static_cast<double>(tests),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = allocs;
    // Under callgrind: counted instructions / ship_tests = instructions per bullet-versus-ship test.
    state.counters["ship_tests"] = countedTests;
}

} // namespace

BENCHMARK(BM_Robot_ShotAtAShipAboveTheGate);
BENCHMARK(BM_Robot_ShotBesideEveryBox);
BENCHMARK(BM_Robot_ShotBetweenTheBoxes);
BENCHMARK(BM_Robot_ShotHitsTheFirstBox);
BENCHMARK(BM_Robot_BroadShotHitsWithItsWings);
BENCHMARK(BM_Robot_TickFrame200ShotsOver48Ships)->Unit(benchmark::kMicrosecond);
