// A real battle, as a player sees it: the level script releasing its rows of
// turret ships with their bought fire patterns and its formation waves, the
// hero at full power firing on its own (and never dying), ships breaking up
// into explosions, drops and coins, the HUD counting combos. After a warm-up
// long enough to have loaded the first stretch's scenery and every effect the
// battle shows, each iteration is one director frame into the null backend.
// The counters say how many heap allocations a frame makes (every allocator
// call of the process, see tests/support/AllocationCounter.cpp): frames that
// read a particle definition or change the scenery apart, and of the
// allocations of the steady frames those that are the block pool taking a
// new chunk for a new high of objects in flight. Under callgrind
// (`--collect-atstart=no`) the counted instructions divided by `frames` are
// the instructions of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BattleBenchSupport.h"
#include "CoreBenchSupport.h"
#include "battle/BattleCodes.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "hud/MapLayer.h"
#include "player/Hero.h"
#include "support/FrameAllocations.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
// Two minutes and twenty seconds: the second scenery is in and the third
// comes only after the measured minute.
constexpr int kWarmUpFrames = 8400;
constexpr int kMeasuredFrames = 3600;
constexpr int kFullPower = 7;

int hitEffectsShown(const GameLayer* layer)
{
    int total = 0;
    for (int kind = 0; kind <= hit::kLast; ++kind) total += layer->getHitEffectsShown(kind);
    return total;
}

void BM_RealBattle_SteadyFrame(benchmark::State& state)
{
    NullRenderBackend backend(480, 800);
    BenchBattle battle(backend, static_cast<int>(state.range(0)));
    if (!battle.ok()) {
        state.SkipWithError("no battle");
        return;
    }
    GameLayer* layer = battle.layer();
    const bool undying = Hero::undying;
    Hero::undying = true;
    layer->holdLevelScript(false);
    layer->raisePowerTo(kFullPower);
    for (int i = 0; i < kWarmUpFrames; ++i) battle.frame(kFrame);

    Director& director = Director::getInstance();
    const int killsBefore = layer->getKills(), effectsBefore = hitEffectsShown(layer);
    double updateUs = 0, drawUs = 0, bullets = 0;
    testing_support::FrameAllocations tally;
    // The library may run this function several times; callgrind counts them all.
    static double countedFrames = 0;
    for (auto _ : state) {
        tally.count(
            [&] {
                core_bench::CountedSection counted;
                battle.frame(kFrame);
            },
            [&] { return layer->getTileMap() && layer->getTileMap()->isChangeSceneIng(); });
        ++countedFrames;
        updateUs += director.lastUpdateSeconds() * 1e6;
        drawUs += director.lastDrawSeconds() * 1e6;
        bullets += static_cast<double>(layer->getHeroBullets().size() + layer->getEnemyBullets().size());
    }
    Hero::undying = undying;
    auto avg = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    const double steadyFrames = static_cast<double>(tally.frames() - tally.loadingFrames());
    state.counters["allocs_per_frame"] = avg(static_cast<double>(tally.steadyAllocations() + tally.loadingAllocations()));
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(tally.steadyAllocations()) / steadyFrames : 0;
    state.counters["steady_allocs_besides_pool_growth"] = static_cast<double>(tally.unexplainedAllocations());
    state.counters["pool_chunks"] = static_cast<double>(tally.poolChunks());
    state.counters["loading_frames"] = static_cast<double>(tally.loadingFrames());
    state.counters["loading_allocs"] = static_cast<double>(tally.loadingAllocations());
    state.counters["update_us"] = avg(updateUs);
    state.counters["draw_us"] = avg(drawUs);
    state.counters["bullets"] = avg(bullets);
    state.counters["kills"] = layer->getKills() - killsBefore;
    state.counters["hit_effects"] = hitEffectsShown(layer) - effectsBefore;
    state.counters["frames"] = countedFrames;
}

} // namespace

// Argument: the plane (0..2). One minute of play after the warm-up.
BENCHMARK(BM_RealBattle_SteadyFrame)
    ->DenseRange(0, 2)
    ->ArgName("plane")
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
