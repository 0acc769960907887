// 5000 running actions stepped by the action manager, against a flat loop
// that moves the same number of points back and forth by hand.
#include <benchmark/benchmark.h>

#include "CoreBenchSupport.h"
#include "engine/scene/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

// One point on its way: startX is where the current leg began, elapsed the seconds spent in it,
// and leg is 0 going right and 1 going left.
struct FlatMover {
    float x, startX, elapsed;
    int leg;
};

void flatStep(std::vector<FlatMover>& movers, float dt)
{
    // With dt 0.25, x goes 2.5, 5, 7.5; the fourth step brings elapsed to 1, so it wraps to 0 and
    // the way back starts at 7.5, the last x reached.
    for (FlatMover& m : movers) {
        m.elapsed += dt;
        if (m.elapsed >= 1) {
            m.elapsed -= 1;
            m.leg ^= 1;
            m.startX = m.x;
        }
        m.x = m.startX + (m.leg ? -10.0f : 10.0f) * m.elapsed;
    }
    // Nothing else reads the points, so without this the compiler could drop the work being timed.
    benchmark::DoNotOptimize(movers.data());
}

void BM_RunningActions(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    core_bench::HeadlessEngine e(core_bench::HeadlessEngine::Output::Null);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 800));
        e.scene()->addChild(n);
        // Back and forth, as the loading highlights and the pickups do.
        n->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(-10, 0))})));
    }
    // One frame runs before the timing, so its work stays out of the figures.
    e.frame();
    std::vector<FlatMover> flat(static_cast<std::size_t>(count), FlatMover{0, 0, 0, 0});
    ActionManager& manager = sharedActionManager();
    core_bench::Stopwatch ours, baseline;
    std::size_t allocations = 0;
    // Both sides take a step in each iteration, so changes in the machine's speed touch both
    // alike.
    for (auto _ : state) {
        std::size_t before = core_bench::allocationCount();
        ours.start();
        manager.update(1.0f / 60);
        ours.stop();
        allocations += core_bench::allocationCount() - before;
        baseline.start();
        flatStep(flat, 1.0f / 60);
        baseline.stop();
    }
    state.counters["ratio"] = ours.seconds() / baseline.seconds();
    // Seconds per lap become nanoseconds per action: a lap of 0.00005 s over 5000 actions gives
    // 10.
    state.counters["ours_ns_per_action"] = ours.perLap() * 1e9 / count;
    state.counters["flat_ns_per_action"] = baseline.perLap() * 1e9 / count;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["actions"] = static_cast<double>(manager.actionCount());
}

} // namespace

BENCHMARK(BM_RunningActions)->Arg(5000)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
