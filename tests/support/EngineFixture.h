#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Color.h"
#include "support/Printers.h"
#include "support/RecordingBackend.h"

namespace engine {
class Renderer;
class Scene;
class Texture2D;
} // namespace engine

namespace testing_support {

/// One frame at the game's fixed rate.
constexpr float kFrame = 1.0f / 60.0f;

// A headless engine for one test: the director draws into a recording backend
// (or the offscreen rasteriser the headless game draws with), with the 480 x 800 design screen, a fixed
// frame time and touch delivery on. TearDown ends the running scene, empties
// every cache and checks that no engine object outlived the test.
class EngineTest : public ::testing::Test {
protected:
    // Null draws nothing and keeps nothing: for counting what the logic itself does.
    enum class Backend { Recording, Offscreen, Null };

    explicit EngineTest(Backend kind = Backend::Recording);
    ~EngineTest() override;
    void SetUp() override;
    void TearDown() override;

    /// A fresh empty scene made the running one.
    engine::Scene* startScene();
    /// Runs `count` frames of `dt` through the director.
    void runFrames(int count, float dt = kFrame);
    /// A texture of one colour, made on the test's renderer (autoreleased).
    engine::Texture2D* solidTexture(int width, int height, engine::Color4B color);

    RecordingBackend& recording() { return *recording_; }
    engine::RenderBackend& offscreen() { return *offscreen_; }
    engine::Renderer& renderer() { return *renderer_; }

    /// Set false in a test that deliberately keeps objects beyond TearDown.
    bool checkLeaks_ = true;

private:
    Backend kind_;
    std::unique_ptr<RecordingBackend> recording_;
    std::unique_ptr<engine::RenderBackend> offscreen_;
    std::unique_ptr<engine::RenderBackend> null_;
    std::unique_ptr<engine::Renderer> renderer_;
    long liveAtStart_ = 0;
};

// The same with the offscreen rasteriser, for tests that read pixels.
class OffscreenEngineTest : public EngineTest {
protected:
    OffscreenEngineTest() : EngineTest(Backend::Offscreen) {}
};

} // namespace testing_support
