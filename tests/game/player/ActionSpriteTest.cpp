/*
 * Checks that a sprite and the shadow belonging to it stay in step: position, scale, tag,
 * visibility and animation list are set on the sprite and read back from the shadow. A battle is
 * started before each test, because a new shadow is hung in the battle's down layer or, for a
 * rider, on its hero. Units are built from cached frames by name, usually placed in the player
 * layer, and then examined straight after a setter or after some frames have been stepped.
 */
#include <gtest/gtest.h>

#include "engine/scene/SpriteFrameCache.h"
#include "game/battle/BattleFixture.h"
#include "player/ActionSprite.h"
#include "player/Hero.h"

using namespace engine;

namespace {

SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance().getSpriteFrameByName(name); }

// A plain living unit, and a counter of finished animations.
class Unit : public ActionSprite {
public:
    // A unit whose init fails is released here, since nobody else holds it, and the caller gets
    // null. On success the reference goes to the autorelease pool, so a caller that wants the unit
    // beyond the current frame must add it to a parent or retain it.
    static Unit* create(const char* frameName, bool isTouch)
    {
        auto* u = new Unit();
        if (!u->init(frame(frameName), isTouch)) {
            u->release();
            return nullptr;
        }
        u->autorelease();
        return u;
    }
    // Counting rather than setting a flag lets a test tell one ending from two.
    void animationFinsh() override { ++finished; }
    int finished = 0;
};

class ActionSpriteTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(0);
    }
    /// A unit on stage in the player layer.
    Unit* place(bool isTouch = true)
    {
        Unit* u = Unit::create("p_0_0_0.png", isTouch);
        layer->getPlayerLayer()->addChild(u);
        return u;
    }
};

