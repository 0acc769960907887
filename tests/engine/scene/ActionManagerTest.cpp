/*
 * Checks the bookkeeping of running actions: finding and stopping them, the order they step in,
 * pausing, cleanup, and the reuse of memory. The tests hang nodes on the scene started in SetUp,
 * give them actions and advance time with runFrames. Step order is read from journal_, where probe
 * actions write name:progress entries; counts come from the nodes and from sharedActionManager().
 * An action's first step sees progress 0 whatever the frame's length, so one lasting n frames of
 * time needs n + 1 frames to finish, and the frame counts below rest on that.
 */
#include <gtest/gtest.h>

#include "engine/scene/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "support/ActionProbe.h"
#include "support/AllocationCounter.h"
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
    // The pointer is borrowed: the scene holds the node as its child. A test that takes the node
    // out of the scene and goes on using it must retain it first.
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
    // All three probes are at progress 0 in this frame, so only their starting order can decide
    // the order of the entries.
    for (const char* name : {"first", "second", "third"}) n->runAction(ActionProbe::create(1, &journal_, name));
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"first:0", "second:0", "third:0"}));
}

TEST_F(ActionManagerTest, ActionStartedFromAnotherActionTakesItsFirstStepNextFrame)
{
    Node* n = addNode();
    // With 0.25 s frames the delay sees 0 in the first frame and ends in the second, where the
    // function runs at once. It adds an action to the very node being stepped; that probe must not
    // be reached in the same frame, so its progress 0 turns up in the third.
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
    // The first step sees 0 and the second a quarter of the move, so x is 25 after two frames.
    runFrames(1, 0.25f);
    runFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    n->pauseSchedulerAndActions();
    runFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    n->resumeSchedulerAndActions();
    // The four paused frames count for nothing: these three steps see 0.5, 0.75 and 1, which ends
    // the move and drops the action.
    runFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovingWithoutCleanupKeepsActionsForLater)
{
    Node* n = addNode();
    // Removal gives up the scene's reference, and the node is read and added again afterwards.
    n->retain();
    n->setPosition(0, 0);
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    runFrames(2, 0.25f);
    n->removeFromParentAndCleanup(false);
    runFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25) << "off stage: paused";
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    // Entering the scene again resumes the move where it stood, at 0.25, so three more frames
    // complete it.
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
    // Unlike the removal with cleanup false above, this one stops the node's actions and does not
    // merely pause them.
    n->removeFromParent();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->release();
}

TEST_F(ActionManagerTest, FinishedActionsAreDroppedAndTheirTargetsFreed)
{
    long before = Ref::liveObjectCount();
    Node* n = addNode();
    // The fade is the shorter one and ends while the node is still there; the sequence then
    // removes its own target from inside a step.
    n->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), RemoveSelf::create()}));
    n->runAction(FadeOut::create(0.05f));
    runFrames(10);
    EXPECT_EQ(sharedActionManager().actionCount(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), before) << "node and actions are gone";
}

TEST_F(ActionManagerTest, RunningTheSameActionTwiceIsRefused)
{
    // Capturing starts before the actions run, so the refusal is counted.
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
        // Each node gets its own distance, so a step applied to the wrong node shows in the final
        // positions.
        n->runAction(MoveBy::create(0.5f, Vec2(static_cast<float>(i), 0)));
        n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        nodes.push_back(n);
    }
    EXPECT_EQ(sharedActionManager().actionCount(), 1000u);
    // Half a second at 60 fps is one step at 0 and 30 more. The moves are then gone and the 500
    // endless rotations remain.
    runFrames(31);
    EXPECT_EQ(sharedActionManager().actionCount(), 500u);
    // Compared exactly: the last step must land on the target itself, not close to it.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(nodes[i]->getPositionX(), static_cast<float>(i));
}

TEST_F(ActionManagerTest, TargetsDroppedOutsideTheWalkLeaveTheOthersInTheirOrder)
{
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    for (auto [n, name] : {std::pair{a, "a"}, {b, "b"}, {c, "c"}}) n->runAction(ActionProbe::create(10, &journal_, name));
    runFrames(1);
    b->stopAllActions(); // outside the walk: its record leaves a hole
    Node* d = addNode();
    // d starts while b's hole is still there, and must go behind c and not into b's old place.
    d->runAction(ActionProbe::create(10, &journal_, "d"));
    b->runAction(ActionProbe::create(10, &journal_, "b again"));
    journal_.clear();
    // A step of 0.5 s is 0.05 of a 10 s probe. a and c already had their step at 0 before the
    // journal was cleared, while d and b's new probe have theirs now.
    runFrames(2, 0.5f);
    EXPECT_EQ(journal_, (Journal{"a:0.05", "c:0.05", "d:0", "b again:0", "a:0.1", "c:0.1", "d:0.05", "b again:0.05"}))
        << "a target coming back counts as the newest";
}

TEST_F(ActionManagerTest, AFinishedTargetsRecordIsUsedForTheNextOneWithNothingLeftOver)
{
    ActionManager& manager = sharedActionManager();
    Node* first = addNode();
    first->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
    first->runAction(FadeOut::create(0.1f));
    runFrames(10);
    const std::size_t spare = manager.spareRecordCount();
    EXPECT_GT(spare, 0u);
    Node* next = addNode();
    next->runAction(ActionProbe::create(1, &journal_, "next"));
    // One spare record is taken for the new target. The two counts after it show that nothing of
    // the earlier target's actions came along.
    EXPECT_EQ(manager.spareRecordCount(), spare - 1);
    EXPECT_EQ(next->numberOfRunningActions(), 1u);
    EXPECT_EQ(first->numberOfRunningActions(), 0u);
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"next:0"}));
}

TEST_F(ActionManagerTest, ShortLivedNodesWithActionsAllocateNothingOnceWarm)
{
    if (!testing_support::allocationsCounted()) GTEST_SKIP() << "the sanitizer owns the allocator here";
    // Bullets and effects as a battle makes them: every frame a few nodes
    // enter with a flight ending in their removal, a spawn of two changes and
    // a per-frame update of their own.
    auto fire = [this](int frame) {
        for (int i = 0; i < 4; ++i) {
            Node* shot = addNode();
            shot->scheduleUpdate();
            shot->runAction(Sequence::create(
                {MoveTo::create(0.3f + 0.05f * static_cast<float>(i), Vec2(0, 800)), RemoveSelf::create()}));
            shot->runAction(Spawn::create({FadeOut::create(0.2f), ScaleTo::create(0.2f, 2), RotateBy::create(0.1f, 90)}));
            if (frame % 3 == 0) {
                // A pause and a resume, as a node leaving and coming back does.
                shot->pauseSchedulerAndActions();
                shot->resumeSchedulerAndActions();
            }
        }
    };
    // Warm-up: the longest flight lasts 0.3 + 3 * 0.05 = 0.45 s, so well before 120 frames as many
    // nodes leave as enter, and every container has reached its working size.
    for (int frame = 0; frame < 120; ++frame) {
        fire(frame);
        runFrames(1);
    }
    // The measured frames include creating the nodes and actions, so zero means that the memory of
    // removed ones is used again.
    const std::size_t before = testing_support::allocationCount();
    for (int frame = 0; frame < 300; ++frame) {
        fire(frame);
        runFrames(1);
    }
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    // Guards against a zero that only means nothing was running.
    EXPECT_GT(scene_->getChildrenCount(), 0u);
}

} // namespace
