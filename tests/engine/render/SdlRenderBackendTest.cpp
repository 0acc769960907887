#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/AtlasWriter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using testing_support::Frame;
using testing_support::describe;
using testing_support::near;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

// The test art: an upright 8 x 16 picture with a different colour in each quarter.
Color4B quarter(int x, int y)
{
    bool right = x >= 4, bottom = y >= 8;
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

class OffscreenFrame : public testing_support::OffscreenEngineTest {
protected:
    void SetUp() override
    {
        OffscreenEngineTest::SetUp();
        root_ = std::make_unique<testing_support::ScopedResourceRoot>(dir_.path());
        scene_ = startScene();
    }
    void TearDown() override
    {
        OffscreenEngineTest::TearDown();
        root_.reset();
    }
    Frame capture()
    {
        Frame f;
        Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
        runFrames(1);
        return f;
    }
    /// Checks the colour at pixel (x, y), y counted from the top.
    void expectPixel(const Frame& f, int x, int y, Color4B want)
    {
        Color4B got = f.at(x, y);
        EXPECT_TRUE(near(got, want)) << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                                     << describe(want);
    }
    /// Checks the four quarters of the test art drawn upright, `scale` pixels per art pixel, centred at `centre`.
    void expectUprightArt(const Frame& f, Vec2 centre, int scale)
    {
        int left = static_cast<int>(centre.x) - 4 * scale, top = 800 - static_cast<int>(centre.y) - 8 * scale;
        for (int ay = 0; ay < 16; ++ay)
            for (int ax = 0; ax < 8; ++ax) {
                SCOPED_TRACE("art pixel " + std::to_string(ax) + "," + std::to_string(ay));
                expectPixel(f, left + ax * scale + scale / 2, top + ay * scale + scale / 2, quarter(ax, ay));
            }
        expectPixel(f, left - 1, top + 8 * scale, kBlack);
        expectPixel(f, left + 8 * scale, top + 8 * scale, kBlack);
        expectPixel(f, left + 4 * scale, top - 1, kBlack);
        expectPixel(f, left + 4 * scale, top + 16 * scale, kBlack);
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ScopedResourceRoot> root_;
    Scene* scene_ = nullptr;
};

TEST_F(OffscreenFrame, CapturedFrameHasTheDesignSize)
{
    Frame f = capture();
    EXPECT_EQ(f.width, 480);
    EXPECT_EQ(f.height, 800);
    ASSERT_EQ(f.rgba.size(), 480u * 800 * 4);
    expectPixel(f, 0, 0, kBlack);
    expectPixel(f, 479, 799, kBlack);
}

TEST_F(OffscreenFrame, SolidSpriteCoversExactlyItsRectangleWithYUp)
{
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    s->setPosition(100, 200); // centre; pixel rows grow downwards from the top
    scene_->addChild(s);
    Frame f = capture();
    // Design x 90..110, y 190..210: pixel columns 90..109, rows 590..609.
    for (int x : {90, 100, 109})
        for (int y : {590, 600, 609}) expectPixel(f, x, y, kRed);
    expectPixel(f, 89, 600, kBlack);
    expectPixel(f, 110, 600, kBlack);
    expectPixel(f, 100, 589, kBlack);
    expectPixel(f, 100, 610, kBlack);
    expectPixel(f, 100, 200, kBlack); // not mirrored to the top
}

TEST_F(OffscreenFrame, ImageFileDrawsWithItsTopRowsAtTheTop)
{
    ASSERT_TRUE(testing_support::writePng(dir_.file("art.png"), 8, 16, quarter));
    Sprite* s = Sprite::create("art.png");
    ASSERT_NE(s, nullptr);
    s->setScale(4);
    s->setPosition(240, 400);
    scene_->addChild(s);
    expectUprightArt(capture(), Vec2(240, 400), 4);
}

TEST_F(OffscreenFrame, RotatedAtlasFramesDrawUpright)
{
    // The packer stored the art turned a quarter clockwise at (20, 4): 16 wide, 8 high.
    auto atlas = [](int x, int y) -> Color4B {
        int ax = x - 20, ay = y - 4;
        if (ax < 0 || ay < 0 || ax >= 16 || ay >= 8) return Color4B(255, 0, 255, 255);
        // Turned clockwise: stored pixel (ax, ay) shows art pixel (ay, 15 - ax).
        return quarter(ay, 15 - ax);
    };
    ASSERT_TRUE(testing_support::writePng(dir_.file("sheet.png"), 48, 24, atlas));
    std::vector<testing_support::AtlasFrame> frames = {{"art.png", Rect(20, 4, 8, 16), true, Vec2(), Size()}};
    for (int format : {2, 3}) {
        SCOPED_TRACE("format " + std::to_string(format));
        SpriteFrameCache::getInstance().removeAll();
        dir_.write("sheet.plist", testing_support::atlasPlist(format, frames, "sheet.png", Size(48, 24)));
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
        Sprite* s = Sprite::createWithSpriteFrameName("art.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(8, 16));
        s->setScale(4);
        s->setPosition(240, 400);
        scene_->addChild(s);
        expectUprightArt(capture(), Vec2(240, 400), 4);
        s->removeFromParent();
    }
}

TEST_F(OffscreenFrame, NodeRotationTurnsTheArtClockwise)
{
    ASSERT_TRUE(testing_support::writePng(dir_.file("art.png"), 8, 16, quarter));
    Sprite* s = Sprite::create("art.png");
    s->setScale(4);
    s->setRotation(90);
    s->setPosition(240, 400);
    scene_->addChild(s);
    Frame f = capture();
    // Turned clockwise the art is 64 wide and 32 high; its top-left (red) quarter is now top-right.
    expectPixel(f, 240 + 16, 400 - 8, kRed);
    expectPixel(f, 240 + 16, 400 + 8, kGreen);
    expectPixel(f, 240 - 16, 400 - 8, kBlue);
    expectPixel(f, 240 - 16, 400 + 8, kWhite);
    expectPixel(f, 240, 400 - 20, kBlack);
}

TEST_F(OffscreenFrame, TurnedSpritesShowEveryTexelOfTheirArt)
{
    // A turned sprite goes through SDL's triangle rasteriser; every art pixel
    // must still land where it belongs, none dropped or doubled. The art sits
    // inside a larger sheet with a margin, as atlas frames do.
    auto art = [](int x, int y) { return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 15), 200, 255); };
    ASSERT_TRUE(testing_support::writePng(dir_.file("grid.png"), 16, 24, [&](int x, int y) {
        bool inside = x >= 4 && x < 12 && y >= 4 && y < 20;
        return inside ? art(x - 4, y - 4) : Color4B(255, 0, 255, 255);
    }));
    struct Case {
        const char* name;
        float rotation;
        // Where art pixel (x, y) shows, in a grid of 3 x 3 screen blocks from the top-left of the turned sprite.
        std::function<std::pair<int, int>(int, int)> cell;
        int columns;
    };
    const Case cases[] = {
        {"upright", 0, [](int x, int y) { return std::make_pair(x, y); }, 8},
        {"quarter turn", 90, [](int x, int y) { return std::make_pair(15 - y, x); }, 16},
        {"half turn", 180, [](int x, int y) { return std::make_pair(7 - x, 15 - y); }, 8},
        {"three quarters", 270, [](int x, int y) { return std::make_pair(y, 7 - x); }, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* sheet = TextureCache::getInstance().addImage("grid.png");
        ASSERT_NE(sheet, nullptr);
        Sprite* s = Sprite::createWithTexture(sheet, Rect(4, 4, 8, 16));
        s->setScale(3);
        s->setRotation(c.rotation);
        s->setPosition(240, 400);
        scene_->addChild(s);
        Frame f = capture();
        int rows = 128 / c.columns; // the art has 128 pixels
        int left = 240 - c.columns * 3 / 2, top = 400 - rows * 3 / 2;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                auto [cx, cy] = c.cell(x, y);
                SCOPED_TRACE("art pixel " + std::to_string(x) + "," + std::to_string(y));
                expectPixel(f, left + cx * 3 + 1, top + cy * 3 + 1, art(x, y));
            }
        s->removeFromParent();
    }
}

TEST_F(OffscreenFrame, UprightSpritesAtAnyPositionKeepEveryArtPixel)
{
    // Moving sprites sit between pixels; each must still be copied 1:1 onto
    // the pixels whose centres it covers (as a GPU fills), never a column
    // short and stretched, flipped ones mirrored, partly off screen or not.
    // The art sits in a sheet with a margin, as atlas frames do, and the
    // sheet is no power of two wide or high, as tightly packed atlases are
    // (7 / 23 and 12 / 37 in single precision times the size fall short of 7 and 12).
    ASSERT_TRUE(testing_support::writePng(dir_.file("sheet.png"), 23, 37, [](int x, int y) {
        bool inside = x >= 7 && x < 15 && y >= 12 && y < 28;
        return inside ? quarter(x - 7, y - 12) : Color4B(255, 0, 255, 255);
    }));
    struct Case {
        const char* name;
        float x, y; // bottom-left corner in design points
        bool flipX;
        int left, top; // first pixel column and row filled
    } cases[] = {
        {"on the pixel grid", 100, 500, false, 100, 284},
        {"a third of a pixel off", 100.3f, 500.3f, false, 100, 284},
        {"half a pixel off", 100.5f, 500.5f, false, 100, 283},
        {"most of a pixel off", 100.7f, 500.7f, false, 101, 283},
        {"flipped across", 100.3f, 500, true, 100, 284},
        {"partly off the left edge", -3.6f, 500, false, -4, 284},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* sheet = TextureCache::getInstance().addImage("sheet.png");
        ASSERT_NE(sheet, nullptr);
        Sprite* s = Sprite::createWithTexture(sheet, Rect(7, 12, 8, 16));
        s->setAnchorPoint(Vec2());
        s->setPosition(c.x, c.y);
        s->setFlipX(c.flipX);
        scene_->addChild(s);
        Frame f = capture();
        for (int ay = 0; ay < 16; ++ay)
            for (int ax = 0; ax < 8; ++ax) {
                int px = c.left + ax, py = c.top + ay;
                if (px < 0) continue;
                SCOPED_TRACE("art pixel " + std::to_string(ax) + "," + std::to_string(ay));
                expectPixel(f, px, py, quarter(c.flipX ? 7 - ax : ax, ay));
            }
        if (c.left > 0) expectPixel(f, c.left - 1, c.top + 4, kBlack);
        expectPixel(f, c.left + 8, c.top + 4, kBlack);
        expectPixel(f, c.left + 4, c.top - 1, kBlack);
        expectPixel(f, c.left + 4, c.top + 16, kBlack);
        s->removeFromParent();
    }
}

TEST_F(OffscreenFrame, AdditiveSpritesAddUpAndAlphaBlends)
{
    Sprite* red = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    Sprite* blue = Sprite::createWithTexture(solidTexture(40, 40, kBlue));
    red->setPosition(100, 100);
    blue->setPosition(120, 100);
    blue->setBlendFunc(BlendFunc::additive());
    Sprite* half = Sprite::createWithTexture(solidTexture(40, 40, kWhite));
    half->setOpacity(128);
    half->setPosition(300, 100);
    scene_->addChild(red);
    scene_->addChild(blue);
    scene_->addChild(half);
    Frame f = capture();
    expectPixel(f, 90, 700, kRed);
    expectPixel(f, 110, 700, Color4B(255, 0, 255, 255));
    expectPixel(f, 135, 700, kBlue);
    expectPixel(f, 300, 700, Color4B(128, 128, 128, 255));
}

TEST_F(OffscreenFrame, OneTextureDrawnPlainTintedFadedAndStretchedShowsEachRight)
{
    // Once a texture is copied plain, its other quads are rasterised: each
    // must still show its art, tint, fade and size exactly.
    ASSERT_TRUE(testing_support::writePng(dir_.file("sheet.png"), 16, 24, [](int x, int y) {
        bool inside = x >= 4 && x < 12 && y >= 4 && y < 20;
        return inside ? quarter(x - 4, y - 4) : Color4B(255, 0, 255, 255);
    }));
    Texture2D* sheet = TextureCache::getInstance().addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* name;
        Color3B tint;
        uint8_t opacity;
        int scale;
        Vec2 bottomLeft;
    } cases[] = {
        {"plain", Color3B(255, 255, 255), 255, 1, Vec2(40, 600)},
        {"tinted", Color3B(255, 128, 0), 255, 1, Vec2(80, 600)},
        {"faded", Color3B(255, 255, 255), 128, 1, Vec2(120, 600)},
        {"stretched", Color3B(255, 255, 255), 255, 2, Vec2(160, 600)},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(sheet, Rect(4, 4, 8, 16));
        s->setAnchorPoint(Vec2());
        s->setPosition(c.bottomLeft);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        s->setScale(static_cast<float>(c.scale));
        scene_->addChild(s);
    }
    for (int round = 0; round < 2; ++round) { // the second frame knows the texture is copied plain
        SCOPED_TRACE("frame " + std::to_string(round));
        Frame f = capture();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int left = static_cast<int>(c.bottomLeft.x), top = 800 - static_cast<int>(c.bottomLeft.y) - 16 * c.scale;
            for (int ay = 0; ay < 16; ++ay)
                for (int ax = 0; ax < 8; ++ax) {
                    Color4B art = quarter(ax, ay);
                    auto channel = [&](uint8_t a, uint8_t t) {
                        return static_cast<uint8_t>(a * t / 255 * c.opacity / 255);
                    };
                    Color4B want(channel(art.r, c.tint.r), channel(art.g, c.tint.g), channel(art.b, c.tint.b), 255);
                    SCOPED_TRACE("art pixel " + std::to_string(ax) + "," + std::to_string(ay));
                    expectPixel(f, left + ax * c.scale + c.scale / 2, top + ay * c.scale + c.scale / 2, want);
                }
        }
    }
}

