/*
 * Checks what a single sprite sends to the renderer: corner positions, texture coordinates,
 * colour, blend mode and texture. The fixture keeps a scene and a 64 x 32 sheet. Tests put a
 * sprite in the scene and call onlyCall, which runs a frame and hands back its one draw call.
 * Other tests cover failed creation and how long a sprite keeps its texture alive.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;

namespace {

class SpriteTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
        sheet_ = solidTexture(64, 32, Color4B(255, 255, 255, 255));
        sheet_->retain(); // sprites are made from it after frames have drained the pool
    }
    void TearDown() override
    {
        // Pairs with the retain in SetUp and comes before the engine shuts down, so the sheet does
        // not outlive the backend it was made on.
        sheet_->release();
        EngineTest::TearDown();
    }
    // Runs a frame, so whatever a test changes must be set before the call. The result refers to
    // the recording of that frame and should be read before another frame is run.
    const testing_support::RecordingBackend::DrawCall& onlyCall()
    {
        runFrames(1);
        EXPECT_EQ(recording().calls().size(), 1u);
        // ASSERT cannot be used in a function that returns a value, so the check above does not
        // stop a failing test. This blank call gives it something valid to read when nothing was
        // drawn.
        static testing_support::RecordingBackend::DrawCall none{};
        return recording().calls().empty() ? none : recording().calls()[0];
    }
    Scene* scene_ = nullptr;
    Texture2D* sheet_ = nullptr;
};

TEST_F(SpriteTest, SpriteFromATextureShowsAllOfItAroundItsCentre)
{
    Sprite* s = Sprite::createWithTexture(sheet_);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    s->setPosition(100, 100);
    scene_->addChild(s);
    const auto& call = onlyCall();
    ASSERT_EQ(call.quadCount(), 1);
    // Corners bl, br, tl, tr in pixels (y down) and their texture coordinates.
    const float expected[4][4] = {{68, 716, 0, 1}, {132, 716, 1, 1}, {68, 684, 0, 0}, {132, 684, 1, 0}};
    // Centred on 100,100, the sprite spans x from 68 to 132 and y from 84 to 116 upwards. On a
    // surface 800 high with y down, that makes 716 for the bottom edge and 684 for the top.
    // Texture v is 0 at the top of the image and 1 at the bottom.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(call.corner(0, k).x, expected[k][0]);
        EXPECT_FLOAT_EQ(call.corner(0, k).y, expected[k][1]);
        EXPECT_FLOAT_EQ(call.corner(0, k).u, expected[k][2]);
        EXPECT_FLOAT_EQ(call.corner(0, k).v, expected[k][3]);
    }
}

TEST_F(SpriteTest, PartOfATextureMapsToThatPart)
{
    Sprite* s = Sprite::createWithTexture(sheet_, Rect(16, 8, 16, 8));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    scene_->addChild(s);
    const auto& call = onlyCall();
    // Rectangles count from the top-left of the sheet: u runs from 16/64 to 32/64, and v from 8/32
    // at the top to 16/32 at the bottom. The bottom-left corner therefore has the larger v.
    EXPECT_FLOAT_EQ(call.corner(0, 0).u, 0.25f);
    EXPECT_FLOAT_EQ(call.corner(0, 0).v, 0.5f);
    EXPECT_FLOAT_EQ(call.corner(0, 3).u, 0.5f);
    EXPECT_FLOAT_EQ(call.corner(0, 3).v, 0.25f);
}

// One row of the flip table. Two opposite corners are enough to tell the listed combinations
// apart, since a flip or a quarter turn moves at least one of them.
struct FlipCase {
    const char* name;
    bool rotated, flipX, flipY;
    // Texture coordinates expected at the bottom-left and top-right corners.
    float blU, blV, trU, trV;
};

TEST_F(SpriteTest, FlipsAndRotatedFramesPickTheRightTextureCorners)
{
    // Frame of upright size 16 x 8 at (16, 0); rotated it occupies 8 x 16 pixels.
    const FlipCase cases[] = {
        {"upright", false, false, false, 0.25f, 8 / 32.f, 0.5f, 0},
        {"upright, flipped x", false, true, false, 0.5f, 8 / 32.f, 0.25f, 0},
        {"upright, flipped y", false, false, true, 0.25f, 0, 0.5f, 8 / 32.f},
        // Stored turned a quarter clockwise: the frame's bottom-left is the region's top-left.
        {"rotated", true, false, false, 0.25f, 0, 24 / 64.f, 0.5f},
        {"rotated, flipped x", true, true, false, 0.25f, 0.5f, 24 / 64.f, 0},
        {"rotated, flipped y", true, false, true, 24 / 64.f, 0, 0.25f, 0.5f},
    };
    // The rotated region covers x 16 to 24 and y 0 to 16, so u runs from 0.25 to 24/64 and v from
    // 0 to 0.5. Flipping x swaps the upright left and right corners. On the stored region this
    // exchanges v and not u, because the upright horizontal axis runs down the sheet.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = SpriteFrame::create(sheet_, Rect(16, 0, 16, 8), c.rotated, Vec2(), Size(16, 8));
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        EXPECT_EQ(s->getContentSize(), Size(16, 8));
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        scene_->addChild(s);
        const auto& call = onlyCall();
        EXPECT_FLOAT_EQ(call.corner(0, 0).u, c.blU);
        EXPECT_FLOAT_EQ(call.corner(0, 0).v, c.blV);
        EXPECT_FLOAT_EQ(call.corner(0, 3).u, c.trU);
        EXPECT_FLOAT_EQ(call.corner(0, 3).v, c.trV);
        // The quad is upright and 16 x 8 whatever the storage.
        EXPECT_FLOAT_EQ(call.corner(0, 3).x - call.corner(0, 0).x, 16);
        EXPECT_FLOAT_EQ(call.corner(0, 0).y - call.corner(0, 3).y, 8);
        // Taken out again so that onlyCall finds a single draw call in the next round.
        s->removeFromParent();
    }
}

TEST_F(SpriteTest, TrimmedFrameDrawsItsPixelsAtTheOffsetMirroredWhenFlipped)
{
    // 10 x 12 of a 14 x 18 original, shifted right 1 and down 2 from centre:
    // its bottom-left corner at (3, 1) of the whole frame, y up.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float left, bottom;
    } cases[] = {
        {"as packed", false, false, 3, 1},
        {"flipped across", true, false, 1, 1},
        {"flipped upside down", false, true, 3, 5},
        {"flipped both ways", true, true, 1, 5},
    };
    // Kept for all the cases: each sprite lets the frame go when it leaves.
    RefPtr<SpriteFrame> frame(SpriteFrame::create(sheet_, Rect(0, 0, 10, 12), false, Vec2(1, -2), Size(14, 18)));
    // Flipping mirrors the kept part within the whole frame, not just its pixels in place. Across,
    // the left edge moves from 3 to 14 - 3 - 10 = 1. Upside down, the bottom edge moves from 1 to
    // 18 - 1 - 12 = 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithSpriteFrame(frame.get());
        // With a zero anchor the whole frame starts at the origin, so the corners read as edges of
        // the kept part without further arithmetic.
        s->setAnchorPoint(Vec2(0, 0));
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        scene_->addChild(s);
        const auto& call = onlyCall();
        EXPECT_EQ(s->getContentSize(), Size(14, 18));
        EXPECT_FLOAT_EQ(call.corner(0, 0).x, c.left);
        EXPECT_FLOAT_EQ(call.corner(0, 0).y, 800 - c.bottom);
        EXPECT_FLOAT_EQ(call.corner(0, 3).x, c.left + 10);
        EXPECT_FLOAT_EQ(call.corner(0, 3).y, 800 - (c.bottom + 12));
        s->removeFromParent();
    }
}

TEST_F(SpriteTest, TintOpacityAndBlendGoIntoTheDrawCall)
{
    Sprite* s = Sprite::createWithTexture(sheet_);
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(40);
    s->setBlendFunc(BlendFunc::additive());
    scene_->addChild(s);
    const auto& call = onlyCall();
    EXPECT_EQ(call.mode, BlendMode::Additive);
    // Opacity arrives as the alpha, and the tint is passed on unscaled: 10, 20, 30 is not
    // multiplied by 40/255.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(call.corner(0, k).color, Color4B(10, 20, 30, 40));
}

TEST_F(SpriteTest, ChangingTheDisplayFrameChangesTheDrawnRegion)
{
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet_, Rect(0, 0, 8, 8)));
    scene_->addChild(s);
    // The old region is drawn once first, so the test also catches a sprite that keeps using quad
    // data from before the change.
    runFrames(1);
    SpriteFrame* next = SpriteFrame::create(sheet_, Rect(32, 16, 16, 16));
    s->setDisplayFrame(next);
    EXPECT_TRUE(s->isFrameDisplayed(next));
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    const auto& call = onlyCall();
    // The new region starts at x 32 of 64, giving u 0.5, and the quad grows from 8 to 16 wide
    // along with the content size.
    EXPECT_FLOAT_EQ(call.corner(0, 0).u, 0.5f);
    EXPECT_FLOAT_EQ(call.corner(0, 3).x - call.corner(0, 0).x, 16);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilGivenATexture)
{
    Sprite* s = Sprite::create();
    scene_->addChild(s);
    runFrames(1);
    EXPECT_TRUE(recording().calls().empty());
    s->setTexture(sheet_);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    // The returned call is not needed; the check inside onlyCall that exactly one was drawn is the
    // test.
    onlyCall();
}

TEST_F(SpriteTest, SpriteFromAMissingFileIsNullWithALogLine)
{
    testing_support::LogCapture logs;
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    EXPECT_TRUE(logs.contains("no/such/image.png")) << logs.text();
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Earlier lines are dropped so that the count of one below covers the frame name lookup alone.
    // The lookup already reports the missing frame, and creating the sprite must not report it
    // again.
    logs.clear();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u) << "one line names the missing frame:\n" << logs.text();
    EXPECT_TRUE(logs.contains("no_such_frame.png"));
}

TEST_F(SpriteTest, SpriteFromAFileKeepsItsTextureAfterTheCacheDropsIt)
{
    testing_support::TempDir dir;
    testing_support::ScopedResourceRoot root(dir.path());
    ASSERT_TRUE(testing_support::writeSolidPng(dir.file("ship.png"), 6, 10, Color4B(1, 2, 3, 255)));
    Sprite* s = Sprite::create("ship.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 10));
    scene_->addChild(s);
    // Counted while both the cache and the sprite hold the texture, so the later counts show which
    // of them was the last holder.
    int before = recording().texturesAlive();
    TextureCache::getInstance().removeTextureForKey("ship.png");
    EXPECT_EQ(recording().texturesAlive(), before) << "the sprite still holds it";
    const auto& call = onlyCall();
    EXPECT_EQ(call.texture, s->getTexture()->backendHandle());
    s->removeFromParent();
    // The frame run drains the pool, so references still waiting there are gone before the
    // textures are counted.
    runFrames(1);
    EXPECT_EQ(recording().texturesAlive(), before - 1) << "gone with the last sprite";
}

} // namespace
