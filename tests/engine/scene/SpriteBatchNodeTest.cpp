/*
 * Checks how a batch node accepts, refuses and draws sprites, working against a recording backend.
 * The fixture builds a scene holding one batch over a red texture, plus a green texture of the
 * same size that the batch must turn away. Tests add nodes or change sprites, then look at
 * parents, batch links and captured log lines. Where drawing matters, they run a frame and read
 * the recorded draw calls.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class SpriteBatchNodeTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
        mine_ = solidTexture(32, 32, Color4B(255, 0, 0, 255));
        foreign_ = solidTexture(32, 32, Color4B(0, 255, 0, 255));
        batch_ = SpriteBatchNode::createWithTexture(mine_, 4);
        scene_->addChild(batch_);
    }
    Sprite* sprite(Texture2D* tex, float x = 0)
    {
        Sprite* s = Sprite::createWithTexture(tex, Rect(0, 0, 8, 8));
        s->setPosition(x, 100);
        return s;
    }
    Scene* scene_ = nullptr;
    Texture2D* mine_ = nullptr;
    Texture2D* foreign_ = nullptr;
    SpriteBatchNode* batch_ = nullptr;
};

TEST_F(SpriteBatchNodeTest, RefusesASpriteOfAnotherTextureWithALogLine)
{
    testing_support::LogCapture logs;
    Sprite* stranger = sprite(foreign_);
    batch_->addChild(stranger);
    // A refusal has to leave the sprite as it was: no parent and no batch link, so the caller
    // could still add it elsewhere.
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_EQ(batch_->getChildrenCount(), 0u);
    EXPECT_EQ(stranger->getBatchNode(), nullptr);
    EXPECT_EQ(logs.count("another texture"), 1) << logs.text();
    runFrames(1);
    EXPECT_TRUE(recording().calls().empty());
}

TEST_F(SpriteBatchNodeTest, RefusesNodesThatAreNotSprites)
{
    testing_support::LogCapture logs;
    batch_->addChild(Node::create());
    EXPECT_EQ(batch_->getChildrenCount(), 0u);
    EXPECT_EQ(logs.lines().size(), 1u) << logs.text();
}

TEST_F(SpriteBatchNodeTest, RefusesAForeignSpriteBelowABatchedSprite)
{
    Sprite* member = sprite(mine_);
    batch_->addChild(member);
    // Capturing starts after the valid add, so the single line expected below can come only from
    // refusing the foreign child.
    testing_support::LogCapture logs;
    member->addChild(sprite(foreign_));
    EXPECT_EQ(member->getChildrenCount(), 0u);
    EXPECT_EQ(logs.lines().size(), 1u) << logs.text();
    Sprite* grandchild = sprite(mine_);
    member->addChild(grandchild);
    EXPECT_EQ(grandchild->getBatchNode(), batch_) << "descendants draw from the batch too";
}

TEST_F(SpriteBatchNodeTest, BatchedSpriteRefusesAFrameOfAnotherTexture)
{
    Sprite* member = sprite(mine_);
    batch_->addChild(member);
    testing_support::LogCapture logs;
    SpriteFrame* own = SpriteFrame::create(mine_, Rect(8, 8, 8, 8));
    member->setDisplayFrame(SpriteFrame::create(foreign_, Rect(0, 0, 16, 16)));
    EXPECT_EQ(member->getTexture(), mine_);
    // The rectangle is checked as well as the texture, because a half-applied frame would leave
    // 0,0,16,16 over the old texture.
    EXPECT_EQ(member->getTextureRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(logs.lines().size(), 1u) << logs.text();
    member->setTexture(foreign_);
    EXPECT_EQ(member->getTexture(), mine_);
    member->setDisplayFrame(own);
    EXPECT_TRUE(member->isFrameDisplayed(own));
}

TEST_F(SpriteBatchNodeTest, SpriteLeavingTheBatchMayTakeAnyTextureAgain)
{
    Sprite* member = sprite(mine_);
    // The test holds its own reference, because removeChild drops the batch's one and the sprite
    // is used afterwards. The release at the end pairs with it.
    member->retain();
    batch_->addChild(member);
    batch_->removeChild(member);
    EXPECT_EQ(member->getBatchNode(), nullptr);
    member->setTexture(foreign_);
    EXPECT_EQ(member->getTexture(), foreign_);
    member->release();
}

TEST_F(SpriteBatchNodeTest, WholeBatchDrawsInOneCallWithTheBatchsBlend)
{
    for (int i = 0; i < 40; ++i) {
        Sprite* s = sprite(mine_, static_cast<float>(10 * i));
        s->setBlendFunc(BlendFunc::alphaNonPremultiplied()); // the batch's blend wins
        // The child is attached before its parent joins the batch, so joining has to take in a
        // whole subtree and not just the sprite being added.
        if (i % 3 == 0) s->addChild(sprite(mine_, 2));
        batch_->addChild(s, i % 5);
    }
    batch_->setBlendFunc(BlendFunc::additive());
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u);
    // Multiples of 3 from 0 to 39 number 14, so 14 sprites carry a child: 40 + 14 = 54 quads in
    // one call, despite five different z orders.
    EXPECT_EQ(recording().calls()[0].quadCount(), 40 + 14);
    EXPECT_EQ(recording().calls()[0].mode, BlendMode::Additive);
    EXPECT_EQ(recording().calls()[0].texture, mine_->backendHandle());
    EXPECT_GE(batch_->getCapacity(), 40u) << "the capacity hint grew";
}

TEST_F(SpriteBatchNodeTest, BatchFromAMissingFileIsNull)
{
    testing_support::LogCapture logs;
    EXPECT_EQ(SpriteBatchNode::create("missing/sheet.png"), nullptr);
    EXPECT_TRUE(logs.contains("missing/sheet.png"));
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteBatchNodeTest, ASubclassSetsItselfUpInItsOwnInit)
{
    // A beam that is a batch of its own segments: its init sets up the batch
    // and then fills it, once.
    struct Column : SpriteBatchNode {
        Texture2D* tex = nullptr;
        int inits = 0;
        bool init() override
        {
            ++inits;
            // The texture has to be set before the loop, since the batch checks added sprites
            // against it. With a null tex this returns false before a sprite is made.
            if (!initWithTexture(tex, 3)) return false;
            for (int k = 0; k < 3; ++k) addChild(Sprite::createWithTexture(tex, Rect(0, 0, 8, 8)));
            return true;
        }
    };
    auto* column = new Column();
    column->autorelease();
    column->tex = mine_;
    ASSERT_TRUE(column->init());
    // initWithTexture runs inside init, so if it called the virtual init itself it would re-enter
    // the override and push this count past one.
    EXPECT_EQ(column->inits, 1);
    EXPECT_EQ(column->getTexture(), mine_);
    EXPECT_EQ(column->getChildrenCount(), 3u);
    scene_->addChild(column);
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(recording().calls()[0].quadCount(), 3);

    testing_support::LogCapture logs;
    auto* missing = new Column();
    missing->autorelease();
    EXPECT_FALSE(missing->init()) << "no texture";
    EXPECT_FALSE(missing->initWithFile("no/such/atlas.png"));
    // One line comes from init with a null tex and one from the file that cannot be loaded.
    EXPECT_EQ(logs.count("no texture"), 2) << logs.text();
}

} // namespace
