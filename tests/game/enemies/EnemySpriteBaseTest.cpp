/*
 * Checks how an enemy sprite behaves on stage: leaving the screen, carrying glued particle
 * effects, answering hit tests and dying. The fixture starts a scene with a lower and an upper
 * layer, and the delegate stub routes the nodes a unit hands over into one of them. Each test
 * places a unit in the upper layer, changes its state, runs frames where the behaviour depends on
 * the update, and then reads the result. Layers and the autorelease pool own the nodes, so a test
 * that reads a node after it may have left the stage retains it first.
 */
#include <gtest/gtest.h>

#include "effects/Particles.h"
#include "enemies/EnemySpriteBase.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A unit of a given size on a plain texture.
class Unit : public EnemySpriteBase {
public:
    // The result is autoreleased, so the caller owns nothing: the unit must be added to a layer or
    // retained before the next frame drains the pool.
    static Unit* create(BulletDelegate* d, Texture2D* tex, float w, float h)
    {
        auto* u = new Unit(d);
        u->initWithTexture(tex, Rect(0, 0, w, h));
        u->autorelease();
        return u;
    }

private:
    explicit Unit(BulletDelegate* d) : EnemySpriteBase(d) {}
};

// An emitter configured in code, so no definition file is needed.
class Emitter : public JoniyNode {
public:
    static Emitter* create()
    {
        auto* e = new Emitter();
        // Twenty particles match the rate times the life set below, 40 x 0.5, so the emitter can
        // run steadily without exhausting its total.
        e->initWithTotalParticles(20);
        e->setEmissionRate(40);
        e->setLife(0.5f);
        e->autorelease();
        return e;
    }
};

// The two play layers a unit hands its nodes to.
class TwoLayers : public BulletDelegate {
public:
    void downLayerAdd(Node* node, int z) override { down->addChild(node, z); }
    void upLayerAdd(Node* node, int z) override { up->addChild(node, z); }
    void addHitEffect(const Vec2&, int) override {}
    void addEnemy(Node* node, int z) override { up->addChild(node, z); }
    void bulletAdd(Node* node, int z, int) override { up->addChild(node, z); }
    // Plain pointers, filled in by SetUp; the scene holds the layers once they are its children.
    Layer* down = nullptr;
    Layer* up = nullptr;
};

class EnemySpriteBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the scene, layers and texture are created on the
        // engine it prepares.
        EngineTest::SetUp();
        Scene* scene = startScene();
        layers.down = Layer::create();
        layers.up = Layer::create();
        scene->addChild(layers.down, 0);
        scene->addChild(layers.up, 1);
        tex = solidTexture(32, 32, Color4B(255, 255, 255, 255));
    }
    void TearDown() override
    {
        tex.reset(); // before the fixture checks that nothing outlived the test
        EngineTest::TearDown();
    }
    /// A unit of w x h at p, on stage in the upper layer.
    Unit* place(Vec2 p, float w = 20, float h = 20)
    {
        Unit* u = Unit::create(&layers, tex, w, h);
        u->setPosition(p);
        layers.up->addChild(u);
        return u;
    }
    TwoLayers layers;
    RefPtr<Texture2D> tex; // held: the frames drain the autorelease pool
};

TEST_F(EnemySpriteBaseTest, TheScreenBoxHidesOrRemovesUnitsOutsideIt)
{
    // The box runs from -50 to 490 across and from -50 to 800 up, limits included: x = 490 stays,
    // 491 is out. Outside it, a unit with outType false is hidden but keeps its parent, while one
    // with outType true is removed and its visible flag is left alone.
    struct Case {
        Vec2 at;
        bool outType;
        bool visible, onStage;
    } cases[] = {
        {{240, 400}, false, true, true},  {{-50, -50}, false, true, true},  {{490, 800}, false, true, true},
        {{-51, 400}, false, false, true}, {{491, 400}, false, false, true}, {{240, 801}, false, false, true},
        {{240, -51}, false, false, true}, {{240, 400}, true, true, true},   {{490, 800}, true, true, true},
        {{-51, 400}, true, true, false},  {{240, 801}, true, true, false},  {{491, -51}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.at.x << ", " << c.at.y << ") outType " << c.outType);
        Unit* u = place(c.at);
        // The frame may take the unit off its layer, which would free it before the checks below.
        u->retain();
        u->setOutType(c.outType);
        runFrames(1);
        EXPECT_EQ(u->isVisible(), c.visible);
        EXPECT_EQ(u->getParent() != nullptr, c.onStage);
        u->removeFromParent();
        u->release();
    }
}

