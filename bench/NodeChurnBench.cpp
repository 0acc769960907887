// Bullets come and go every frame: sprites created, added to a batch on
// stage, and removed again, against the bare allocation of the same number
// of objects of the same size.
#include <benchmark/benchmark.h>

#include <memory>

#include "CoreBenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

// Each iteration times two laps back to back, one for the engine's sprites and one for plain
// blocks of sizeof(Sprite) bytes, and the two stopwatches add up over the iterations to give the
// ratio. Both vectors are reserved up front and only cleared between laps, so their capacity stays
// and neither lap pays for vector growth.
struct SameSize {
    unsigned char bytes[sizeof(Sprite)];
};

void BM_NodeChurn(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    core_bench::HeadlessEngine e(core_bench::HeadlessEngine::Output::Null);
    Texture2D* sheet = e.sheet();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, static_cast<unsigned>(count));
    e.scene()->addChild(batch);
    e.frame();
    std::vector<Sprite*> live;
    live.reserve(static_cast<std::size_t>(count));
    std::vector<std::unique_ptr<SameSize>> plain;
    plain.reserve(static_cast<std::size_t>(count));
    core_bench::Stopwatch ours, baseline;
    for (auto _ : state) {
        ours.start();
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithTexture(sheet, Rect(0, 0, 8, 8));
            s->setPosition(static_cast<float>(i % 480), 100);
            batch->addChild(s);
            live.push_back(s);
        }
        // Walks the separate list of pointers, so the batch can drop children without disturbing
        // the loop.
        for (Sprite* s : live) s->removeFromParent();
        live.clear();
        // Drained inside the lap, so releases deferred to the pool count as engine time and don't
        // pile up over the iterations.
        AutoreleasePool::instance().drain();
        ours.stop();
        baseline.start();
        // make_unique value-initialises, so the baseline also pays for zeroing each block.
        for (int i = 0; i < count; ++i) plain.push_back(std::make_unique<SameSize>());
        benchmark::DoNotOptimize(plain.data());
        plain.clear();
        baseline.stop();
    }
    state.counters["ratio"] = ours.seconds() / baseline.seconds();
    state.counters["ours_ns_per_node"] = ours.perLap() * 1e9 / count;
    state.counters["plain_ns_per_node"] = baseline.perLap() * 1e9 / count;
}

} // namespace

BENCHMARK(BM_NodeChurn)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
