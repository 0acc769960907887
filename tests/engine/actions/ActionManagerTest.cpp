/*
 * Checks how actions are started, stepped, paused, stopped and dropped, seen from the nodes that
 * run them. The tests hang nodes on the scene the fixture started, give them actions, advance
 * whole frames and then read positions, action counts or the journal that probes write to. The
 * frame count matters: an action's first step counts as time zero, so n frames move it on by n - 1
 * frame times.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "support/ActionProbe.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using testing_support::ActionProbe;
using testing_support::kFrame;

namespace {

using Journal = std::vector<std::string>;

class ActionManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
    }
    // The scene's child list keeps the node alive, so a test that takes the node off and still
    // uses it must retain it first.
    Node* addNode()
    {
        Node* n = Node::create();
        scene_->addChild(n);
        return n;
    }
    Scene* scene_ = nullptr;
    Journal journal_;
};

TEST_F(ActionManagerTest, FindsCountsAndStopsActionsByTag)
{
    Node* n = addNode();
    Action* a = MoveBy::create(1, Vec2(10, 0));
    a->setTag(7);
    Action* b = RotateBy::create(1, 90);
    b->setTag(8);
    n->runAction(a);
    n->runAction(b);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(n->getActionByTag(9), nullptr);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAction(b);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfOneTargetStepInTheOrderTheyStarted)
{
    Node* n = addNode();
    for (const char* name : {"first", "second", "third"}) n->runAction(ActionProbe::create(1, &journal_, name));
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"first:0", "second:0", "third:0"}));
}

// Frame 1 is the delay's step at 0 and frame 2 reaches 0.25, which ends the delay and fires the
// call in the same step. The probe is added in the middle of that step, so its own step at 0 comes
// only in frame 3.
TEST_F(ActionManagerTest, ActionStartedFromAnotherActionTakesItsFirstStepNextFrame)
{
    Node* n = addNode();
    n->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                                       n->runAction(ActionProbe::create(0.5f, &journal_, "late"));
                                       journal_.push_back("started");
                                   })}));
    runFrames(2, 0.25f);
    EXPECT_EQ(journal_, (Journal{"started"}));
    runFrames(1, 0.25f);
    EXPECT_EQ(journal_, (Journal{"started", "late:0"}));
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsActionsWaiting)
{
    Node* n = addNode();
    n->setPosition(0, 0);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    runFrames(1, 0.25f);
    runFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    n->pauseSchedulerAndActions();
    runFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    n->resumeSchedulerAndActions();
    // Time spent paused is not counted: 0.25 s from before the pause plus three frames of 0.25 s
    // make up the full second.
    runFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovingWithoutCleanupKeepsActionsForLater)
{
    Node* n = addNode();
    // Held by the test, as the node has no parent between the removal and the second addChild.
    n->retain();
    n->setPosition(0, 0);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    runFrames(2, 0.25f);
    n->removeFromParentAndCleanup(false);
    runFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25) << "off stage: paused";
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    scene_->addChild(n);
    runFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    n->release();
}

TEST_F(ActionManagerTest, RemovingWithCleanupStopsActions)
{
    Node* n = addNode();
    n->retain();
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    n->removeFromParent();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->release();
}

TEST_F(ActionManagerTest, FinishedActionsAreDroppedAndTheirTargetsFreed)
{
    // Counted before the node is made, so the node and its actions must all be gone for the
    // numbers to match.
    long before = Ref::liveObjectCount();
    Node* n = addNode();
    n->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), RemoveSelf::create()}));
    n->runAction(FadeOut::create(0.05f));
    runFrames(10);
    EXPECT_EQ(sharedActionManager().actionCount(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), before) << "node and actions are gone";
}

TEST_F(ActionManagerTest, RunningTheSameActionTwiceIsRefused)
{
    testing_support::LogCapture logs;
    Node* n = addNode();
    Action* a = MoveBy::create(1, Vec2(1, 0));
    n->runAction(a);
    n->runAction(a);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    EXPECT_EQ(logs.count("already running"), 1) << logs.text();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

TEST_F(ActionManagerTest, ActionThatStopsAnotherTargetsActionsMidFrameIsSafe)
{
    Node* a = addNode();
    Node* b = addNode();
    // a got its first action first, so it steps first.
    a->runAction(CallFunc::create([&] {
        // This runs inside the manager's own step: b loses its actions and its place in the scene
        // before its turn comes.
        b->stopAllActions();
        b->removeFromParent();
    }));
    b->runAction(ActionProbe::create(1, &journal_, "b"));
    runFrames(3);
    EXPECT_EQ(journal_, (Journal{})) << "b was stopped before its turn in the first frame";
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ActionManagerTest, ManyActionsRunTogether)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 500; ++i) {
        Node* n = addNode();
        n->setPosition(0, 0);
        n->runAction(MoveBy::create(0.5f, Vec2(static_cast<float>(i), 0)));
        n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        nodes.push_back(n);
    }
    EXPECT_EQ(sharedActionManager().actionCount(), 1000u);
    // 31 frames are the step at 0 and 30 steps of 1/60 s, just the half second the moves last. The
    // 500 actions left are the endless rotations.
    runFrames(31);
    EXPECT_EQ(sharedActionManager().actionCount(), 500u);
    // The last step must land on the exact end value, since the floats are compared without
    // tolerance.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(nodes[i]->getPositionX(), static_cast<float>(i));
}

} // namespace