TEST_F(EnemySpriteBaseTest, AHiddenUnitShowsAgainWhenItComesBack)
{
    Unit* u = place({240, 400});
    // 900 is above the upper limit of 800, and 790 further down is back inside. The hidden unit
    // keeps its place in the layer, so the next frame can show it again.
    u->setPosition(240, 900);
    runFrames(1);
    EXPECT_FALSE(u->isVisible());
    u->setPosition(240, 790);
    runFrames(1);
    EXPECT_TRUE(u->isVisible());
}

TEST_F(EnemySpriteBaseTest, GluedEffectsGoToTheirLayerAndFollowAtTheirOffset)
{
    // The sign of z picks the layer: negative goes below, zero and up goes above. The effect keeps
    // its z within that layer.
    struct Case {
        int z;
        bool below;
    } cases[] = {{-1, true}, {-100, true}, {0, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Unit* u = place({100, 100});
        Emitter* e = Emitter::create();
        // Set before gluing, since the offset is already in place when addEffect returns: (110,
        // 90) - (100, 100) gives (10, -10), so a unit moved to (200, 300) carries the effect to
        // (210, 290).
        e->setPosition(110, 90);
        u->addEffect(e, c.z);
        EXPECT_EQ(e->getParent(), c.below ? layers.down : layers.up);
        EXPECT_EQ(e->getZOrder(), c.z);
        EXPECT_FLOAT_EQ(e->offsetX, 10);
        EXPECT_FLOAT_EQ(e->offsetY, -10);
        u->setPosition(200, 300);
        runFrames(1);
        EXPECT_EQ(e->getPosition(), Vec2(210, 290));
        // The emitter first: the unit's end may take the emitter with it.
        e->removeFromParent();
        u->removeFromParent();
    }
}

TEST_F(EnemySpriteBaseTest, AnEffectThatLeftTheStageIsLetGo)
{
    Unit* u = place({100, 100});
    Emitter* kept = Emitter::create();
    Emitter* gone = Emitter::create();
    // Added ahead of the kept one, so the last check also shows that the survivor moves up to
    // index 0.
    u->addEffect(gone, 0);
    u->addEffect(kept, 0);
    // A null effect is ignored, which is why the count stays at two.
    u->addEffect(nullptr, 0);
    EXPECT_EQ(u->getEffects().size(), 2u);
    gone->removeFromParent();
    runFrames(1);
    ASSERT_EQ(u->getEffects().size(), 1u);
    EXPECT_EQ(u->getEffects()[0], kept);
}

TEST_F(EnemySpriteBaseTest, DestroyingAUnitEndsItsGluedEffects)
{
    // A nonzero tag lets the emitter outlive its unit: it stops emitting and fades out on stage.
    // With tag 0 it leaves at once.
    struct Case {
        unsigned newTag;
        bool stays;
    } cases[] = {{1, true}, {7, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newTag);
        Unit* u = place({100, 100});
        Emitter* e = Emitter::create();
        e->setNewTag(c.newTag);
        // Keeps the emitter readable in the tag 0 case, where the unit's end takes it off the
        // layer.
        e->retain();
        u->addEffect(e, -1);
        // Running frames drains the pool's reference to the unit, leaving the layer's as the last
        // one; without this the removal below would not destroy it.
        runFrames(2);
        u->removeFromParent(); // the last reference: the unit is destroyed
        EXPECT_EQ(e->getParent() != nullptr, c.stays);
        if (c.stays) {
            EXPECT_FLOAT_EQ(e->getEmissionRate(), 0);
            EXPECT_TRUE(e->isAutoRemoveOnFinish());
            runFrames(120); // the last particles die and the trail removes itself
            EXPECT_EQ(e->getParent(), nullptr);
        }
        e->release();
    }
}

TEST_F(EnemySpriteBaseTest, ThePointTestUsesTheFullTransformAndCountsEdges)
{
    // The 20 x 10 unit covers 90..110 by 95..105. Turned by 90 degrees it covers 95..105 by
    // 90..110, so (100, 109) hits and (109, 100) misses; at scale 2 it reaches x = 120, between
    // the points 119 and 121.
    struct Case {
        float rotation, scale;
        Vec2 point;
        bool hit;
    } cases[] = {
        {0, 1, {100, 100}, true},    {0, 1, {90, 95}, true},      {0, 1, {110, 105}, true},
        {0, 1, {89.9f, 100}, false}, {0, 1, {100, 105.1f}, false}, {90, 1, {100, 109}, true},
        {90, 1, {109, 100}, false},  {0, 2, {119, 100}, true},    {0, 2, {121, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rot " << c.rotation << " scale " << c.scale << " at " << c.point.x << ","
                                        << c.point.y);
        Unit* u = place({100, 100}, 20, 10);
        u->setRotation(c.rotation);
        u->setScale(c.scale);
        EXPECT_EQ(u->isCollon(c.point), c.hit);
        u->removeFromParent();
    }
}

TEST_F(EnemySpriteBaseTest, TheBoxTestCapsTheBoxAtTenOrSixtyPoints)
{
    // The unit spans 90..110 on both axes.
    struct Case {
        const char* name;
        // The box is scaled, capped at 60 a side (10 when small) and centred on the point, so it
        // reaches half its side beyond the unit's edge. A side of 200 becomes 60 and reaches 30:
        // 139 is within 110 + 30, 141 is not. A side of 20 at scale 0.25 becomes 5, putting the
        // limit at 112.5.
        Size rect;
        float scale;
        Vec2 point;
        bool isSmall;
        bool hit;
    } cases[] = {
        {"large box reaches 30 out", {200, 200}, 1, {139, 100}, false, true},
        {"large box stops at 60", {200, 200}, 1, {141, 100}, false, false},
        {"small box reaches 5 out", {200, 200}, 1, {114, 100}, true, true},
        {"small box stops at 10", {200, 200}, 1, {116, 100}, true, false},
        {"scaled box", {20, 20}, 0.25f, {112, 100}, false, true},
        {"scaled box misses", {20, 20}, 0.25f, {113, 100}, false, false},
        {"box below the cap", {40, 40}, 1, {125, 100}, false, true},
        {"same box, small", {40, 40}, 1, {125, 100}, true, false},
        {"vertical cap", {200, 200}, 1, {100, 61}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = place({100, 100});
        EXPECT_EQ(u->isCollon(Rect(Vec2(), c.rect), c.point, c.scale, c.scale, 0, c.isSmall), c.hit);
        u->removeFromParent();
    }
}

TEST_F(EnemySpriteBaseTest, ADeadUnitLeavesTheField)
{
    Unit* u = place({100, 100});
    // Dying drops the layer's reference, so the test needs its own to query the unit afterwards.
    u->retain();
    EXPECT_TRUE(u->isAlive());
    // The local rectangle starts at the origin and ignores the unit's position of (100, 100).
    EXPECT_EQ(u->getLocalRect(), Rect(0, 0, 20, 20));
    u->toDead();
    EXPECT_FALSE(u->isAlive());
    EXPECT_EQ(u->getParent(), nullptr);
    u->release();
}

} // namespace
