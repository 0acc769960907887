// Drawing batched sprites headless: our whole frame (director, scene walk,
// renderer, SDL backend) against the very geometry our backend hands SDL
// (after its corrections for the software renderer) passed straight to
// SDL_RenderGeometry in one call, on the same offscreen surface. Both must
// leave the same pixels, or the comparison is not of the same work.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "CoreBenchSupport.h"
#include "engine/base/Random.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

void fillField(core_bench::HeadlessEngine& e, int count, bool turned)
{
    Texture2D* sheet = e.sheet();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, static_cast<unsigned>(count));
    seedRandom(1234);
    for (int i = 0; i < count; ++i) {
        float cx = static_cast<float>(i % 8) * 32, cy = static_cast<float>((i / 8) % 8) * 32;
        Sprite* s = Sprite::createWithTexture(sheet, Rect(cx, cy, 32, 32));
        s->setPosition(randomFraction() * 480, randomFraction() * 800);
        if (turned) s->setRotation(randomFraction() * 360);
        batch->addChild(s);
    }
    e.scene()->addChild(batch);
}

// One draw call exactly as our backend sends it to SDL.
struct SdlCall {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

SdlCall sdlCallFor(SdlRenderBackend& backend, const core_bench::TeeBackend::Call& call)
{
    SdlCall out;
    out.texture = static_cast<SDL_Texture*>(call.texture);
    out.mode = call.mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
             : call.mode == BlendMode::None     ? SDL_BLENDMODE_NONE
                                                : SDL_BLENDMODE_BLEND;
    backend.geometryForSdl(call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                           call.indices.data(), static_cast<int>(call.indices.size()), out.vertices, out.indices);
    return out;
}

void drawRaw(SDL_Renderer* r, const SdlCall& call)
{
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(call.texture, call.mode);
    SDL_RenderGeometry(r, call.texture, reinterpret_cast<const SDL_Vertex*>(call.vertices.data()),
                       static_cast<int>(call.vertices.size()), call.indices.data(),
                       static_cast<int>(call.indices.size()));
    SDL_RenderFlush(r);
}

void BM_BatchedSprites(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool turned = state.range(1) != 0;
    core_bench::HeadlessEngine e(core_bench::HeadlessEngine::Output::Offscreen);
    fillField(e, count, turned);
    e.frame();
    e.tee().captureNextFrame();
    e.frame();
    if (e.tee().captured().size() != 1) {
        state.SkipWithError("a batch should draw in one call");
        return;
    }
    const SdlCall call = sdlCallFor(*e.sdl(), e.tee().captured()[0]);
    SDL_Renderer* raw = e.sdl()->sdlRenderer();

    core_bench::Stopwatch ours, baseline;
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = core_bench::allocationCount();
        ours.start();
        e.frame();
        ours.stop();
        allocations += core_bench::allocationCount() - before;
        baseline.start();
        drawRaw(raw, call);
        baseline.stop();
    }

    // Same pixels? Our frame, then the raw one, read back from the same surface.
    std::vector<uint8_t> mine, theirs;
    int w = 0, h = 0;
    Director::getInstance().captureNextFrame(&mine, &w, &h);
    e.frame();
    drawRaw(raw, call);
    e.sdl()->readPixels(theirs, w, h);
    long differing = 0;
    for (std::size_t i = 0; i + 3 < mine.size() && mine.size() == theirs.size(); i += 4)
        if (std::memcmp(&mine[i], &theirs[i], 4) != 0) ++differing;

    state.counters["ratio"] = ours.seconds() / baseline.seconds();
    state.counters["ours_ms"] = ours.perLap() * 1e3;
    state.counters["raw_ms"] = baseline.perLap() * 1e3;
    state.counters["draw_calls"] = e.renderer().lastFrameStats().drawCalls;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["pixels_differing"] = static_cast<double>(differing);
}

} // namespace

BENCHMARK(BM_BatchedSprites)
    ->ArgNames({"sprites", "turned"})
    ->Args({400, 0})
    ->Args({2000, 0})
    ->Args({400, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);
