// A real window on an X server with no window manager (an Xvfb of the
// test's own): resized, and filling the screen with F11's fullscreen and back,
// it shows the whole design screen at the largest size that fits, centred,
// with black bars in the rest; the mouse maps through the same fit and a
// press on a bar is no touch. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "SdlInput.h"
#include "Window.h"
#include "engine/app/Director.h"
#include "engine/render/RasterBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "support/XvfbServer.h"

// Last: Xlib's macros (None, Bool) would clash with the names above.
#include <SDL_syswm.h>

using namespace engine;

namespace {

constexpr int kScreenW = 800, kScreenH = 900;
// The design screen's own colour, and the bars'.
constexpr uint32_t kDesignColour = 0xC83C28, kBarColour = 0x000000;
constexpr int kFramesToSettle = 3;

// The player's F11, as the window's event queue brings it.
void pressF11(SDL_Window* window)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
}

struct Fit {
    int left, top, width, height;
};

} // namespace

class WindowFitTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (xvfb_.display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
        oldDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
        setenv("DISPLAY", xvfb_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        driverSet_ = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "Xvfb takes no connection: " << SDL_GetError();
        videoUp_ = true;
        // At the corner: the server reads back only windows wholly on the screen.
        window_ = SDL_CreateWindow("fit test", 0, 0, 480, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        backend_.reset(RasterBackend::createForWindow(window_));
        ASSERT_NE(backend_, nullptr);
        renderer_ = std::make_unique<Renderer>(backend_.get());
        Director& director = Director::getInstance();
        director.setRenderer(renderer_.get());
        director.setFrameSize(480, 800);
        Scene* scene = Scene::create();
        // The design screen in one colour, and a sprite-sized block hanging
        // past its left edge, which must not show on the bar beside it.
        scene->addChild(LayerColor::create(Color4B(0xC8, 0x3C, 0x28, 255), 480, 800));
        LayerColor* overhang = LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
        overhang->setPosition(-60, 350);
        scene->addChild(overhang);
        director.runWithScene(scene);
        input_ = std::make_unique<SdlInput>(window_, nullptr);
        director.getTouchDispatcher().addTargetedDelegate(&recorder_, -1000000, false);
        frames(kFramesToSettle);
    }
    void TearDown() override
    {
        Director& director = Director::getInstance();
        director.getTouchDispatcher().removeDelegate(&recorder_);
        input_.reset();
        director.reset();
        director.setRenderer(nullptr);
        Renderer::setCurrent(nullptr);
        renderer_.reset();
        backend_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (driverSet_) setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            input_->pollEvents();
            Director::getInstance().mainLoop(1.0f / 60);
        }
    }
    /// Runs frames until the window is `w` x `h` pixels (a few seconds at most).
    bool waitForSize(int w, int h)
    {
        for (int i = 0; i < 300; ++i) {
            frames(1);
            int cw = 0, ch = 0;
            SDL_GetWindowSizeInPixels(window_, &cw, &ch);
            if (cw == w && ch == h) {
                frames(kFramesToSettle);
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }
    /// What the server shows in the window, checked against the fit: the design colour inside, black outside.
    void expectShown(const Fit& fit, int w, int h)
    {
        testing_support::ServerView view(xvfb_.display());
        ASSERT_TRUE(view.ok());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        std::vector<uint32_t> shown;
        for (int attempt = 0; attempt < 100; ++attempt) {
            shown = view.pixels(info.info.x11.window, w, h);
            if (shown.size() == static_cast<std::size_t>(w * h) && shown[(h / 2) * w + w / 2] == kDesignColour) break;
            SDL_Delay(10);
            frames(1);
        }
        int realW = 0, realH = 0;
        ASSERT_TRUE(view.size(info.info.x11.window, realW, realH));
        ASSERT_EQ(realW, w) << "the window on the screen is as wide as the game draws";
        ASSERT_EQ(realH, h);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(w * h));
        int wrongInside = 0, wrongOnBars = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= fit.left && x < fit.left + fit.width && y >= fit.top && y < fit.top + fit.height;
                const uint32_t p = shown[y * w + x];
                // The white overhang may show inside, only there.
                if (inside) wrongInside += p != kDesignColour && p != 0xFFFFFF;
                else wrongOnBars += p != kBarColour;
            }
        EXPECT_EQ(wrongInside, 0) << "the design screen is whole and undistorted";
        EXPECT_EQ(wrongOnBars, 0) << "nothing is drawn on the bars";
    }
    /// A click at the window point: the design point it touched, or false when it made no touch.
    bool clickAt(int x, int y, Vec2& design)
    {
        recorder_.touches.clear();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        frames(1);
        if (recorder_.touches.empty()) return false;
        design = recorder_.touches[0].at;
        return true;
    }

    testing_support::OwnXvfb xvfb_{kScreenW, kScreenH};
    std::string oldDriver_;
    bool driverSet_ = false, videoUp_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<RasterBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    InputRecorder recorder_;
};

