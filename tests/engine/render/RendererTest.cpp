/*
 * Checks how quads handed to the renderer become draw calls: how many calls a frame sends, in
 * which blend mode, with which vertex colours and where on the output. Some tests put nodes into
 * the scene and run a whole frame; others drive the renderer directly, adding quads between
 * beginFrame and endFrame. Either way the outcome is read back from recording(), which holds the
 * calls of the latest frame, and in places from the renderer's own frame statistics.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Supplies a running scene and two textures of one size but different colour, so that a test can
// break a run of quads by switching from a_ to b_.
class RendererTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
        a_ = solidTexture(16, 16, Color4B(255, 0, 0, 255));
        b_ = solidTexture(16, 16, Color4B(0, 255, 0, 255));
        a_->retain(); // used across frames
        b_->retain();
    }
    void TearDown() override
    {
        // Balances the two retains of SetUp before the base fixture takes the engine down.
        a_->release();
        b_->release();
        EngineTest::TearDown();
    }
    // Puts each sprite at the same point, so the sprites of a case differ in texture and blend
    // only. A test that cares about the place moves the sprite itself.
    Sprite* sprite(Texture2D* t, BlendFunc blend = BlendFunc::alphaNonPremultiplied())
    {
        Sprite* s = Sprite::createWithTexture(t);
        s->setBlendFunc(blend);
        s->setPosition(100, 100);
        return s;
    }
    Scene* scene_ = nullptr;
    Texture2D* a_ = nullptr;
    Texture2D* b_ = nullptr;
};

// One scene and what it must cost: build fills the emptied scene, calls is the number of draw
// calls expected and quads the total over those calls.
struct CountCase {
    const char* name;
    std::function<void()> build;
    int calls;
    int quads;
};

// Neighbouring quads that share texture and blend go out as one call, and a change of either
// starts a new one. Draw order is kept, so equal runs are not joined across a different one: ten
// of a, ten of b and ten of a make 3 calls, not 2.
TEST_F(RendererTest, DrawCallsAreTheTextureAndBlendRunsNotTheSprites)
{
    Scene* s = scene_;
    Texture2D* a = a_;
    Texture2D* b = b_;
    auto add = [&](Texture2D* tex, BlendFunc blend, int n) {
        for (int i = 0; i < n; ++i) s->addChild(sprite(tex, blend));
    };
    const BlendFunc normal = BlendFunc::alphaNonPremultiplied(), glow = BlendFunc::additive();
    const CountCase cases[] = {
        {"empty scene", [] {}, 0, 0},
        {"100 loose sprites of one texture", [&] { add(a, normal, 100); }, 1, 100},
        {"alternating textures",
         [&] {
             for (int i = 0; i < 4; ++i) add(i % 2 ? b : a, normal, 1);
         },
         4, 4},
        {"runs of textures",
         [&] {
             add(a, normal, 10);
             add(b, normal, 10);
             add(a, normal, 10);
         },
         3, 30},
        {"same texture, blend changes",
         [&] {
             add(a, normal, 3);
             add(a, glow, 3);
             add(a, normal, 3);
         },
         3, 9},
        {"two batches",
         [&] {
             SpriteBatchNode* ba = SpriteBatchNode::createWithTexture(a);
             SpriteBatchNode* bb = SpriteBatchNode::createWithTexture(b);
             bb->setBlendFunc(glow);
             // The children are added in turn, yet each batch node draws its own together: 100
             // quads in 2 calls rather than 100.
             for (int i = 0; i < 50; ++i) {
                 ba->addChild(sprite(a));
                 bb->addChild(sprite(b));
             }
             s->addChild(ba);
             s->addChild(bb);
         },
         2, 100},
        {"colour layer under sprites",
         [&] {
             // Order -1 puts the layer behind the sprites. Its single quad uses another texture
             // than a, which gives 1 + 5 = 6 quads in 2 calls.
             s->addChild(LayerColor::create(Color4B(0, 0, 0, 128)), -1);
             add(a, normal, 5);
         },
         2, 6},
        {"colour layers share the white texture",
         [&] {
             // Different colours, opacities and sizes do not split a run.
             s->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
             s->addChild(LayerColor::create(Color4B(9, 9, 9, 255), 10, 10));
         },
         1, 2},
        {"invisible sprites cost nothing",
         [&] {
             add(a, normal, 2);
             // If the hidden sprite were drawn, its texture would cut the run of a in two, giving
             // 3 calls and 5 quads.
             Sprite* hidden = sprite(b);
             hidden->setVisible(false);
             s->addChild(hidden);
             add(a, normal, 2);
         },
         1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        c.build();
        runFrames(1);
        EXPECT_EQ(static_cast<int>(recording().calls().size()), c.calls);
        EXPECT_EQ(renderer().lastFrameStats().drawCalls, c.calls);
        EXPECT_EQ(renderer().lastFrameStats().quads, c.quads);
        // Adds up what was really sent, so the statistics above cannot agree with the table while
        // the calls themselves do not.
        int quads = 0;
        for (const auto& call : recording().calls()) quads += call.quadCount();
        EXPECT_EQ(quads, c.quads);
    }
}

// The 480 x 800 design screen is scaled by the smaller of the two ratios and centred. For 1024 x
// 900 that is min(2.133, 1.125) = 1.125: it becomes 540 x 900 with (1024 - 540) / 2 = 242 pixels
// at the left. The point (120, 200) lands at x = 242 + 120 * 1.125 = 377 and, since rows count
// from the top, y = (800 - 200) * 1.125 = 675.
TEST_F(RendererTest, TheDesignScreenKeepsItsShapeCentredOnAnyOutputWithNothingDrawnOnTheBars)
{
    struct Case {
        const char* name;
        int width, height;
        float x, y;                      // pixel of the design point (120, 200)
        bool clipped;                    // bars: drawing is kept to the design screen
        int left, top, across, down;     // the design screen on the output, when clipped
    };
    const Case cases[] = {
        {"same size", 480, 800, 120, 600, false, 0, 0, 0, 0},
        {"double", 960, 1600, 240, 1200, false, 0, 0, 0, 0},
        {"half", 240, 400, 60, 300, false, 0, 0, 0, 0},
        {"wide window: bars left and right", 960, 800, 360, 600, true, 240, 0, 480, 800},
        {"tall window: bars above and below", 480, 1000, 120, 700, true, 0, 100, 480, 800},
        {"a 1024 x 900 screen: 1.125 on both axes", 1024, 900, 242 + 135, 675, true, 242, 0, 540, 900},
    };
    Sprite* s = sprite(a_);
    s->setPosition(120, 200);
    scene_->addChild(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording().resize(c.width, c.height);
        runFrames(1);
        ASSERT_EQ(recording().calls().size(), 1u);
        auto centres = recording().quadCentres();
        EXPECT_FLOAT_EQ(centres[0].x, c.x);
        EXPECT_FLOAT_EQ(centres[0].y, c.y);
        const auto& clip = recording().clip();
        EXPECT_EQ(clip.enabled, c.clipped);
        // Without bars only the disabled clip matters; the zeros in the table are not compared.
        if (!c.clipped) continue;
        EXPECT_EQ(clip.x, c.left);
        EXPECT_EQ(clip.y, c.top);
        EXPECT_EQ(clip.width, c.across);
        EXPECT_EQ(clip.height, c.down);
    }
    recording().resize(480, 800);
}

TEST_F(RendererTest, UnusualBlendPairsMapToTheNearestModeWithOneLogLine)
{
    testing_support::LogCapture logs;
    EXPECT_EQ(Renderer::modeFor(BlendFunc{blend::kOne, blend::kOne}), BlendMode::Additive);
    EXPECT_EQ(Renderer::modeFor(BlendFunc{blend::kOne, blend::kOne}), BlendMode::Additive);
    EXPECT_EQ(Renderer::modeFor(BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha}), BlendMode::Alpha);
    // Three calls but two lines: the repeated pair is reported once, the other pair once.
    EXPECT_EQ(logs.lines().size(), 2u) << logs.text();
    EXPECT_EQ(Renderer::modeFor(BlendFunc::alphaNonPremultiplied()), BlendMode::Alpha);
    EXPECT_EQ(Renderer::modeFor(BlendFunc::additive()), BlendMode::Additive);
    EXPECT_EQ(Renderer::modeFor(BlendFunc::disable()), BlendMode::None);
    // The standard pairs have exact modes and add no line.
    EXPECT_EQ(logs.lines().size(), 2u);
}

// The global alpha is applied as a quad is added: 200 * 0.5 = 100 for the first quad, while the
// second, added at 1, keeps 200. Red, green and blue stay as they were, and the change of alpha
// does not split the run.
TEST_F(RendererTest, GlobalAlphaScalesEveryVertex)
{
    Renderer& r = renderer();
    r.beginFrame();
    r.setGlobalAlpha(0.5f);
    Quad q{};
    q.bl.color = q.br.color = q.tl.color = q.tr.color = Color4B(1, 2, 3, 200);
    r.addQuad(a_, BlendFunc::alphaNonPremultiplied(), q);
    r.setGlobalAlpha(1);
    r.addQuad(a_, BlendFunc::alphaNonPremultiplied(), q);
    r.endFrame();
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(recording().calls()[0].corner(0, 0).color, Color4B(1, 2, 3, 100));
    EXPECT_EQ(recording().calls()[0].corner(1, 0).color, Color4B(1, 2, 3, 200));
}

// A run may skip blending only if its texture is opaque, its blend is the normal one and each quad
// has full alpha after the global alpha is applied. Each later case breaks one of these
// conditions; a single quad at 254 is enough to have the whole run blended.
TEST_F(RendererTest, OpaqueRunsAtFullOpacityAreCopiedInsteadOfBlended)
{
    struct Case {
        const char* name;
        Color4B texel;        // the whole texture
        BlendFunc blend;
        uint8_t secondAlpha;  // opacity of the run's second quad
        float globalAlpha;
        BlendMode sent;
    };
    const BlendFunc normal = BlendFunc::alphaNonPremultiplied();
    const Case cases[] = {
        {"opaque picture at full opacity", Color4B(9, 9, 9, 255), normal, 255, 1, BlendMode::None},
        {"one quad of the run faded", Color4B(9, 9, 9, 255), normal, 254, 1, BlendMode::Alpha},
        {"whole frame faded by a transition", Color4B(9, 9, 9, 255), normal, 255, 0.5f, BlendMode::Alpha},
        {"picture with translucent pixels", Color4B(9, 9, 9, 254), normal, 255, 1, BlendMode::Alpha},
        {"additive stays additive", Color4B(9, 9, 9, 255), BlendFunc::additive(), 255, 1, BlendMode::Additive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* t = solidTexture(4, 4, c.texel);
        // Checked on its own, so that a wrong mode below can be told from a texture misjudged as
        // opaque.
        EXPECT_EQ(t->isOpaque(), c.texel.a == 255);
        Renderer& r = renderer();
        r.beginFrame();
        r.setGlobalAlpha(c.globalAlpha);
        Quad q{};
        q.bl.color = q.br.color = q.tl.color = q.tr.color = Color4B(255, 255, 255, 255);
        r.addQuad(t, c.blend, q);
        q.bl.color = q.br.color = q.tl.color = q.tr.color = Color4B(255, 255, 255, c.secondAlpha);
        r.addQuad(t, c.blend, q);
        // Reset before endFrame on purpose for the 0.5 case: the run must still be blended,
        // because its quads took the alpha when they were added.
        r.setGlobalAlpha(1);
        r.endFrame();
        ASSERT_EQ(recording().calls().size(), 1u) << "the run stays one draw call";
        EXPECT_EQ(recording().calls()[0].mode, c.sent);
    }
}

TEST_F(RendererTest, VeryLongRunsAreSplitIntoSeveralCalls)
{
    Renderer& r = renderer();
    r.beginFrame();
    Quad q{};
    for (int i = 0; i < 10000; ++i) r.addQuad(a_, BlendFunc::alphaNonPremultiplied(), q);
    r.endFrame();
    int quads = 0;
    for (const auto& call : recording().calls()) quads += call.quadCount();
    // No quad may be lost or doubled where the run is cut.
    EXPECT_EQ(quads, 10000);
    EXPECT_EQ(recording().calls().size(), 2u);
}

} // namespace
