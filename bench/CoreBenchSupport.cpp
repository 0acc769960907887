/*
 * Runs director frames without a window and can keep a copy of the geometry they draw. The
 * renderer draws into a tee, which records a frame on request and passes every call on to the
 * backend chosen at construction. The director is a single shared instance, so setup resets it
 * first and teardown resets it again and detaches the renderer; the lifetimes of two such engines
 * must not overlap.
 */
#include "CoreBenchSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"

namespace core_bench {

void TeeBackend::beginFrame(engine::Color4B clear)
{
    // A request takes effect only here, so one made in mid-frame records the next frame whole.
    // Frames that are not recorded leave the last capture in place.
    recording_ = capturing_;
    capturing_ = false;
    if (recording_) calls_.clear();
    callsInFrame_ = 0;
    next_->beginFrame(clear);
}

void TeeBackend::drawGeometry(engine::BackendTexture texture, engine::BlendMode mode,
                              const engine::RenderVertex* vertices, int vertexCount, const int* indices,
                              int indexCount)
{
    ++callsInFrame_;
    if (recording_)
        calls_.push_back({texture, mode, std::vector<engine::RenderVertex>(vertices, vertices + vertexCount),
                          std::vector<int>(indices, indices + indexCount)});
    next_->drawGeometry(texture, mode, vertices, vertexCount, indices, indexCount);
}

HeadlessEngine::HeadlessEngine(Output output)
{
    engine::Director& d = engine::Director::getInstance();
    d.reset();
    if (output == Output::Offscreen) {
        sdl_.reset(engine::SdlRenderBackend::createOffscreen(480, 800));
        output_ = sdl_.get();
    } else {
        if (output == Output::Raster) other_.reset(engine::RasterBackend::createOffscreen(480, 800));
        else other_ = std::make_unique<engine::NullRenderBackend>(480, 800);
        output_ = other_.get();
    }
    tee_ = std::make_unique<TeeBackend>(output_);
    renderer_ = std::make_unique<engine::Renderer>(tee_.get());
    d.setFrameSize(480, 800);
    d.setDesignResolutionSize(480, 800, engine::Director::ResolutionPolicy::ExactFit);
    d.setRenderer(renderer_.get());
    d.setFixedTimeStep(true);
    d.startAnimation();
    scene_ = engine::Scene::create();
    d.runWithScene(scene_);
}

HeadlessEngine::~HeadlessEngine()
{
    if (sheet_) sheet_->release();
    engine::Director& d = engine::Director::getInstance();
    d.reset();
    // The director was given a plain pointer, so it must let go before the renderer is destroyed.
    d.setRenderer(nullptr);
    renderer_.reset();
    engine::AutoreleasePool::instance().drain();
}

std::vector<uint8_t> sheetPixels()
{
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &pixels[static_cast<std::size_t>(y * 256 + x) * 4];
            // Cells count row by row from 0 to 63: x = 40, y = 70 gives 2 * 8 + 1 = 17, so red is
            // 68. The highest red, 252, still fits a byte.
            int cell = (y / 32) * 8 + x / 32;
            p[0] = static_cast<uint8_t>(cell * 4);
            p[1] = static_cast<uint8_t>(x * 7 + y);
            p[2] = static_cast<uint8_t>(255 - y);
            // A soft round edge, so blending does real work.
            int dx = x % 32 - 16, dy = y % 32 - 16;
            // 196 is 14 squared: a cell's centre is opaque, while its corner, at 256 + 256 = 512,
            // gets alpha 96.
            p[3] = static_cast<uint8_t>(dx * dx + dy * dy < 196 ? 255 : 96);
        }
    return pixels;
}

engine::Texture2D* HeadlessEngine::sheet()
{
    if (!sheet_) {
        std::vector<uint8_t> pixels = sheetPixels();
        sheet_ = engine::Texture2D::createWithPixels(256, 256, pixels.data(), renderer_.get());
        sheet_->retain();
    }
    return sheet_;
}

void HeadlessEngine::frame() { engine::Director::getInstance().mainLoop(1.0f / 60.0f); }

const TeeBackend::Call* HeadlessEngine::captureSingleBatch()
{
    frame();
    tee_->captureNextFrame();
    frame();
    // An empty frame gives null too. The pointer refers to the tee's own list, so it holds only
    // until the next recording starts.
    return tee_->captured().size() == 1 ? &tee_->captured()[0] : nullptr;
}

} // namespace core_bench
