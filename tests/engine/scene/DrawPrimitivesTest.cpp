/*
 * Draws lines and polygons from inside a node's draw step and checks the recorded draw calls: how
 * many there are, which texture they use and where the corners land. Colour and line width are
 * static state of DrawPrimitives, shared by whoever draws, while the world transform is passed
 * with each shape. Nodes measure y upwards, but recorded corners measure it down from the top of a
 * screen 800 high.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Draws a line across itself in its own draw step, as the lightning does.
class LineNode : public Node {
public:
    // Returned autoreleased: the caller owns no reference and adds the node to a parent to keep
    // it.
    static LineNode* create(Color4B color, float width)
    {
        auto* n = new LineNode();
        n->color_ = color;
        n->width_ = width;
        n->autorelease();
        return n;
    }
    void draw(Renderer& renderer) override
    {
        // Both settings are made on each draw, since another node may have left its own values in
        // the shared state.
        DrawPrimitives::setDrawColor4B(color_.r, color_.g, color_.b, color_.a);
        DrawPrimitives::setLineWidth(width_);
        // The ends are in node space, so the line starts at the node's origin and its position
        // moves the whole line.
        DrawPrimitives::drawLine(renderer, worldTransform(), Vec2(0, 0), Vec2(100, 0));
    }

private:
    Color4B color_;
    float width_ = 1;
};

class DrawPrimitivesTest : public testing_support::EngineTest {};

TEST_F(DrawPrimitivesTest, LinesDrawInSceneOrderBetweenSprites)
{
    Scene* scene = startScene();
    Texture2D* tex = solidTexture(4, 4, Color4B(255, 255, 255, 255));
    Sprite* below = Sprite::createWithTexture(tex);
    Sprite* above = Sprite::createWithTexture(tex);
    LineNode* line = LineNode::create(Color4B(255, 0, 0, 200), 4);
    line->setPosition(50, 400);
    // Both sprites use one texture and could share a call. The line at z 1 uses another texture
    // and must keep its place between them, which forces three calls.
    scene->addChild(below, 0);
    scene->addChild(line, 1);
    scene->addChild(above, 2);
    runFrames(1);
    const auto& calls = recording().calls();
    ASSERT_EQ(calls.size(), 3u) << "sprite, line, sprite: the line splits the run";
    EXPECT_EQ(calls[0].texture, tex->backendHandle());
    EXPECT_EQ(calls[2].texture, tex->backendHandle());
    const auto& l = calls[1];
    ASSERT_EQ(l.quadCount(), 1);
    EXPECT_EQ(l.corner(0, 0).color, Color4B(255, 0, 0, 200));
    // From (50, 400) to (150, 400), 4 wide: y from 398 to 402 in design points.
    EXPECT_FLOAT_EQ(l.corner(0, 0).x, 50);
    EXPECT_FLOAT_EQ(l.corner(0, 3).x, 150);
    // The lower edge, 398 up from the bottom, is row 402 from the top, and the upper edge, 402 up,
    // is row 398.
    EXPECT_FLOAT_EQ(l.corner(0, 0).y, 800 - 398);
    EXPECT_FLOAT_EQ(l.corner(0, 3).y, 800 - 402);
}

TEST_F(DrawPrimitivesTest, PolygonClosesBackToItsFirstPointAndStateResets)
{
    // Sets neither colour nor width, so all its shapes use what the test set before the frame and
    // fit in one call.
    struct Poly : Node {
        void draw(Renderer& r) override
        {
            // Three points give three edges when closed and two when open. With nothing from the
            // zero-length line, five quads are expected.
            const Vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}};
            DrawPrimitives::drawPoly(r, worldTransform(), pts, 3, true);
            DrawPrimitives::drawPoly(r, worldTransform(), pts, 3, false);
            DrawPrimitives::drawLine(r, worldTransform(), Vec2(5, 5), Vec2(5, 5)); // no length, no quad
        }
    };
    auto* poly = new Poly();
    poly->autorelease();
    startScene()->addChild(poly);
    // Components here run from 0 to 1, so 1 is read back as 255.
    DrawPrimitives::setDrawColor4F(0, 1, 0, 1);
    DrawPrimitives::setLineWidth(3);
    EXPECT_EQ(DrawPrimitives::currentColor(), Color4B(0, 255, 0, 255));
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u) << "one solid run";
    EXPECT_EQ(recording().calls()[0].quadCount(), 3 + 2);
    // Back to opaque white and width 1, whatever was set before.
    DrawPrimitives::reset();
    EXPECT_EQ(DrawPrimitives::currentColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(DrawPrimitives::currentLineWidth(), 1);
}

TEST_F(DrawPrimitivesTest, LinesOfManyNodesColoursAndWidthsShareOneDrawCallHoweverManyThereAre)
{
    // Lightning draws a few hundred short segments a frame in changing
    // colours and widths: they must cost one call, not one each.
    struct Zigzag : Node {
        int segments = 0;
        Color4B color;
        float width = 1;
        void draw(Renderer& r) override
        {
            DrawPrimitives::setDrawColor4B(color.r, color.g, color.b, color.a);
            DrawPrimitives::setLineWidth(width);
            // Even segments rise from 0 to 5 and odd ones fall back, so each starts where the last
            // ended: (0, 0) to (2, 5), then (2, 5) to (4, 0).
            for (int i = 0; i < segments; ++i)
                DrawPrimitives::drawLine(r, worldTransform(), Vec2(2.0f * i, i % 2 ? 5.0f : 0.0f),
                                         Vec2(2.0f * i + 2, i % 2 ? 0.0f : 5.0f));
        }
    };
    Scene* scene = startScene();
    // The nodes differ in colour, alpha and width, and none of these may split the call. Together
    // they make 4 + 80 + 300 = 384 quads.
    const struct {
        int segments;
        Color4B color;
        float width;
    } nodes[] = {{4, {90, 200, 255, 255}, 1}, {80, {255, 255, 255, 255}, 3}, {300, {20, 40, 255, 128}, 2}};
    // Serves twice: as the number of quads expected and as a running offset that puts the nodes at
    // y 100, 104 and 184.
    int total = 0;
    for (const auto& n : nodes) {
        auto* z = new Zigzag();
        z->autorelease();
        z->segments = n.segments;
        z->color = n.color;
        z->width = n.width;
        z->setPosition(10, 100.0f + static_cast<float>(total));
        scene->addChild(z);
        total += n.segments;
    }
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u);
    const auto& call = recording().calls()[0];
    EXPECT_EQ(call.quadCount(), total);
    // Lines are drawn with the renderer's white texture and take their colour from the vertices,
    // which is what lets different colours share a call.
    EXPECT_EQ(call.texture, renderer().whiteTexture()->backendHandle());
    // Each quad keeps its own line's colour.
    EXPECT_EQ(call.corner(0, 0).color, Color4B(90, 200, 255, 255));
    // Quads 0 to 3 belong to the first node, so quad 4 is the first of the second node. The last
    // quad, 383, belongs to the third.
    EXPECT_EQ(call.corner(4, 0).color, Color4B(255, 255, 255, 255));
    EXPECT_EQ(call.corner(total - 1, 3).color, Color4B(20, 40, 255, 128));
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1);
}

} // namespace
