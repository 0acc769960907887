// Drawing batched sprites headless: our whole frame (director, scene walk,
// renderer, backend), drawn by our rasteriser or by SDL's software renderer,
// against the very geometry the SDL backend hands SDL (after its corrections
// for the software renderer) passed straight to SDL_RenderGeometry in one
// call on an offscreen SDL surface. With SDL drawing both sides the pixels
// must be the same, or the comparison is not of the same work; our
// rasteriser's differ only where the two put an edge pixel or an edge texel
// differently, which is counted.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

// A channel off by more than this is a different pixel, not a rounding.
constexpr int kRounding = 2;
enum Backend { kRaster, kSdlSoftware };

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

// One draw call exactly as the SDL backend sends it to SDL.
struct SdlCall {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

SdlCall sdlCallFor(SdlRenderBackend& backend, BackendTexture texture, const core_bench::TeeBackend::Call& call)
{
    SdlCall out;
    out.texture = static_cast<SDL_Texture*>(texture);
    out.mode = call.mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
             : call.mode == BlendMode::None     ? SDL_BLENDMODE_NONE
                                                : SDL_BLENDMODE_BLEND;
    backend.geometryForSdl(texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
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

bool differsBeyondRounding(const uint8_t* a, const uint8_t* b)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > kRounding) return true;
    return false;
}

void BM_BatchedSprites(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool turned = state.range(1) != 0;
    const bool raster = state.range(2) == kRaster;
    core_bench::HeadlessEngine e(raster ? core_bench::HeadlessEngine::Output::Raster
                                        : core_bench::HeadlessEngine::Output::Offscreen);
    fillField(e, count, turned);
    const core_bench::TeeBackend::Call* batch = e.captureSingleBatch();
    if (!batch) {
        state.SkipWithError("a batch should draw in one call");
        return;
    }
    // The baseline draws on SDL's own surface: the engine's when SDL draws our frame, a second one otherwise.
    std::unique_ptr<SdlRenderBackend> separate;
    SdlRenderBackend* sdl = e.sdl();
    BackendTexture rawTexture = batch->texture;
    if (!sdl) {
        separate.reset(SdlRenderBackend::createOffscreen(480, 800));
        sdl = separate.get();
        rawTexture = sdl->createTexture(256, 256, core_bench::sheetPixels().data());
    }
    const SdlCall call = sdlCallFor(*sdl, rawTexture, *batch);
    SDL_Renderer* raw = sdl->sdlRenderer();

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

    // Same pixels? Our frame, then the raw one.
    std::vector<uint8_t> mine, theirs;
    int w = 0, h = 0;
    Director::getInstance().captureNextFrame(&mine, &w, &h);
    e.frame();
    drawRaw(raw, call);
    sdl->readPixels(theirs, w, h);
    long differing = 0, beyondRounding = 0;
    for (std::size_t i = 0; i + 3 < mine.size() && mine.size() == theirs.size(); i += 4) {
        if (std::memcmp(&mine[i], &theirs[i], 4) != 0) ++differing;
        if (differsBeyondRounding(&mine[i], &theirs[i])) ++beyondRounding;
    }
    if (separate) sdl->destroyTexture(rawTexture);

    state.SetLabel(e.output().description());
    state.counters["ratio"] = ours.seconds() / baseline.seconds();
    state.counters["ours_ms"] = ours.perLap() * 1e3;
    state.counters["raw_sdl_ms"] = baseline.perLap() * 1e3;
    state.counters["draw_calls"] = e.renderer().lastFrameStats().drawCalls;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["pixels_differing"] = static_cast<double>(differing);
    state.counters["pixels_beyond_rounding"] = static_cast<double>(beyondRounding);
}

} // namespace

// Arguments: sprites, turned (0 upright, 1 at random angles), who draws our frame (0 our rasteriser, 1 SDL).
BENCHMARK(BM_BatchedSprites)
    ->ArgNames({"sprites", "turned", "backend"})
    ->ArgsProduct({{400, 2000}, {0, 1}, {kRaster, kSdlSoftware}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);
