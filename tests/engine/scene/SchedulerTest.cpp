/*
 * Pins down when scheduled functions run: the interval rule on its own first, then per-frame
 * updates and keyed timers through whole frames. Ticker nodes run a given function as their
 * update, and most tests compare the journal or a list of firing frames with the expected one.
 * Within a frame, actions come first, then updates by priority, then timers. Several tests change
 * the schedule or destroy nodes from inside a callback, which the scheduler's walk over its
 * entries must survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::kFrame;

namespace {

using Journal = std::vector<std::string>;

// --- the timer rule ------------------------------------------------------------

struct TimerCase {
    const char* name;
    float interval;
    float dt;
    int frames;
    std::vector<int> firing; // frames (1-based) in which the timer fires
};

// Each step adds dt and then compares. With an interval of 0.5 and frames of 0.25 the sums are
// 0.25, 0.5 and 0.75, so frame 3 fires. The surplus is thrown away: were 0.25 carried over, the
// next firing would come in frame 5 and not in 6.
TEST(IntervalTimer, FiresOnlyWhenTheTimeStrictlyExceedsTheInterval)
{
    const TimerCase cases[] = {
        {"equal is not enough", 0.5f, 0.25f, 7, {3, 6}},
        {"exactly one frame per interval waits a second frame", 0.5f, 0.5f, 6, {2, 4, 6}},
        {"just above the interval", 0.5f, 0.26f, 6, {2, 4, 6}},
        {"zero fires every frame", 0.0f, 0.25f, 3, {1, 2, 3}},
        {"a frame longer than the interval fires once, not twice", 0.1f, 0.5f, 3, {1, 2, 3}},
        {"0.02 s ticks at 60 fps", 0.02f, kFrame, 6, {2, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IntervalTimer timer;
        std::vector<int> fired;
        for (int f = 1; f <= c.frames; ++f)
            if (timer.step(c.dt, c.interval)) {
                fired.push_back(f);
                EXPECT_EQ(timer.elapsed, 0) << "starts again from 0";
            }
        EXPECT_EQ(fired, c.firing);
    }
}

// --- scheduler ---------------------------------------------------------------

// A node whose per-frame update runs a function.
class Ticker : public Node {
public:
    // Returns a borrowed pointer: after autorelease the creator's reference goes with the pool, so
    // the node must be added to a parent or retained before that.
    static Ticker* create(std::function<void(Ticker*, float)> fn)
    {
        auto* t = new Ticker();
        t->fn_ = std::move(fn);
        t->init();
        t->autorelease();
        return t;
    }
    void update(float dt) override { fn_(this, dt); }
    ~Ticker() override
    {
        if (dead_) *dead_ = true;
    }
    // Lets a test see the destruction without touching the freed node. The destructor writes
    // through this pointer, so the flag must outlive the node.
    bool* dead_ = nullptr;

private:
    std::function<void(Ticker*, float)> fn_;
};

class SchedulerTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
    }
    // Adds the node to the given parent, or to the scene when there is none, but does not schedule
    // its update. Tests that only need a target for timers name it "unused", since that name never
    // reaches the journal.
    Ticker* ticker(const std::string& name, Node* parent = nullptr)
    {
        Ticker* t = Ticker::create([this, name](Ticker*, float) { journal_.push_back(name); });
        (parent ? parent : scene_)->addChild(t);
        return t;
    }
    Scene* scene_ = nullptr;
    Journal journal_;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderThenTimersAfterActions)
{
    Ticker* late = ticker("late +5");
    Ticker* a = ticker("a 0");
    Ticker* early = ticker("early -3");
    Ticker* b = ticker("b 0");
    Ticker* timed = ticker("unused");
    // Scheduled in an order that differs from the priorities, so the expected list cannot come
    // from scheduling order alone. a and b share priority 0 and keep the order of their calls.
    late->scheduleUpdateWithPriority(5);
    a->scheduleUpdate();
    early->scheduleUpdateWithPriority(-3);
    b->scheduleUpdate();
    timed->schedule([this](float) { journal_.push_back("timer 1"); }, "one");
    timed->schedule([this](float) { journal_.push_back("timer 2"); }, "two");
    a->runAction(CallFunc::create([this] { journal_.push_back("action"); }));
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"action", "early -3", "a 0", "b 0", "late +5", "timer 1", "timer 2"}));
    journal_.clear();
    // The action was a one-shot and is gone; updates and timers repeat in the same order.
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"early -3", "a 0", "b 0", "late +5", "timer 1", "timer 2"}));
}

TEST_F(SchedulerTest, UnschedulingDuringTheWalkTakesEffectAtOnce)
{
    Ticker* second = ticker("second");
    Ticker* first = Ticker::create([&](Ticker* self, float) {
        journal_.push_back("first");
        // second is later in the same walk and must be skipped already in this frame. The next
        // line drops the entry that is running, and third must still get its turn.
        second->unscheduleUpdate();
        self->unscheduleUpdate();
    });
    scene_->addChild(first);
    first->scheduleUpdateWithPriority(-1);
    second->scheduleUpdate();
    ticker("third")->scheduleUpdate();
    runFrames(2);
    EXPECT_EQ(journal_, (Journal{"first", "third", "third"}));
}

TEST_F(SchedulerTest, SchedulingDuringTheWalkStartsNextFrame)
{
    Ticker* added = ticker("added");
    Ticker* starter = Ticker::create([&](Ticker*, float) {
        journal_.push_back("starter");
        // Priority -10 sorts ahead of the starter, whose turn is already under way. The new entry
        // stays out of the current walk and takes its place at the front in the next frame.
        added->scheduleUpdateWithPriority(-10);
    });
    scene_->addChild(starter);
    starter->scheduleUpdate();
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"starter"}));
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"starter", "added", "starter"}));
}

TEST_F(SchedulerTest, NodeThatRemovesItselfInItsUpdateStaysAliveUntilTheUpdateReturns)
{
    bool dead = false;
    bool aliveAfterRemoval = false;
    int updates = 0;
    // The first frame lets the pool drop the creator's reference, so the
    // removal in the second really gives up the last one.
    Ticker* t = Ticker::create([&](Ticker* self, float) {
        if (++updates < 2) return;
        self->removeFromParent();
        aliveAfterRemoval = !dead;
        self->setPosition(3, 4); // touching the object after removal must be safe
    });
    t->dead_ = &dead;
    scene_->addChild(t);
    t->scheduleUpdate();
    runFrames(1);
    EXPECT_FALSE(dead);
    runFrames(1);
    EXPECT_TRUE(aliveAfterRemoval);
    // The last reference is given up once the update has returned, within the same frame.
    EXPECT_TRUE(dead);
    // An entry left behind for the destroyed node would be called in these frames.
    runFrames(2);
}

TEST_F(SchedulerTest, NodeThatRemovesItsParentInItsUpdateStaysAliveUntilTheUpdateReturns)
{
    bool parentDead = false, childDead = false;
    int updates = 0;
    Ticker* parent = Ticker::create([](Ticker*, float) {});
    parent->dead_ = &parentDead;
    scene_->addChild(parent);
    Ticker* child = Ticker::create([&](Ticker* self, float) {
        ++updates;
        if (updates < 2) return;
        // By the second frame the scene's reference is the parent's last, so the parent is
        // destroyed inside this call. The child loses its parent pointer but survives, because its
        // own update is still running.
        self->getParent()->removeFromParent();
        EXPECT_TRUE(parentDead);
        EXPECT_FALSE(childDead);
        EXPECT_EQ(self->getParent(), nullptr);
    });
    child->dead_ = &childDead;
    parent->addChild(child);
    child->scheduleUpdate();
    runFrames(4);
    EXPECT_EQ(updates, 2) << "cleanup of the removed parent unscheduled the child";
    EXPECT_TRUE(childDead);
}

TEST_F(SchedulerTest, UpdateThatDestroysALaterNodeSkipsIt)
{
    bool victimDead = false;
    Ticker* victim = ticker("victim");
    victim->dead_ = &victimDead;
    int frame = 0;
    // Second frame: by then only the scene holds the victim, so removing it destroys it mid-walk.
    Ticker* killer = Ticker::create([&](Ticker*, float) {
        journal_.push_back("killer");
        if (++frame == 2) victim->removeFromParent();
    });
    scene_->addChild(killer);
    // The lower priority puts the killer ahead of the victim. The victim therefore runs once,
    // after the killer in the first frame, and is gone before its turn in the second.
    killer->scheduleUpdateWithPriority(-1);
    victim->scheduleUpdate();
    runFrames(3);
    EXPECT_TRUE(victimDead);
    EXPECT_EQ(journal_, (Journal{"killer", "victim", "killer", "killer"}));
}

TEST_F(SchedulerTest, UpdatesOfNodesOffStageWaitUntilTheyEnter)
{
    Ticker* t = Ticker::create([this](Ticker*, float) { journal_.push_back("tick"); });
    t->retain(); // the scheduler does not own its targets
    // Scheduling off stage is accepted, but the entry waits: the node counts as paused until it
    // enters the scene.
    t->scheduleUpdate();
    runFrames(2);
    EXPECT_TRUE(journal_.empty());
    scene_->addChild(t);
    runFrames(2);
    EXPECT_EQ(journal_.size(), 2u);
    // Without cleanup the update stays scheduled and is only paused.
    t->removeFromParentAndCleanup(false);
    runFrames(2);
    EXPECT_EQ(journal_.size(), 2u) << "leaving the stage pauses it";
    t->release();
}

TEST_F(SchedulerTest, PausedNodesKeepTheirCallbacksButDoNotRunThem)
{
    Ticker* t = ticker("tick");
    t->scheduleUpdate();
    t->schedule([this](float) { journal_.push_back("timer"); }, "k");
    t->pauseSchedulerAndActions();
    runFrames(3);
    EXPECT_TRUE(journal_.empty());
    // A paused callback still counts as scheduled; only unscheduling removes it.
    EXPECT_TRUE(t->isScheduled("k"));
    t->resumeSchedulerAndActions();
    runFrames(1);
    EXPECT_EQ(journal_, (Journal{"tick", "timer"}));
}

struct KeyedCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firing;
};

TEST_F(SchedulerTest, KeyedCallbacksFollowIntervalRepeatAndDelay)
{
    // The delay follows the strict rule too: 0.5 s in steps of 0.25 is first exceeded in frame 3.
    // In the fourth row the 0.25 s interval then starts from zero, is only equalled in frame 4 and
    // fires in frame 5. The repeat count comes on top of the first call, so 1 gives two calls and
    // 0 gives one.
    const KeyedCase cases[] = {
        {"every frame", 0, Scheduler::kRepeatForever, 0, 0.25f, 3, {1, 2, 3}},
        {"strictly more than the interval", 0.5f, Scheduler::kRepeatForever, 0, 0.25f, 9, {3, 6, 9}},
        {"repeat 2 means three calls", 0.25f, 2, 0, 0.25f, 12, {2, 4, 6}},
        {"delay first, then the interval", 0.25f, 1, 0.5f, 0.25f, 12, {3, 5}},
        {"once after a delay", 0, 0, 0.5f, 0.25f, 8, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* t = ticker("unused");
        std::vector<int> fired;
        // Declared outside the loop because the callback reads it by reference to note the frame
        // it fires in.
        int frame = 0;
        t->schedule([&](float) { fired.push_back(frame); }, "k", c.interval, c.repeat, c.delay);
        for (frame = 1; frame <= c.frames; ++frame) runFrames(1, c.dt);
        EXPECT_EQ(fired, c.firing);
        // The callback refers to variables of this round, so it must be gone before the next case
        // runs frames.
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, KeyedCallbackReceivesTheTimeSinceItLastRan)
{
    Ticker* t = ticker("unused");
    std::vector<float> seen;
    t->schedule([&](float elapsed) { seen.push_back(elapsed); }, "k", 0.5f);
    runFrames(3, 0.25f);
    ASSERT_EQ(seen.size(), 1u);
    // The argument is the whole time gathered since the start, 3 * 0.25, and neither the interval
    // of 0.5 nor the last frame's dt.
    EXPECT_FLOAT_EQ(seen[0], 0.75f);
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndIsThenGone)
{
    Ticker* t = ticker("unused");
    int calls = 0;
    t->scheduleOnce([&](float) { ++calls; }, 0.5f, "once");
    EXPECT_TRUE(t->isScheduled("once"));
    // The call comes in the third frame, at 0.75 s; the other seven show that it does not repeat.
    runFrames(10, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->isScheduled("once"));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainChangesOnlyItsInterval)
{
    Ticker* t = ticker("unused");
    Journal calls;
    t->schedule([&](float) { calls.push_back("original"); }, "k", 0.5f);
    // The key is already taken, so the new function is ignored and only the interval changes. At 0
    // the original fires in both frames; at its old 0.5 s it would not have fired at all, since
    // two frames only reach 0.5.
    t->schedule([&](float) { calls.push_back("replacement"); }, "k", 0.0f);
    runFrames(2, 0.25f);
    EXPECT_EQ(calls, (Journal{"original", "original"}));
}

TEST_F(SchedulerTest, CallbackThatUnschedulesItselfRunsOnce)
{
    Ticker* t = ticker("unused");
    int calls = 0;
    t->schedule([&](float) {
        ++calls;
        // Drops the entry that is being called; without this the callback would run in each of the
        // three frames.
        t->unschedule("k");
    }, "k");
    runFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbacksThatUnscheduleThemselvesKeepWhatTheyHoldUntilTheyReturn)
{
    // Call-backs run in place, not from a copy: one that drops its own entry
    // must still find its captures intact (the sanitizer build sees a use of
    // freed memory otherwise). The captures are too large for std::function
    // to keep inline, so they live on the heap with the entry.
    struct Owner : Ref {};
    auto* owner = new Owner();
    Scheduler& s = sharedScheduler();
    const std::string big(200, 'x');
    Journal calls;
    s.scheduleUpdate(
        owner,
        [&s, owner, big, &calls](float) {
            s.unscheduleUpdate(owner);
            // Reads captures after the entry that held them was dropped, which works only if the
            // scheduler keeps the function until it returns.
            calls.push_back("update " + std::to_string(big.size()));
        },
        0, false);
    s.schedule(
        [&s, owner, big, &calls](float) {
            s.unschedule("once", owner);
            calls.push_back("timer " + std::to_string(big.size()));
        },
        owner, "once", 0, Scheduler::kRepeatForever, 0, false);
    runFrames(3);
    EXPECT_EQ(calls, (Journal{"update 200", "timer 200"}));
    // The scheduler does not hold its targets, so entries must go before the owner's last
    // reference does.
    s.unscheduleAllForTarget(owner);
    owner->release();
}

TEST_F(SchedulerTest, ManyTargetsPausedAndResumedEachKeepTheirOwnState)
{
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) {
        tickers.push_back(ticker(std::to_string(i)));
        tickers.back()->scheduleUpdate();
    }
    // Pauses the even ones, then resumes every fourth. That leaves 2, 6, 10 and so on paused, and
    // 75 of the 100 run, still in scheduling order.
    for (int i = 0; i < 100; i += 2) tickers[static_cast<std::size_t>(i)]->pauseSchedulerAndActions();
    for (int i = 0; i < 100; i += 4) tickers[static_cast<std::size_t>(i)]->resumeSchedulerAndActions();
    runFrames(1);
    Journal expected;
    for (int i = 0; i < 100; ++i)
        if (i % 2 == 1 || i % 4 == 0) expected.push_back(std::to_string(i));
    EXPECT_EQ(journal_, expected);
}

TEST_F(SchedulerTest, PausingIsTheTargetsWhicheverCallBackBroughtIt)
{
    // A keyed call-back scheduled paused pauses the update the target already
    // had; resuming brings both back; unscheduling all forgets the pause.
    struct Owner : Ref {};
    auto* owner = new Owner();
    Scheduler& s = sharedScheduler();
    Journal calls;
    s.scheduleUpdate(owner, [&](float) { calls.push_back("update"); }, 0, false);
    runFrames(1);
    // The last argument schedules the timer paused, and the pause applies to the whole target, so
    // the running update stops as well.
    s.schedule([&](float) { calls.push_back("timer"); }, owner, "k", 0, Scheduler::kRepeatForever, 0, true);
    EXPECT_TRUE(s.isTargetPaused(owner));
    runFrames(2);
    EXPECT_EQ(calls, (Journal{"update"}));
    s.resumeTarget(owner);
    runFrames(1);
    EXPECT_EQ(calls, (Journal{"update", "update", "timer"}));
    // Paused first, then stripped of every entry: if the pause outlived the entries, the update
    // scheduled next would never run.
    s.pauseTarget(owner);
    s.unscheduleAllForTarget(owner);
    EXPECT_FALSE(s.isTargetPaused(owner));
    s.scheduleUpdate(owner, [&](float) { calls.push_back("again"); }, 0, false);
    runFrames(1);
    EXPECT_EQ(calls.back(), "again");
    s.unscheduleAllForTarget(owner);
    owner->release();
}

TEST_F(SchedulerTest, NodeDestroyedWhileScheduledIsForgotten)
{
    bool dead = false;
    Ticker* t = ticker("tick");
    t->dead_ = &dead;
    t->scheduleUpdate();
    t->schedule([this](float) { journal_.push_back("timer"); }, "k");
    // Runs both callbacks once and lets the pool drop its reference, so that the scene's is the
    // last and the removal below destroys the node at once.
    runFrames(1);
    journal_.clear();
    // Removing without cleanup leaves the schedules in place; the destructor drops them.
    t->removeFromParentAndCleanup(false);
    EXPECT_TRUE(dead);
    runFrames(3);
    EXPECT_TRUE(journal_.empty());
}

TEST_F(SchedulerTest, PlainCallbacksWithoutANodeRunToo)
{
    // A target needs to be only a Ref. Having no scene to enter or leave, it is neither paused nor
    // cleaned up by one, and the test has to unschedule it itself.
    struct Owner : Ref {};
    auto* owner = new Owner();
    int calls = 0;
    Scheduler& s = sharedScheduler();
    s.schedule([&](float) { ++calls; }, owner, "k", 0, Scheduler::kRepeatForever, 0, false);
    runFrames(2);
    EXPECT_EQ(calls, 2);
    s.unscheduleAllForTarget(owner);
    runFrames(2);
    EXPECT_EQ(calls, 2);
    owner->release();
}

} // namespace
