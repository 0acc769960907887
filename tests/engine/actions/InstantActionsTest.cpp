/*
 * Runs actions that take effect in one step, alone or inside sequences, and checks what happens
 * when such a step removes its node, removes that node's parent or stops the node's actions. Each
 * test puts a node on the scene started in SetUp, steps frames and looks at the result. Mortal
 * reports its own destruction through a flag held by the test, which can still be read when the
 * node is gone. Removal tests wait some frames first, so that the pool has let go of the node.
 */
#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::kFrame;

namespace {

class InstantActions : public testing_support::EngineTest {
protected:
    // Overriding SetUp replaces the base version, so it has to be called by hand, and before
    // startScene.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
    }
    Scene* scene_ = nullptr;
};

// Counts its own destruction so a test can see exactly when it went.
class Mortal : public Node {
public:
    // The flag must outlive the node. The reference from new is handed to the pool, so a node
    // removed before the pool drains would not be destroyed yet.
    static Mortal* create(bool* dead)
    {
        auto* m = new Mortal();
        m->dead_ = dead;
        m->init();
        m->autorelease();
        return m;
    }
    ~Mortal() override { *dead_ = true; }

private:
    bool* dead_ = nullptr;
};

TEST_F(InstantActions, ShowHideAndPlaceChangeTheNode)
{
    Node* n = Node::create();
    scene_->addChild(n);
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.5f), Show::create(), Place::create(Vec2(7, 8))}));
    // Hide takes no time, so it is done in the first frame and the delay starts in that same
    // frame.
    runFrames(1);
    EXPECT_FALSE(n->isVisible());
    // These 30 frames make up the 0.5 s; Show and Place both run in the frame that ends the delay.
    runFrames(30);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(7, 8));
}

TEST_F(InstantActions, CallFuncNHandsOverTheNodeRunningIt)
{
    Node* n = Node::create();
    scene_->addChild(n);
    Node* seen = nullptr;
    n->runAction(CallFuncN::create([&](Node* who) { seen = who; }));
    runFrames(1);
    EXPECT_EQ(seen, n);
}

TEST_F(InstantActions, RemoveSelfTakesTheNodeOffAndFreesIt)
{
    bool dead = false;
    Mortal* m = Mortal::create(&dead);
    scene_->addChild(m);
    m->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create()}));
    // After 30 frames only 29 count, about 0.483 s, so the node is still there; the next frame
    // reaches 0.5 s.
    runFrames(30);
    EXPECT_EQ(m->getParent(), scene_);
    runFrames(1);
    // The pointer m is no longer valid here, so only the flag and the scene are asked.
    EXPECT_TRUE(dead);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(InstantActions, CallFuncThatRemovesItsNodeKeepsTheNodeAliveUntilItReturns)
{
    bool dead = false;
    Mortal* m = Mortal::create(&dead);
    scene_->addChild(m);
    bool aliveInside = false;
    // 0.1 s is six frames, so this runs in frame 7 of the ten, when the scene's reference is the
    // one that removal gives up.
    m->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                       m->removeFromParent();
                                       aliveInside = !dead;
                                       m->setPosition(1, 2); // still a valid object here
                                   }),
                                   DelayTime::create(1)}));
    runFrames(10);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(dead) << "freed once the call-back and the frame are over";
}

TEST_F(InstantActions, CallFuncThatRemovesTheParentOfItsNodeIsSafe)
{
    bool parentDead = false, childDead = false;
    Mortal* parent = Mortal::create(&parentDead);
    Mortal* child = Mortal::create(&childDead);
    scene_->addChild(parent);
    parent->addChild(child);
    int after = 0;
    // The delay lets the pool drop the creators' references first, so the
    // removal really destroys the parent inside the call-back.
    child->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node* self) {
                                           // Removing the parent takes away the reference it held
                                           // on the child, yet the child has to survive until this
                                           // function returns.
                                           self->getParent()->removeFromParent();
                                           EXPECT_TRUE(parentDead);
                                           EXPECT_FALSE(childDead);
                                           EXPECT_EQ(self->getParent(), nullptr);
                                           EXPECT_EQ(self->numberOfRunningActions(), 0u) << "cleanup stopped the rest";
                                       }),
                                       DelayTime::create(0.1f), CallFunc::create([&] { ++after; })}));
    // The last call-back would be due after 0.2 s, in frame 13, so 20 frames are enough to catch
    // it running.
    runFrames(20);
    EXPECT_TRUE(parentDead);
    EXPECT_TRUE(childDead);
    EXPECT_EQ(after, 0) << "a stopped sequence never goes on";
}

TEST_F(InstantActions, CallFuncThatStopsEveryActionOfItsNodeIsSafe)
{
    Node* n = Node::create();
    scene_->addChild(n);
    int ran = 0;
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                                             ++ran;
                                                             n->stopAllActions();
                                                         })})));
    // A second action, five seconds long, shows that stopping reaches more than the action that
    // made the call.
    n->runAction(MoveBy::create(5, Vec2(100, 0)));
    // Three rounds of 0.1 s would fit into these frames, so a single run shows that the repeat
    // really ended.
    runFrames(20);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(InstantActions, ClonedCallFuncCallsTheSameFunction)
{
    int calls = 0;
    CallFunc* f = CallFunc::create([&] { ++calls; });
    Node* n = Node::create();
    scene_->addChild(n);
    // Only the clone runs, and its two zero-length rounds both fit into one frame.
    n->runAction(Repeat::create(f->clone(), 2));
    runFrames(1);
    EXPECT_EQ(calls, 2);
}

} // namespace
