// Frame cost against the number of sprites on screen, for the report's plot:
// one batch of N upright 32 x 32 sprites drawn headless through our whole
// frame (director, scene walk, renderer, SDL backend), and the same geometry
// handed straight to SDL_RenderGeometry, on the same offscreen surface, at
// sprite counts from one to a crowd far past any battle.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "CoreBenchSupport.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr int kCell = 32, kCellsPerRow = 8;
constexpr float kFieldW = 480, kFieldH = 800;

void scatterSprites(core_bench::HeadlessEngine& e, int count)
{
    Texture2D* sheet = e.sheet();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, static_cast<unsigned>(count));
    seedRandom(4321);
    for (int i = 0; i < count; ++i) {
        float cx = static_cast<float>(i % kCellsPerRow * kCell), cy = static_cast<float>(i / kCellsPerRow % kCellsPerRow * kCell);
        Sprite* s = Sprite::createWithTexture(sheet, Rect(cx, cy, kCell, kCell));
        s->setPosition(randomFraction() * kFieldW, randomFraction() * kFieldH);
        batch->addChild(s);
    }
    e.scene()->addChild(batch);
}

// The geometry of our one draw call, as our backend passes it to SDL.
struct RawCall {
    SDL_Texture* texture = nullptr;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

void drawRaw(SDL_Renderer* r, const RawCall& call)
{
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, call.texture, reinterpret_cast<const SDL_Vertex*>(call.vertices.data()),
                       static_cast<int>(call.vertices.size()), call.indices.data(),
                       static_cast<int>(call.indices.size()));
    SDL_RenderFlush(r);
}

void BM_SpriteScaling(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    core_bench::HeadlessEngine e(core_bench::HeadlessEngine::Output::Offscreen);
    scatterSprites(e, count);
    const core_bench::TeeBackend::Call* batch = e.captureSingleBatch();
    if (!batch) {
        state.SkipWithError("a batch should draw in one call");
        return;
    }
    const core_bench::TeeBackend::Call& ours = *batch;
    RawCall raw;
    raw.texture = static_cast<SDL_Texture*>(ours.texture);
    e.sdl()->geometryForSdl(ours.texture, ours.vertices.data(), static_cast<int>(ours.vertices.size()),
                            ours.indices.data(), static_cast<int>(ours.indices.size()), raw.vertices, raw.indices);
    SDL_Renderer* sdl = e.sdl()->sdlRenderer();

    core_bench::Stopwatch frame, baseline;
    for (auto _ : state) {
        frame.start();
        e.frame();
        frame.stop();
        baseline.start();
        drawRaw(sdl, raw);
        baseline.stop();
    }
    state.counters["sprites"] = count;
    state.counters["ours_ms"] = frame.perLap() * 1e3;
    state.counters["raw_ms"] = baseline.perLap() * 1e3;
    state.counters["ratio"] = baseline.seconds() > 0 ? frame.seconds() / baseline.seconds() : 0;
}

} // namespace

BENCHMARK(BM_SpriteScaling)
    ->ArgName("sprites")
    ->Arg(1)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
