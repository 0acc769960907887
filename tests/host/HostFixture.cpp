/*
 * Starts the real game in a hidden SDL window before a test and takes it down afterwards. The
 * scripting helpers put SDL events on the queue, where they wait until frame() has the host's
 * input poll them, step the steering and hand over to the Director's main loop. What reaches the
 * game is noted by the recorder, which SetUp registers with both dispatchers. The Director
 * outlives the fixture, so TearDown must unhook the recorder and the renderer from it before they
 * are destroyed.
 */
#include "HostFixture.h"

#include <climits>
#include <cmath>

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "persistence/UserInfo.h"
#include "shell/GameLoadingScene.h"
#include "shell/GameScene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
// Before every other handler, the GUI layers included.
constexpr int kFirstPriority = INT_MIN / 2;
// A fake controller's id: events are all the host reads from a pad.
constexpr SDL_JoystickID kPadId = 7;
constexpr float kAxisFull = 32767;
} // namespace

::testing::AssertionResult vec2Near(Vec2 actual, Vec2 expected, float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance
                                         << " of (" << expected.x << ", " << expected.y << ")";
}

bool InputRecorder::onTouchBegan(Touch* t)
{
    record(TouchDispatcher::Phase::Began, t);
    return true;
}
void InputRecorder::onTouchMoved(Touch* t) { record(TouchDispatcher::Phase::Moved, t); }
void InputRecorder::onTouchEnded(Touch* t) { record(TouchDispatcher::Phase::Ended, t); }
void InputRecorder::onTouchCancelled(Touch* t) { record(TouchDispatcher::Phase::Cancelled, t); }
// Keeps the id and position instead of the pointer, so a record still tells where the finger was
// at that phase after the touch has moved on.
void InputRecorder::record(TouchDispatcher::Phase phase, Touch* t) { touches.push_back({phase, t->getId(), t->getLocation()}); }

void CountingApp::applicationDidEnterBackground()
{
    ++backgrounds;
    AppDelegate::applicationDidEnterBackground();
}

void CountingApp::applicationWillEnterForeground()
{
    ++foregrounds;
    AppDelegate::applicationWillEnterForeground();
}

void HostTest::SetUp()
{
    // A failed ASSERT here skips the test body, yet GoogleTest still calls TearDown, which
    // therefore has to cope with a null window and empty pointers.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("host test", 0, 0, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight),
                              SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // One save folder for the process: the key-value store stays open on it between tests.
    static testing_support::TempDir saveDir;
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    FileUtils::getInstance().setWritablePath(saveDir.path());
    UserInfo::shareUserInfo()->helpDone = 1;
    backend.reset(createBackend());
    ASSERT_NE(backend, nullptr) << SDL_GetError();
    // Raw pointers are handed on from here while the fixture stays the owner; TearDown frees
    // input, app, renderer and backend in the reverse of this order, and the window after them.
    renderer = std::make_unique<Renderer>(backend.get());
    Director::getInstance().setRenderer(renderer.get());
    Director::getInstance().setFrameSize(kDesignWidth, kDesignHeight);
    app = std::make_unique<CountingApp>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    input = std::make_unique<SdlInput>(window, app.get());
    Director::getInstance().getTouchDispatcher().addTargetedDelegate(&recorder, kFirstPriority, false);
    Director::getInstance().getKeypadDispatcher().addDelegate(&recorder);
}

RenderBackend* HostTest::createBackend() { return SdlRenderBackend::createForWindow(window); }

void HostTest::TearDown()
{
    Director& director = Director::getInstance();
    director.getTouchDispatcher().removeDelegate(&recorder);
    director.getKeypadDispatcher().removeDelegate(&recorder);
    input.reset();
    // A test may end with the game in the background, its Director stopped and its sound paused.
    // Both are shared by the whole process, so they are set going again here and by resumeAll()
    // below.
    director.startAnimation();
    director.reset();
    director.setRenderer(nullptr);
    Renderer::setCurrent(nullptr);
    app.reset();
    renderer.reset();
    backend.reset();
    Audio::getInstance().resumeAll();
    // Events a test pushed but did not run a frame for would otherwise be polled by the next test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GameScene* HostTest::startBattle(int plane)
{
    GameLayer::playerIndex = plane;
    GameLoadingScene::shareLoading()->changeScene(1);
    // Loading takes a number of frames, so this polls for up to 900. A GameScene on stage is not
    // enough: its layer must be playing and touches must be dispatched, or a script's first input
    // could be lost. Running out of frames returns null, which callers must check.
    for (int i = 0; i < 900; ++i) {
        frame();
        auto* battle = dynamic_cast<GameScene*>(Director::getInstance().getRunningScene());
        if (battle && battle->getGameLayer() && battle->getGameLayer()->getGameStatus() == kGamePlaying &&
            Director::getInstance().getTouchDispatcher().isDispatchEvents())
            return battle;
    }
    ADD_FAILURE() << "the battle never came on stage";
    return nullptr;
}

GameLayer* HostTest::battleLayer() const
{
    // Gives null when the running scene is not a battle; the tests use the result unchecked, so
    // they call this after startBattle() has succeeded.
    auto* battle = dynamic_cast<GameScene*>(Director::getInstance().getRunningScene());
    return battle ? battle->getGameLayer() : nullptr;
}

void HostTest::frame()
{
    input->pollEvents();
    input->step(testing_support::kFrame);
    Director::getInstance().mainLoop(testing_support::kFrame);
}

void HostTest::frames(int count)
{
    for (int i = 0; i < count; ++i) frame();
}

void HostTest::push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void HostTest::key(SDL_Scancode code, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    push(e);
}

void HostTest::padAxis(SDL_GameControllerAxis axis, float tilt)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = kPadId;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(tilt * kAxisFull);
    push(e);
}

void HostTest::padButton(SDL_GameControllerButton button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = kPadId;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

void HostTest::windowEvent(SDL_WindowEventID event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    e.window.windowID = SDL_GetWindowID(window);
    push(e);
}
