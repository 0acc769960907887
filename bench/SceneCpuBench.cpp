// The CPU side of a frame alone: scheduler, scene walk, transforms and vertex
// writing into the null backend, per sprite, against a hand-written loop that
// does the same arithmetic over a flat array.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CoreBenchSupport.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

// Two copies of one random field of sprites are built, engine nodes and flat records, and each
// iteration shifts both by the same step and times them in turn. The engine side runs a whole
// frame, while the flat side writes four vertices per record into a buffer sized beforehand. Heap
// allocations are counted around the engine side alone.
struct FlatSprite {
    float x, y, rotation, scale;
    float u0, v0, u1, v1;
};

// What the engine does for one moving sprite, written out directly.
void flatFrame(std::vector<FlatSprite>& sprites, std::vector<RenderVertex>& out, float step)
{
    // The caller must size `out` to at least four vertices per sprite, since nothing here checks
    // the bound.
    RenderVertex* v = out.data();
    for (FlatSprite& s : sprites) {
        s.x += step;
        float r = -s.rotation * 3.14159265f / 180.0f;
        float c = std::cos(r) * s.scale, sn = std::sin(r) * s.scale;
        // Places the quad so that its centre (16, 16) lands on the sprite's position: unturned at
        // scale 1 with x = 100, tx is 84 and the corners run from 84 to 116.
        float tx = s.x - (c * 16 - sn * 16), ty = s.y - (sn * 16 + c * 16);
        const float corners[4][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
        // The lower corners take v1 because y points up here, and is flipped by 800 - py below.
        const float uv[4][2] = {{s.u0, s.v1}, {s.u1, s.v1}, {s.u0, s.v0}, {s.u1, s.v0}};
        for (int k = 0; k < 4; ++k) {
            float px = c * corners[k][0] - sn * corners[k][1] + tx;
            float py = sn * corners[k][0] + c * corners[k][1] + ty;
            *v++ = {px, 800 - py, Color4B(255, 255, 255, 255), uv[k][0], uv[k][1]};
        }
    }
    benchmark::DoNotOptimize(out.data());
}

void BM_SceneCpuPerSprite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool batched = state.range(1) != 0;
    const bool turned = state.range(2) != 0;
    core_bench::HeadlessEngine e(core_bench::HeadlessEngine::Output::Null);
    Texture2D* sheet = e.sheet();
    Node* parent = batched ? static_cast<Node*>(SpriteBatchNode::createWithTexture(sheet, static_cast<unsigned>(count)))
                           : Node::create();
    std::vector<Sprite*> sprites;
    std::vector<FlatSprite> flat;
    // A fixed seed repeats the same field on every run. Turned sprites draw a third number each,
    // so turned and upright fields differ in position too.
    seedRandom(99);
    for (int i = 0; i < count; ++i) {
        // Cycles through an 8 by 8 grid of 32-pixel cells: sprite 10 gets column 2, row 1, so (64,
        // 32).
        float cx = static_cast<float>(i % 8) * 32, cy = static_cast<float>((i / 8) % 8) * 32;
        Sprite* s = Sprite::createWithTexture(sheet, Rect(cx, cy, 32, 32));
        float x = randomFraction() * 480, y = randomFraction() * 800, rot = turned ? randomFraction() * 360 : 0;
        s->setPosition(x, y);
        s->setRotation(rot);
        parent->addChild(s);
        sprites.push_back(s);
        flat.push_back({x, y, rot, 1, cx / 256, cy / 256, (cx + 32) / 256, (cy + 32) / 256});
    }
    e.scene()->addChild(parent);
    std::vector<RenderVertex> out(static_cast<std::size_t>(count) * 4);
    e.frame();
    e.frame();

    core_bench::Stopwatch ours, baseline;
    std::size_t allocations = 0;
    float step = 0.01f;
    // The library may run this function several times; callgrind counts them all.
    static double countedSpriteFrames = 0;
    for (auto _ : state) {
        // Read before the stopwatch starts, so the count's own cost stays out of the lap.
        std::size_t before = core_bench::allocationCount();
        ours.start();
        {
            core_bench::CountedSection counted;
            for (Sprite* s : sprites) s->setPositionX(s->getPositionX() + step); // every sprite moves every frame
            e.frame();
        }
        countedSpriteFrames += count;
        ours.stop();
        allocations += core_bench::allocationCount() - before;
        baseline.start();
        flatFrame(flat, out, step);
        baseline.stop();
        // Alternating the sign moves sprites out and back by 0.01, so they don't drift however
        // many iterations run.
        step = -step;
    }
    state.counters["ratio"] = ours.seconds() / baseline.seconds();
    state.counters["ours_ns_per_sprite"] = ours.perLap() * 1e9 / count;
    state.counters["flat_ns_per_sprite"] = baseline.perLap() * 1e9 / count;
    state.counters["draw_calls"] = e.renderer().lastFrameStats().drawCalls;
    // Under callgrind: counted instructions / sprite_frames = instructions per sprite.
    state.counters["sprite_frames"] = countedSpriteFrames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

} // namespace

// Three sizes show how the cost scales; the last two cases vary the 2000-sprite one, first with a
// plain parent node, then with no rotation.
BENCHMARK(BM_SceneCpuPerSprite)
    ->ArgNames({"sprites", "batched", "turned"})
    ->Args({500, 1, 1})
    ->Args({2000, 1, 1})
    ->Args({8000, 1, 1})
    ->Args({2000, 0, 1})
    ->Args({2000, 1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2);
