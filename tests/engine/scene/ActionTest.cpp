/*
 * Checks the clock of interval actions: in which frame they finish, what progress each step sees,
 * and that time off stage does not count. Probe actions write their progress to a journal local to
 * each test, and framesUntilDone counts frames until the node has no action left. The first step
 * sees 0 regardless of dt; after it, elapsed time grows by each frame's dt.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "support/ActionProbe.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::ActionProbe;
using testing_support::kFrame;
using testing_support::probeEntry;

namespace {

class ActionTiming : public testing_support::EngineTest {
protected:
    // Made on first use, so the off-stage test, which never calls this, can run frames before any
    // scene of its own is started.
    Node* node()
    {
        if (!node_) {
            node_ = Node::create();
            startScene()->addChild(node_);
        }
        return node_;
    }
    /// Frames run until the node has no action left (capped).
    int framesUntilDone(float dt, int cap = 10000)
    {
        int frames = 0;
        // The cap turns an action that never ends into a wrong count instead of a hang; the
        // longest case below needs 3601 frames.
        while (node()->numberOfRunningActions() > 0 && frames < cap) {
            runFrames(1, dt);
            ++frames;
        }
        return frames;
    }
    Node* node_ = nullptr;
};

struct TimingCase {
    const char* name;
    float duration;
    float dt;
    int frames; // frames from runAction until done, the first one seeing t = 0
};

TEST_F(ActionTiming, IntervalActionIsDoneInTheFrameItsElapsedTimeReachesItsDuration)
{
    // The count is one step at 0 plus duration / dt rounded up: 0.3 s at 60 fps is 1 + 18 = 19.
    // The long rows add up thousands of small steps and catch rounding that would cost or save a
    // frame.
    const TimingCase cases[] = {
        {"one second in quarter steps", 1.0f, 0.25f, 5},
        {"one second at 60 fps", 1.0f, kFrame, 61},
        {"half a second at 60 fps", 0.5f, kFrame, 31},
        {"0.3 s at 60 fps", 0.3f, kFrame, 19},
        {"two seconds at 60 fps", 2.0f, kFrame, 121},
        {"one second at 50 fps", 1.0f, 0.02f, 51},
        {"ten seconds at 60 fps", 10.0f, kFrame, 601},
        {"a minute at 60 fps", 60.0f, kFrame, 3601},
        {"zero length", 0.0f, kFrame, 1},
        {"shorter than a frame", 0.001f, kFrame, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        node()->runAction(ActionProbe::create(c.duration, &journal, "p"));
        EXPECT_EQ(framesUntilDone(c.dt), c.frames);
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.size(), static_cast<std::size_t>(c.frames));
        // A zero-length action has a single step, which sees 1, so there is no entry at 0 to look
        // for.
        if (c.duration > 0) {
            EXPECT_EQ(journal.front(), "p:0") << "the first step sees t = 0";
        }
        EXPECT_EQ(journal.back(), "p:1") << "the last step sees exactly t = 1";
    }
}

TEST_F(ActionTiming, ProgressGrowsByEachFramesDtAfterTheFirstStep)
{
    std::vector<std::string> journal;
    node()->runAction(ActionProbe::create(1.0f, &journal, "p"));
    runFrames(1, 0.25f);
    runFrames(1, 0.5f);
    runFrames(1, 0.125f);
    // The sums are 0, 0.5 and 0.625; this frame would bring 1.625, which is held at 1.
    runFrames(1, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:0", "p:0.5", "p:0.625", "p:1"}));
}

TEST_F(ActionTiming, MoveEndsExactlyOnItsTarget)
{
    node()->setPosition(10, 20);
    node()->runAction(MoveTo::create(1.0f, Vec2(110, -30)));
    EXPECT_EQ(framesUntilDone(kFrame), 61);
    EXPECT_EQ(node()->getPosition(), Vec2(110, -30));
}

TEST_F(ActionTiming, ActionOnANodeOffStageWaitsUntilItEnters)
{
    std::vector<std::string> journal;
    Node* loose = Node::create();
    loose->runAction(ActionProbe::create(0.5f, &journal, "p"));
    runFrames(3, 0.25f);
    EXPECT_TRUE(journal.empty()) << "a node off stage does not run its actions";
    startScene()->addChild(loose);
    // The three frames off stage left no time behind: the probe starts at 0 and needs two
    // quarter-second steps to cover its 0.5 s.
    runFrames(3, 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:0", "p:0.5", "p:1"}));
}

} // namespace
