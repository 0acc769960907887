#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SdlInput.h"
#include "engine/base/Geometry.h"
#include "engine/platform/KeypadDispatcher.h"
#include "engine/platform/TouchDispatcher.h"
#include "shell/AppDelegate.h"

class GameScene;
class GameLayer;

namespace engine {
class Renderer;
class RenderBackend;
class SdlRenderBackend;
} // namespace engine

/// Both coordinates within `tolerance`, or a message showing both points.
::testing::AssertionResult vec2Near(engine::Vec2 actual, engine::Vec2 expected, float tolerance);
#define EXPECT_VEC2_NEAR(actual, expected, tolerance) EXPECT_TRUE(vec2Near((actual), (expected), (tolerance)))

// One touch event as the engine's dispatcher delivered it.
struct TouchRecord {
    engine::TouchDispatcher::Phase phase;
    int id;
    engine::Vec2 at;
};

// Hears every touch first (without taking it from anyone) and every back and menu key.
class InputRecorder : public engine::TargetedTouchHandler, public engine::KeypadHandler {
public:
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override { ++backKeys; }
    void keyMenuClicked() override { ++menuKeys; }

    std::vector<TouchRecord> touches;
    int backKeys = 0;
    int menuKeys = 0;

private:
    void record(engine::TouchDispatcher::Phase phase, engine::Touch* touch);
};

// The application object, counting how often the host sends it to the
// background and back.
class CountingApp : public AppDelegate {
public:
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    int backgrounds = 0;
    int foregrounds = 0;
};

// The real game launched as the desktop host launches it, drawing into a
// window on SDL's dummy video driver and the host's input handling fed by events pushed
// onto SDL's queue. Each frame runs as the host runs one: events, steering,
// the game's frame.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The window's backend: SDL's, unless a test wants the one the game picks.
    virtual engine::RenderBackend* createBackend();

public: // the test cases' tables script through these

    /// Switches to a battle with `plane` and runs until it is being played (the tutorial counts as done).
    GameScene* startBattle(int plane = 0);
    /// The battle layer of the running battle.
    GameLayer* battleLayer() const;
    /// One host frame.
    void frame();
    void frames(int count);

    void push(SDL_Event e);
    void key(SDL_Scancode code, bool down);
    void padAxis(SDL_GameControllerAxis axis, float tilt);
    void padButton(SDL_GameControllerButton button, bool down);
    void windowEvent(SDL_WindowEventID event);

    SDL_Window* window = nullptr;
    std::unique_ptr<engine::RenderBackend> backend;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<CountingApp> app;
    std::unique_ptr<SdlInput> input;
    InputRecorder recorder;
};
