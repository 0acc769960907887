// The rasteriser's own way of showing frames on X11: chosen only when SDL
// drives an X11 window, and there it puts exactly the frame drawn into the
// window, through a resize, without a single allocation in a steady frame.
// The window cases run on an Xvfb of their own and are skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RasterBackend.h"
#include "platform/X11Present.h"
#include "support/AllocationCounter.h"
#include "support/XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
// Our blend mode of that name is meant below; the X calls here need no None.
#undef None

using namespace engine;

namespace {

// More frames than Xlib lets go by without a round trip of its own (65536 requests, less its buffer's
// worth) at the three requests a frame costs through it: a frame among them that went through Xlib
// would allocate that round trip's reply.
constexpr int kFramesPastXlibsCount = 22000;
// The test's own X screen, larger than any window it makes.
constexpr int kScreenWidth = 320, kScreenHeight = 240;

TEST(X11PresentChoice, SdlsWindowSurfaceServesEveryOtherDisplay)
{
    // The suite runs on SDL's dummy display.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("choice", 0, 0, 32, 24, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string why = "unset";
    EXPECT_EQ(X11Present::open(window, why), nullptr);
    EXPECT_EQ(why, "") << "not being on X11 is no failure to report";
    std::unique_ptr<RasterBackend> backend(RasterBackend::createForWindow(window));
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->description(), "raster, framebuffer straight to the display");
    backend.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A picture with every pixel its own, covering the whole frame at one texel a pixel.
uint32_t patternPixel(int x, int y, int seed) { return static_cast<uint32_t>((x * 7 + seed) & 255) << 16 | static_cast<uint32_t>((y * 5 + seed * 3) & 255) << 8 | static_cast<uint32_t>((x ^ y) & 255); }

class X11PresentWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_.display().empty()) {
            oldDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
            setenv("DISPLAY", xvfb_.display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        if (xvfb_.display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "Xvfb " << xvfb_.display() << " takes no connection: " << SDL_GetError();
        videoUp_ = true;
        window_ = SDL_CreateWindow("x11 present test", 0, 0, 64, 48, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        xid_ = info.info.x11.window;
    }
    void TearDown() override
    {
        backend_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!xvfb_.display().empty()) setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    }
    /// One frame: the pattern for `seed`, as large as the frame.
    void drawFrame(int seed)
    {
        int w = 0, h = 0;
        backend_->outputSize(w, h);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = patternPixel(x, y, seed);
                rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
            }
        BackendTexture art = backend_->createTexture(w, h, rgba.data());
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const RenderVertex quad[4] = {{0, fh, Color4B(255, 255, 255, 255), 0, 1},
                                      {fw, fh, Color4B(255, 255, 255, 255), 1, 1},
                                      {0, 0, Color4B(255, 255, 255, 255), 0, 0},
                                      {fw, 0, Color4B(255, 255, 255, 255), 1, 0}};
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        backend_->beginFrame(Color4B(0, 0, 0, 255));
        backend_->drawGeometry(art, BlendMode::None, quad, 4, indices, 6);
        backend_->endFrame();
        backend_->destroyTexture(art);
    }
    /// Waits (a few seconds at most) for the window to show the pattern for `seed`; the pixels that differ.
    int differingPixels(int seed)
    {
        int w = 0, h = 0;
        backend_->outputSize(w, h);
        testing_support::ServerView view(xvfb_.display());
        EXPECT_TRUE(view.ok());
        int differ = w * h;
        for (int attempt = 0; attempt < 200 && differ > 0 && view.ok(); ++attempt) {
            if (attempt) SDL_Delay(10);
            const std::vector<uint32_t> shown = view.pixels(xid_, w, h);
            if (shown.size() != static_cast<std::size_t>(w * h)) continue;
            differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) differ += shown[y * w + x] != patternPixel(x, y, seed);
        }
        return differ;
    }

    testing_support::OwnXvfb xvfb_{kScreenWidth, kScreenHeight};
    std::string oldDriver_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    Window xid_ = 0;
    std::unique_ptr<RasterBackend> backend_;
};

TEST_F(X11PresentWindow, ShowsExactlyTheFrameDrawnThroughAResize)
{
    backend_.reset(RasterBackend::createForWindow(window_));
    ASSERT_NE(backend_, nullptr);
    EXPECT_NE(backend_->description().find("shared memory"), std::string::npos) << backend_->description();
    const unsigned long errors = X11Present::errorsSeen();
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("frame " + std::to_string(seed));
        drawFrame(seed);
        EXPECT_EQ(differingPixels(seed), 0);
    }
    SDL_SetWindowSize(window_, 80, 56);
    SDL_PumpEvents();
    int w = 0, h = 0;
    backend_->outputSize(w, h);
    ASSERT_EQ(w, 80);
    ASSERT_EQ(h, 56);
    for (int seed = 4; seed <= 5; ++seed) {
        SCOPED_TRACE("frame " + std::to_string(seed) + " after the resize");
        drawFrame(seed);
        EXPECT_EQ(differingPixels(seed), 0);
    }
    backend_.reset();
    EXPECT_EQ(X11Present::errorsSeen(), errors);
}

TEST_F(X11PresentWindow, SteadyFramesAllocateNothing)
{
    if (!testing_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    backend_.reset(RasterBackend::createForWindow(window_));
    ASSERT_NE(backend_, nullptr);
    RenderVertex quad[4] = {{0, 48, Color4B(0, 90, 200, 255), 0.5f, 0.5f},
                            {64, 48, Color4B(0, 90, 200, 255), 0.5f, 0.5f},
                            {0, 0, Color4B(200, 90, 0, 255), 0.5f, 0.5f},
                            {64, 0, Color4B(200, 90, 0, 255), 0.5f, 0.5f}};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    const auto frame = [&](int i) {
        quad[0].x = quad[2].x = static_cast<float>(i % 32);
        backend_->beginFrame(Color4B(0, 0, 0, 255));
        backend_->drawGeometry(nullptr, BlendMode::None, quad, 4, indices, 6);
        backend_->endFrame();
    };
    for (int i = 0; i < 3; ++i) frame(i);
    EXPECT_NE(backend_->description().find("no replies"), std::string::npos) << backend_->description();
    const std::size_t before = testing_support::allocationCount();
    for (int i = 0; i < kFramesPastXlibsCount; ++i) frame(i);
    EXPECT_EQ(testing_support::allocationCount() - before, 0u) << "over " << kFramesPastXlibsCount << " frames";
}

} // namespace