TEST_F(OffscreenFrame, TintMultipliesTheTexture)
{
    Sprite* s = Sprite::createWithTexture(solidTexture(10, 10, kWhite));
    s->setColor(Color3B(255, 128, 0));
    s->setPosition(50, 50);
    scene_->addChild(s);
    expectPixel(capture(), 50, 750, Color4B(255, 128, 0, 255));
}

TEST_F(OffscreenFrame, PngWrittenFromAFrameReadsBackTheSame)
{
    Sprite* s = Sprite::createWithTexture(solidTexture(10, 10, kGreen));
    s->setPosition(5, 795);
    scene_->addChild(s);
    Frame f = capture();
    ASSERT_TRUE(savePng(dir_.file("shot.png"), f.rgba, f.width, f.height));
    Sprite* shot = Sprite::create("shot.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getContentSize(), Size(480, 800));
    expectPixel(f, 5, 5, kGreen);
    EXPECT_FALSE(savePng("/nonexistent-dir/x.png", f.rgba, f.width, f.height));
}

TEST(WindowRenderer, WithoutAGpuTheSoftwareRendererDrawsUnlessSdlRenderDriverChooses)
{
    // The test display (SDL's dummy one) has no OpenGL at all.
    struct Case {
        const char* name;
        const char* forced; // SDL_RENDER_DRIVER, or null
        const char* says;   // in the description --stats prints
    } cases[] = {
        {"left to choose", nullptr, "no GPU"},
        {"chosen through the hint", "software", "chosen by SDL_RENDER_DRIVER"},
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(SdlRenderBackend::openGlIsSoftware());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.forced);
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 480, 800, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        std::unique_ptr<SdlRenderBackend> backend(SdlRenderBackend::createForWindow(window));
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->isSoftware());
        EXPECT_NE(backend->description().find("software"), std::string::npos) << backend->description();
        EXPECT_NE(backend->description().find(c.says), std::string::npos) << backend->description();
        int w = 0, h = 0;
        backend->outputSize(w, h);
        EXPECT_EQ(w, 480);
        EXPECT_EQ(h, 800);
        backend.reset();
        SDL_DestroyWindow(window);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace


// A big sprite half off the screen (a boss's explosion scaled up at the
// edge) reaches SDL cut down to what shows, its texture coordinates cut with
// it: SDL's own clipping of such a stretched copy read memory before the
// picture's first row.
TEST(SdlSoftwareGeometry, UprightQuadsReachSdlCutToTheScreen)
{
    std::unique_ptr<SdlRenderBackend> backend(SdlRenderBackend::createOffscreen(480, 800));
    ASSERT_NE(backend, nullptr);
    std::vector<uint8_t> white(256 * 256 * 4, 255);
    BackendTexture tex = backend->createTexture(256, 256, white.data());
    ASSERT_NE(tex, nullptr);
    // Texels 64..192 of the page stretched over 1069 x 1069 pixels from (-342, 68).
    const float x0 = -342, y0 = 68, x1 = 727, y1 = 1137, u0 = 0.25f, u1 = 0.75f, v0 = 0.25f, v1 = 0.75f;
    const Color4B tint(255, 255, 255, 200);
    const std::vector<RenderVertex> quad = {{x0, y1, tint, u0, v1}, {x1, y1, tint, u1, v1}, {x0, y0, tint, u0, v0},
                                            {x1, y0, tint, u1, v0}};
    const std::vector<int> indices = {0, 1, 2, 2, 1, 3};
    std::vector<RenderVertex> sent;
    std::vector<int> sentIndices;
    backend->geometryForSdl(tex, quad.data(), 4, indices.data(), 6, sent, sentIndices);
    for (int i : sentIndices) {
        const RenderVertex& v = sent[static_cast<std::size_t>(i)];
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 480.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 800.0f);
        // The texture keeps its place on the screen: u and v still follow x and y as before.
        EXPECT_NEAR(v.u, u0 + (v.x - x0) / (x1 - x0) * (u1 - u0), 2.0f / 256);
        EXPECT_NEAR(v.v, v0 + (v.y - y0) / (y1 - y0) * (v1 - v0), 2.0f / 256);
    }
    backend->destroyTexture(tex);
}