TEST_F(ActionSpriteTest, TheShadowSitsDownLeftByThirtyTimesTheScale)
{
    struct Case {
        // The offset is 30 times the scale on both axes: at scale 0.5 it is 15, so (100, 200) puts
        // the shadow at (85, 185).
        float scale;
        Vec2 at, shadowAt;
    } cases[] = {{1, {100, 200}, {70, 170}}, {0.5f, {100, 200}, {85, 185}}, {2, {0, 0}, {-60, -60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Unit* u = place();
        // The scale is set first, so the position is set with the final scale already in force.
        u->setScale(c.scale);
        u->setPosition(c.at);
        EXPECT_EQ(u->getShadow()->getPosition(), c.shadowAt);
        EXPECT_FLOAT_EQ(u->getShadow()->getScale(), c.scale);
        u->removeFromParent();
    }
}

TEST_F(ActionSpriteTest, TheShadowIsADarkCopyBelowThePlayField)
{
    Unit* u = place();
    EffectSprite* shadow = u->getShadow();
    EXPECT_EQ(shadow->getParent(), layer->getDownLayer());
    EXPECT_EQ(shadow->getZOrder(), -1);
    EXPECT_EQ(shadow->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(shadow->getOpacity(), 100);
    EXPECT_EQ(shadow->getDisplayFrame(), u->getDisplayFrame());
    EXPECT_EQ(shadow->getAnimations(), u->getAnimations());
}

TEST_F(ActionSpriteTest, ARidersShadowRidesOnTheHero)
{
    // The rider is not added to any layer here, which shows that its shadow gets its parent during
    // creation.
    Unit* rider = Unit::create("p_0_0_0.png", false);
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->getShadow()->getParent(), layer->getHero());
    EXPECT_FALSE(rider->getIsTouch());
}

TEST_F(ActionSpriteTest, TagAndVisibilityReachTheShadow)
{
    Unit* u = place();
    u->setTag(77);
    u->setVisible(false);
    EXPECT_EQ(u->getShadow()->getTag(), 77);
    EXPECT_FALSE(u->getShadow()->isVisible());
    u->setVisible(true);
    EXPECT_TRUE(u->getShadow()->isVisible());
}

TEST_F(ActionSpriteTest, SharedListsPlayTheSameAnimationOnSpritesAndShadows)
{
    Unit* a = place();
    Unit* b = place();
    // The list is shared and not copied: the animation added through a two lines below also shows
    // up in b's list.
    b->updateAnimationList(a->getAnimations());
    EXPECT_EQ(b->getShadow()->getAnimations(), a->getAnimations());
    // Two frames of 0.05 s last 0.1 s, so after the 0.2 s run both sprites have finished and rest
    // on the last frame.
    a->addAnimation(Animation::createWithSpriteFrames({frame("p_0_0_1.png"), frame("p_0_0_2.png")}, 0.05f));
    EXPECT_EQ(b->getAnimations()->size(), 1u);
    b->playByIndex(0);
    a->playByIndex(0);
    runSeconds(0.2f);
    for (EffectSprite* s : {static_cast<EffectSprite*>(a), a->getShadow(), static_cast<EffectSprite*>(b), b->getShadow()})
        EXPECT_EQ(s->getDisplayFrame(), frame("p_0_0_2.png"));
    EXPECT_EQ(a->finished, 1) << "only the sprite itself hears the end, not its shadow";
    EXPECT_EQ(b->finished, 1);
}

TEST_F(ActionSpriteTest, HurtingWithDamageChangesNothing)
{
    Unit* u = place();
    // The call answers true, yet the unit keeps its 100 of 100 life points.
    EXPECT_TRUE(u->hurtWithDamage(50, 1, 2, 3));
    EXPECT_FLOAT_EQ(u->getLifePoints(), 100);
    EXPECT_FLOAT_EQ(u->getLifeTotalPoints(), 100);
}

TEST_F(ActionSpriteTest, DestroyingAUnitTakesATouchShadowAlongButLeavesARidersOnTheHero)
{
    struct Case {
        const char* name;
        bool isTouch;
        Node* shadowParentAfter;
    } cases[] = {{"touch unit", true, nullptr}, {"rider", false, layer->getHero()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = place(c.isTouch);
        EffectSprite* shadow = u->getShadow();
        // The extra reference keeps the shadow alive after its unit has gone, so that its parent
        // can still be asked for. It is paired with the release at the end of the loop.
        shadow->retain();
        u->removeFromParent();
        runFrames(1); // the creation reference goes with the frame
        EXPECT_EQ(shadow->getParent(), c.shadowParentAfter);
        // The rider's shadow is still on the hero at this point and would stay there into later
        // tests of the same battle.
        shadow->removeFromParent();
        shadow->release();
    }
}

TEST_F(ActionSpriteTest, AnimatedUnitsIgnoreTheScreenBox)
{
    struct Case {
        const char* name;
        bool outType;
    } cases[] = {{"hiding", false}, {"removing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = place();
        u->setOutType(c.outType);
        u->setPosition(Vec2(600, 900)); // well outside -50..490 by -50..800
        // Stepping a few frames gives anything that runs per frame its turn before the unit is
        // checked.
        runFrames(3);
        EXPECT_TRUE(u->isVisible());
        EXPECT_EQ(u->getParent(), layer->getPlayerLayer());
        u->removeFromParent();
    }
}

TEST_F(ActionSpriteTest, PlayingAnAnimationThatIsNotThereDoesNothing)
{
    Unit* u = place();
    // The unit's list is empty, so even index 0 is out of range here, as are the negative index
    // and 3.
    for (int i : {-1, 0, 3}) {
        SCOPED_TRACE(i);
        u->playByIndex(i);
        EXPECT_EQ(u->numberOfRunningActions(), 0u);
    }
    runFrames(2);
    EXPECT_EQ(u->finished, 0);
}

TEST_F(ActionSpriteTest, AnEmptyFrameStillMakesAnEffectSprite)
{
    // A null frame is accepted, and the new sprite already has an animation list, which is empty
    // rather than missing.
    EffectSprite* s = EffectSprite::create(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnimations()->size(), 0u);
}

} // namespace