TEST_F(WindowFitTest, ResizedAndFullscreenTheWholeDesignScreenShowsBetweenBarsAndThePointerMapsThroughThem)
{
    ASSERT_TRUE(onBareX11(window_)) << "the test's server runs no window manager";
    struct Case {
        const char* name;
        std::function<void(SDL_Window*)> change;
        int w, h;
        Fit fit;
    };
    const Case cases[] = {
        {"as opened", [](SDL_Window*) {}, 480, 800, {0, 0, 480, 800}},
        {"wider", [](SDL_Window* w) { SDL_SetWindowSize(w, 720, 800); }, 720, 800, {120, 0, 480, 800}},
        {"taller and narrower", [](SDL_Window* w) { SDL_SetWindowSize(w, 300, 700); }, 300, 700, {0, 100, 300, 500}},
        // 800 x 900: 1.125 pixels a point, 540 wide, bars of 130 either side.
        {"fullscreen", [](SDL_Window* w) { setFullscreen(w, true); }, kScreenW, kScreenH, {130, 0, 540, 900}},
        {"back from fullscreen", [](SDL_Window* w) { setFullscreen(w, false); }, 300, 700, {0, 100, 300, 500}},
        {"F11", pressF11, kScreenW, kScreenH, {130, 0, 540, 900}},
        {"F11 again", pressF11, 300, 700, {0, 100, 300, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(window_);
        ASSERT_TRUE(waitForSize(c.w, c.h));
        EXPECT_EQ(isFullscreen(window_), c.w == kScreenW);
        expectShown(c.fit, c.w, c.h);

        // The design screen's corners and centre, and a point on each bar.
        const float s = static_cast<float>(c.fit.width) / 480;
        struct Click {
            int x, y;
            bool touches;
            Vec2 design;
        };
        std::vector<Click> clicks = {
            {c.fit.left, c.fit.top, true, Vec2(0, 800)},
            {c.fit.left + c.fit.width / 2, c.fit.top + c.fit.height / 2, true, Vec2(240, 400)},
            {c.fit.left + static_cast<int>(120 * s), c.fit.top + static_cast<int>(600 * s), true, Vec2(120, 200)},
        };
        if (c.fit.left > 0) clicks.push_back({c.fit.left / 2, c.h / 2, false, Vec2()});
        if (c.fit.top > 0) clicks.push_back({c.w / 2, c.fit.top / 2, false, Vec2()});
        for (const Click& k : clicks) {
            SCOPED_TRACE("click at " + std::to_string(k.x) + "," + std::to_string(k.y));
            Vec2 got;
            ASSERT_EQ(clickAt(k.x, k.y, got), k.touches);
            if (k.touches) {
                EXPECT_VEC2_NEAR(got, k.design, 1.5f);
            }
        }
    }
}
