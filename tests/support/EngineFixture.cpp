/*
 * Sets up and tears down a headless engine around each test. SetUp() picks one backend by kind,
 * wraps it in a renderer and hands that to the shared Director; the scene, frame and texture
 * helpers then work through those two. TearDown() undoes this in reverse and compares the live
 * object count with the one taken at the end of SetUp().
 */
#include "support/EngineFixture.h"

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/Layer.h"

namespace testing_support {

using engine::Director;

EngineTest::EngineTest(Backend kind) : kind_(kind) {}

EngineTest::~EngineTest() = default;

void EngineTest::SetUp()
{
    Director& d = Director::getInstance();
    // The director is shared by all tests in the process, so state left by an earlier one is
    // dropped first.
    d.reset();
    engine::RenderBackend* backend = nullptr;
    if (kind_ == Backend::Offscreen) {
        offscreen_.reset(engine::RasterBackend::createOffscreen(480, 800));
        ASSERT_NE(offscreen_, nullptr) << "no offscreen renderer";
        backend = offscreen_.get();
    } else if (kind_ == Backend::Null) {
        null_ = std::make_unique<engine::NullRenderBackend>(480, 800);
        backend = null_.get();
    } else {
        recording_ = std::make_unique<RecordingBackend>();
        backend = recording_.get();
    }
    renderer_ = std::make_unique<engine::Renderer>(backend);
    // Frame and design size are equal, so one design point covers one pixel.
    d.setFrameSize(480, 800);
    d.setDesignResolutionSize(480, 800, Director::ResolutionPolicy::ExactFit);
    d.setRenderer(renderer_.get());
    d.setFixedTimeStep(true);
    d.startAnimation();
    d.getTouchDispatcher().setDispatchEvents(true);
    engine::DrawPrimitives::reset();
    // Draining before the count keeps objects that are only waiting for release out of the
    // baseline.
    engine::AutoreleasePool::instance().drain();
    liveAtStart_ = engine::Ref::liveObjectCount();
}

void EngineTest::TearDown()
{
    Director& d = Director::getInstance();
    d.reset();
    d.setRenderer(nullptr);
    // Textures die with the backend that made them: renderer first, backend after.
    renderer_.reset();
    // Objects held only by the pool must go before the count, or they would be reported as leaks.
    engine::AutoreleasePool::instance().drain();
    if (checkLeaks_) {
        EXPECT_EQ(engine::Ref::liveObjectCount(), liveAtStart_) << "engine objects outlived the test";
        if (recording_) {
            EXPECT_EQ(recording_->texturesAlive(), 0) << "textures outlived the test";
        }
    }
    // The backends go last: textures released above still need theirs, and the leak check reads
    // recording_.
    offscreen_.reset();
    recording_.reset();
    null_.reset();
}

engine::Scene* EngineTest::startScene()
{
    engine::Scene* scene = engine::Scene::create();
    Director::getInstance().runWithScene(scene);
    return scene;
}

void EngineTest::runFrames(int count, float dt)
{
    for (int i = 0; i < count; ++i) Director::getInstance().mainLoop(dt);
}

engine::Texture2D* EngineTest::solidTexture(int width, int height, engine::Color4B color)
{
    // Four bytes per pixel; the cast comes first so the product is computed in size_t and not in
    // int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return engine::Texture2D::createWithPixels(width, height, pixels.data(), renderer_.get());
}

} // namespace testing_support
