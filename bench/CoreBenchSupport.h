#pragma once
// Shared pieces of the engine-core benchmarks: a headless director set up
// the way the game runs it, a count of heap allocations, and a stopwatch.
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "support/AllocationCounter.h"

namespace engine {
class Renderer;
class Scene;
class SdlRenderBackend;
class Texture2D;
} // namespace engine

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WS_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define WS_CALLGRIND_TOGGLE() ((void)0)
#endif

namespace core_bench {

// Brackets the code whose instructions a callgrind run counts
// (`valgrind --tool=callgrind --collect-atstart=no`); free otherwise.
struct CountedSection {
    CountedSection() { WS_CALLGRIND_TOGGLE(); }
    ~CountedSection() { WS_CALLGRIND_TOGGLE(); }
    CountedSection(const CountedSection&) = delete;
    CountedSection& operator=(const CountedSection&) = delete;
};

/// Heap allocations so far in this process: every malloc, calloc, realloc and
/// aligned allocation, whoever makes it (operator new and SDL included).
inline std::size_t allocationCount() { return testing_support::allocationCount(); }

// Passes everything to another backend and, while asked to, keeps a copy of
// the geometry of each draw call (what the renderer hands over).
class TeeBackend : public engine::RenderBackend {
public:
    explicit TeeBackend(engine::RenderBackend* next) : next_(next) {}
    engine::BackendTexture createTexture(int w, int h, const uint8_t* rgba) override { return next_->createTexture(w, h, rgba); }
    engine::BackendTexture createOpaqueTexture(int w, int h, const uint8_t* rgba) override
    {
        return next_->createOpaqueTexture(w, h, rgba);
    }
    void destroyTexture(engine::BackendTexture t) override { next_->destroyTexture(t); }
    void setClipRect(bool on, int x, int y, int w, int h) override { next_->setClipRect(on, x, y, w, h); }
    std::string description() const override { return next_->description(); }
    void beginFrame(engine::Color4B clear) override;
    void drawGeometry(engine::BackendTexture texture, engine::BlendMode mode, const engine::RenderVertex* vertices,
                      int vertexCount, const int* indices, int indexCount) override;
    void endFrame() override { next_->endFrame(); }
    void outputSize(int& w, int& h) const override { next_->outputSize(w, h); }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return next_->readPixels(rgba, w, h); }

    struct Call {
        engine::BackendTexture texture;
        engine::BlendMode mode;
        std::vector<engine::RenderVertex> vertices;
        std::vector<int> indices;
    };
    /// Keeps the calls of the next frame.
    void captureNextFrame() { capturing_ = true; }
    const std::vector<Call>& captured() const { return calls_; }
    int callsLastFrame() const { return callsInFrame_; }

private:
    engine::RenderBackend* next_;
    bool capturing_ = false, recording_ = false;
    std::vector<Call> calls_;
    int callsInFrame_ = 0;
};

/// The pixels of HeadlessEngine::sheet(): RGBA rows, 256 x 256.
std::vector<uint8_t> sheetPixels();

// The director on a headless backend for one benchmark: our rasteriser or
// SDL's software renderer offscreen (real pixels), or the null one (CPU side only).
class HeadlessEngine {
public:
    enum class Output { Raster, Offscreen, Null };
    explicit HeadlessEngine(Output output);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    engine::Scene* scene() const { return scene_; }
    engine::Renderer& renderer() { return *renderer_; }
    TeeBackend& tee() { return *tee_; }
    /// The SDL backend (SDL's offscreen output only).
    engine::SdlRenderBackend* sdl() const { return sdl_.get(); }
    /// The backend drawing the pixels (or the null one).
    engine::RenderBackend& output() const { return *output_; }
    /// A 256 x 256 sheet with a distinct pattern in every 32 x 32 cell.
    engine::Texture2D* sheet();
    /// One director frame at 60 fps.
    void frame();
    /// Settles the scene one frame, then draws and keeps the next one: its
    /// single draw call, or null when the frame took more than one.
    const TeeBackend::Call* captureSingleBatch();

private:
    std::unique_ptr<engine::SdlRenderBackend> sdl_;
    std::unique_ptr<engine::RenderBackend> other_; // the rasteriser or the null backend
    engine::RenderBackend* output_ = nullptr;
    std::unique_ptr<TeeBackend> tee_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Scene* scene_ = nullptr;
    engine::Texture2D* sheet_ = nullptr;
};

// Adds up the time of the sections it measures.
class Stopwatch {
public:
    void start() { t0_ = std::chrono::steady_clock::now(); }
    void stop() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count(); ++laps_; }
    double seconds() const { return total_; }
    double perLap() const { return laps_ ? total_ / static_cast<double>(laps_) : 0; }

private:
    std::chrono::steady_clock::time_point t0_;
    double total_ = 0;
    long laps_ = 0;
};

} // namespace core_bench
