/*
 * Steps sequences, repeats, spawns and the stock actions frame by frame and checks their order,
 * the frame they end in and their end values. Probes and marks write to one shared journal: a
 * probe adds its name and progress, a mark its name and the current frame number. That number
 * advances only through the fixture's own frame method, so tests that read it have to step with
 * that method. Time left over when one action ends goes to the next, which is why whole chains end
 * by the sum of their durations.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "support/ActionProbe.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::ActionProbe;
using testing_support::kFrame;

namespace {

using Journal = std::vector<std::string>;

class IntervalActions : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        node_ = Node::create();
        startScene()->addChild(node_);
    }
    Node* node() { return node_; }
    // This steps without raising frame_, so a mark that runs during it would record a stale
    // number. The result equals cap when the action never ends.
    int framesUntilDone(float dt, int cap = 10000)
    {
        int frames = 0;
        while (node_->numberOfRunningActions() > 0 && frames < cap) {
            runFrames(1, dt);
            ++frames;
        }
        return frames;
    }
    // One journal for all probes means their entries also show the order in which several actions
    // step within a frame.
    ActionProbe* probe(float duration, const char* name) { return ActionProbe::create(duration, &journal_, name); }
    // The lambda keeps the pointer, not a copy of the text, so name must live as long as the
    // action; string literals do. The frame number is read when the mark runs, so "middle" reached
    // in frame 3 gives "middle@3".
    CallFunc* mark(const char* name)
    {
        return CallFunc::create([this, name] { journal_.push_back(std::string(name) + "@" + std::to_string(frame_)); });
    }
    /// Runs one frame and counts it for the marks.
    void frame(float dt)
    {
        // Raised before the frame runs, so marks in the first frame read 1.
        ++frame_;
        runFrames(1, dt);
    }

    Node* node_ = nullptr;
    Journal journal_;
    int frame_ = 0;
};

// --- sequence ----------------------------------------------------------------

TEST_F(IntervalActions, SequenceHandsLeftOverTimeToTheNextAction)
{
    // In the second frame "a" is at 0.25 / 0.3 = 0.833. In the third, 0.2 s is left for "b", whose
    // first entry is therefore 0.2 / 0.3 = 0.667 and not 0.
    node()->runAction(Sequence::create({probe(0.3f, "a"), probe(0.3f, "b")}));
    for (int i = 0; i < 4; ++i) frame(0.25f);
    // Elapsed 0, .25, .5, .75: the frame that ends "a" already moves "b" by the rest.
    EXPECT_EQ(journal_, (Journal{"a:0", "a:0.833", "a:1", "b:0.667", "b:1"}));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, SequenceSkippedOverInOneFrameStillRunsEveryActionWhole)
{
    node()->runAction(Sequence::create({probe(0.1f, "a"), probe(0.1f, "b"), probe(0.1f, "c")}));
    frame(0.25f); // t = 0
    // One second is past the total of 0.3 s. Each action still gets its final step, in order,
    // while "b" and "c" never see 0.
    frame(1.0f);  // everything at once
    EXPECT_EQ(journal_, (Journal{"a:0", "a:1", "b:1", "c:1"}));
}

struct ChainCase {
    const char* name;
    // A function rather than a finished action, so that the action is made right before it runs
    // and is not held over the frames of earlier cases.
    std::function<FiniteTimeAction*()> build;
    float dt;
    int frames;
};

TEST_F(IntervalActions, ChainOfMovesAndWaitsEndsWhenTheSumOfDurationsHasPassed)
{
    // Each count is the total time in frames plus the starting one. The highlight path lasts 0.625
    // + 73/24 + 73/24 + 0.625 = 7.333 s, or 440 frames at 60 fps; the six waits last 3 s, or 150
    // frames at 50 fps.
    const ChainCase cases[] = {
        {"move 1 s then wait 1 s", [] { return Sequence::create({MoveBy::create(1, Vec2(100, 0)), DelayTime::create(1)}); },
         kFrame, 121},
        {"three pieces in quarter steps",
         [] {
             return Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f),
                                      MoveBy::create(0.25f, Vec2(0, 10))});
         },
         0.25f, 5},
        {"the loading highlight path (73/24 s pieces)",
         [] {
             return Sequence::create({FadeIn::create(0.625f), MoveTo::create(73.0f / 24, Vec2(540, 104)),
                                      MoveTo::create(73.0f / 24, Vec2(248, 104)), FadeOut::create(0.625f)});
         },
         kFrame, 1 + 440},
        {"six half-second waits at 50 fps",
         [] {
             std::vector<FiniteTimeAction*> waits;
             for (int i = 0; i < 6; ++i) waits.push_back(DelayTime::create(0.5f));
             return Sequence::create(waits);
         },
         0.02f, 151},
        {"a sequence inside a sequence",
         [] {
             return Sequence::create({Sequence::create({DelayTime::create(0.5f), DelayTime::create(0.5f)}),
                                      MoveBy::create(1, Vec2(1, 1))});
         },
         kFrame, 121},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves from earlier cases have already shifted the node, which does no harm because only
        // the frame count is checked.
        node()->runAction(c.build());
        EXPECT_EQ(framesUntilDone(c.dt), c.frames);
    }
}

TEST_F(IntervalActions, ChainOfMovesEndsExactlyWhereTheMovesAddUpTo)
{
    node()->setPosition(0, 0);
    node()->runAction(Sequence::create(
        {MoveBy::create(1, Vec2(100, 0)), DelayTime::create(0.5f), MoveBy::create(0.5f, Vec2(0, 50))}));
    // Frame 61 is the one at elapsed 1 s, where the first move ends and the wait begins.
    runFrames(61);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0)) << "the first move is complete after one second";
    // Sixty more frames reach 2 s, the sum of 1, 0.5 and 0.5. Exact equality here means no
    // rounding is left over from the joins between the pieces.
    runFrames(60);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 50));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, InstantActionsInASequenceRunOnceInTheFrameTheirTurnComes)
{
    node()->runAction(Sequence::create(
        {mark("start"), DelayTime::create(0.5f), mark("middle"), mark("middle2"), DelayTime::create(0.5f), mark("end")}));
    // The chain ends in frame 5; the three frames after it would show a mark that ran twice.
    for (int i = 0; i < 8; ++i) frame(0.25f);
    // Elapsed 0 in frame 1, 0.5 in frame 3, 1.0 in frame 5.
    EXPECT_EQ(journal_, (Journal{"start@1", "middle@3", "middle2@3", "end@5"}));
}

TEST_F(IntervalActions, SequenceOfOnlyInstantActionsFinishesInItsFirstFrame)
{
    node()->runAction(Sequence::create({mark("a"), mark("b"), mark("c")}));
    frame(kFrame);
    EXPECT_EQ(journal_, (Journal{"a@1", "b@1", "c@1"}));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
    // One more frame shows that the finished sequence does not start over.
    frame(kFrame);
    EXPECT_EQ(journal_.size(), 3u);
}

TEST_F(IntervalActions, SequenceOfOneActionRunsIt)
{
    node()->runAction(Sequence::create({mark("only")}));
    frame(kFrame);
    EXPECT_EQ(journal_, (Journal{"only@1"}));
    // An empty list gives null rather than an empty action, so a caller with a list that may be
    // empty has to check before running the result.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
}

// --- repeat and spawn --------------------------------------------------------

struct RepeatCase {
    const char* name;
    // Length of one round in seconds; 0 selects a bare call-back without a delay.
    float piece;
    unsigned times;
    float dt;
    // The frames in which the rounds end, one entry for each round that runs.
    std::vector<int> markFrames;
    int frames;
};

TEST_F(IntervalActions, RepeatRunsItsActionTheGivenNumberOfTimesBackToBack)
{
    // Rounds of 0.5 s end at 0.5, 1 and 1.5 s, so in quarter steps they fall into frames 3, 5 and
    // 7. At 60 fps each round takes 30 frames after the starting one: 31, 61, 91, 121.
    const RepeatCase cases[] = {
        {"three half-second rounds in quarter steps", 0.5f, 3, 0.25f, {3, 5, 7}, 7},
        {"four rounds at 60 fps", 0.5f, 4, kFrame, {31, 61, 91, 121}, 121},
        {"four rounds at 50 fps", 0.5f, 4, 0.02f, {26, 51, 76, 101}, 101},
        {"zero counts as once", 0.5f, 0, 0.25f, {3}, 3},
        {"instant rounds all in the first frame", 0.0f, 3, kFrame, {1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call-backs hold marks and f by reference; the loop below runs the repeat to its end
        // before either goes out of scope.
        std::vector<int> marks;
        int f = 0;
        FiniteTimeAction* round = c.piece > 0 ? static_cast<FiniteTimeAction*>(Sequence::create(
                                                    {DelayTime::create(c.piece), CallFunc::create([&] { marks.push_back(f); })}))
                                              : CallFunc::create([&] { marks.push_back(f); });
        node()->runAction(Repeat::create(round, c.times));
        while (node()->numberOfRunningActions() > 0 && f < 1000) {
            // Counted before the frame runs, so a call-back in the first frame records 1.
            ++f;
            runFrames(1, c.dt);
        }
        EXPECT_EQ(marks, c.markFrames);
        EXPECT_EQ(f, c.frames);
    }
}

TEST_F(IntervalActions, RepeatedMoveAddsUpExactly)
{
    node()->setPosition(0, 0);
    // Each round starts from where the last one ended, so a round that stopped short of its full
    // offset would shift the final position. Four rounds of (10, -5) give (40, -20).
    node()->runAction(Repeat::create(MoveBy::create(0.5f, Vec2(10, -5)), 4));
    EXPECT_EQ(framesUntilDone(kFrame), 121);
    EXPECT_EQ(node()->getPosition(), Vec2(40, -20));
}

TEST_F(IntervalActions, SpawnLastsAsLongAsItsLongestAction)
{
    node()->setPosition(0, 0);
    // After 31 frames 0.5 s has passed: the scale is finished while the move is about halfway, at
    // x = 50. After 61 frames the move ends too, and the mark runs in that same frame because it
    // takes no time.
    node()->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(1, Vec2(100, 0)), ScaleTo::create(0.5f, 2)}), mark("after")}));
    for (int i = 0; i < 31; ++i) frame(kFrame);
    EXPECT_EQ(node()->getScale(), 2) << "the shorter action is complete after half a second";
    EXPECT_LT(node()->getPositionX(), 100);
    for (int i = 0; i < 30; ++i) frame(kFrame);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0));
    EXPECT_EQ(journal_, (Journal{"after@61"}));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, SpawnGivesTheShorterActionItsEndInTheRightFrame)
{
    // Once "short" has had its 1 it gets no further steps, so the last two frames belong to "long"
    // alone. Within a frame the entries keep the order of the list.
    node()->runAction(Spawn::create({probe(1.0f, "long"), probe(0.5f, "short")}));
    for (int i = 0; i < 5; ++i) frame(0.25f);
    EXPECT_EQ(journal_, (Journal{"long:0", "short:0", "long:0.25", "short:0.5", "long:0.5", "short:1", "long:0.75",
                                 "long:1"}));
}

TEST_F(IntervalActions, SpawnOfSeveralEndsEachInItsOwnFrameAndSkipsNulls)
{
    // More than two children are held in nested pairs; they must still start
    // together, end each in its own frame and step in the order given.
    node()->runAction(Spawn::create({probe(0.5f, "a"), nullptr, probe(0.25f, "b"), probe(1.0f, "c")}));
    for (int i = 0; i < 5; ++i) frame(0.25f);
    EXPECT_EQ(journal_, (Journal{"a:0", "b:0", "c:0", "a:0.5", "b:1", "c:0.25", "a:1", "c:0.5", "c:0.75", "c:1"}));
    EXPECT_EQ(node()->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, SequenceFromAListTheCallerKeepsRunsItInOrder)
{
    // Here "a" ends exactly on a frame with nothing left over, so "b" starts at 0 in that same
    // frame. In frame 3 "b" ends and the mark follows at once.
    PooledVector<FiniteTimeAction*> steps{probe(0.25f, "a"), nullptr, probe(0.25f, "b"), mark("end")};
    node()->runAction(Sequence::create(steps.data(), steps.size()));
    for (int i = 0; i < 3; ++i) frame(0.25f);
    EXPECT_EQ(journal_, (Journal{"a:0", "a:1", "b:0", "b:1", "end@3"}));
    // A count of 0 gives null even though the pointer leads to a filled list.
    EXPECT_EQ(Sequence::create(steps.data(), 0), nullptr);
}

TEST_F(IntervalActions, RepeatForeverCarriesLeftOverTimeIntoTheNextRound)
{
    // Rounds of 0.375 s in quarter steps: the 0.125 s past each end counts
    // towards the next round, so rounds end at 0.375, 0.75, 1.125, ...
    std::vector<int> ends;
    // The second round ends at 0.75 s, in frame 4. If the surplus were dropped, it would start
    // from zero in frame 3 and end only in frame 5.
    node()->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.375f), CallFunc::create([&] { ends.push_back(frame_); })})));
    for (int i = 0; i < 10; ++i) frame(0.25f);
    EXPECT_EQ(ends, (std::vector<int>{3, 4, 6, 7, 9, 10}));
    EXPECT_EQ(node()->numberOfRunningActions(), 1u) << "never done";
}

TEST_F(IntervalActions, RepeatForeverAtSixtyFramesKeepsItsPeriod)
{
    int rounds = 0;
    node()->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++rounds; })})));
    // Ten seconds hold 20 rounds of 0.5 s, the last ending in the very last frame, so an error
    // that builds up over the rounds would show as 19.
    runFrames(1 + 600); // ten seconds after the first step
    EXPECT_EQ(rounds, 20);
}

TEST_F(IntervalActions, RepeatForeverStartsEachRoundWithItsInstantActions)
{
    // With the mark in front, it runs as a round begins. The frame that ends a round also starts
    // the next one, so marks come at 0, 0.5 and 1 s.
    node()->runAction(RepeatForever::create(Sequence::create({mark("round"), DelayTime::create(0.5f)})));
    for (int i = 0; i < 5; ++i) frame(0.25f);
    EXPECT_EQ(journal_, (Journal{"round@1", "round@3", "round@5"}));
}

// --- the stock actions -------------------------------------------------------

TEST_F(IntervalActions, StockActionsReachTheirEndValues)
{
    struct Case {
        const char* name;
        // Judges the node after the action has ended, counting from the start values that the loop
        // below sets.
        std::function<Action*()> build;
        std::function<void(Node*)> check;
    };
    // Actions "by" add to the start at (10, 10): the move by (-5, 5) ends at (5, 15), and the
    // bezier by ends at (110, 10). Rotating to 350 from 0 goes 10 degrees backwards and leaves
    // -10, while rotating by 720 keeps both full turns in the value.
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0.5f, Vec2(30, 40)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, 40)); }},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(-5, 5)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 15)); }},
        {"rotate to the short way", [] { return RotateTo::create(0.5f, 350); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10); }},
        {"rotate by", [] { return RotateBy::create(0.5f, 720); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 720); }},
        {"scale to", [] { return ScaleTo::create(0.5f, 2, 3); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"scale by", [] { return ScaleBy::create(0.5f, 0.5f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f); }},
        {"fade out", [] { return FadeOut::create(0.5f); }, [](Node* n) { EXPECT_EQ(int(n->getOpacity()), 0); }},
        {"fade to", [] { return FadeTo::create(0.5f, 100); }, [](Node* n) { EXPECT_EQ(int(n->getOpacity()), 100); }},
        {"bezier by",
         [] { return BezierBy::create(0.5f, BezierConfig{Vec2(100, 0), Vec2(0, 50), Vec2(100, 50)}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 10)); }},
        {"bezier to",
         [] { return BezierTo::create(0.5f, BezierConfig{Vec2(200, 300), Vec2(0, 50), Vec2(100, 50)}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(200, 300)); }},
        {"blink puts visibility back", [] { return Blink::create(0.5f, 3); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, so everything they change is put back first; otherwise the
        // relative actions would start from the previous result.
        node()->setPosition(10, 10);
        node()->setRotation(0);
        node()->setScale(1);
        node()->setOpacity(255);
        node()->setVisible(true);
        node()->runAction(c.build());
        // Every case lasts 0.5 s, hence one fixed count.
        EXPECT_EQ(framesUntilDone(kFrame), 31);
        c.check(node());
    }
}

TEST_F(IntervalActions, BezierPassesThroughItsCurve)
{
    node()->setPosition(0, 0);
    node()->runAction(BezierBy::create(1, BezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}));
    // This frame only sets t = 0, so half the curve is reached after the second.
    frame(0.5f);
    frame(0.5f); // t = 0.5: (0 + 3*.125*0 + 3*.125*100 + .125*100, 3*.125*100*2)
    EXPECT_FLOAT_EQ(node()->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node()->getPositionY(), 75);
}

TEST_F(IntervalActions, BlinkTogglesTheGivenNumberOfTimes)
{
    node()->runAction(Blink::create(1, 2));
    int toggles = 0;
    // Taken before the first step, so that the first hiding counts as a change.
    bool last = node()->isVisible();
    // One second needs 61 frames; the rest would reveal toggles that come after the end.
    for (int i = 0; i < 70; ++i) {
        frame(kFrame);
        if (node()->isVisible() != last) ++toggles;
        last = node()->isVisible();
    }
    // Hidden, shown, hidden, shown: four changes for two blinks, visible at the end.
    EXPECT_EQ(toggles, 4);
    EXPECT_TRUE(node()->isVisible());
}

TEST_F(IntervalActions, FadeTakesTheStartingOpacityWhenItStarts)
{
    node()->setOpacity(200);
    // The opacity changes between runAction and the turn of the fade, which tells apart a start
    // value read early (200) from one read when the fade begins (100).
    node()->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { node()->setOpacity(100); }),
                                        FadeTo::create(1, 0)}));
    runFrames(31);
    EXPECT_EQ(int(node()->getOpacity()), 100);
    // Half of the fade's one second: from 100 that gives 50, from 200 it would give 100. The
    // tolerance of 1 allows for opacity being rounded to a whole number.
    runFrames(30);
    EXPECT_NEAR(node()->getOpacity(), 50, 1);
}

TEST_F(IntervalActions, ClonesRunLikeTheOriginal)
{
    // One round lasts 0.5 + 0.25 + 0.25 = 1 s and moves by (10, 10). Two rounds take 2 s, eight
    // quarter steps plus the starting frame, and end at (20, 20).
    auto* original = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f),
                                       Spawn::create({MoveBy::create(0.25f, Vec2(0, 10)), FadeOut::create(0.25f)})});
    // The original itself is never run, so the clone has to bring its own complete set of inner
    // actions.
    auto* copy = Repeat::create(original->clone(), 2);
    node()->setPosition(0, 0);
    node()->runAction(copy);
    EXPECT_EQ(framesUntilDone(0.25f), 9);
    EXPECT_EQ(node()->getPosition(), Vec2(20, 20));
    EXPECT_EQ(int(node()->getOpacity()), 0);
}

} // namespace
