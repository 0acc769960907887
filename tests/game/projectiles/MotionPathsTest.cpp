/*
 * Runs the projectile path actions frame by frame and compares the node's position, and in places
 * its rotation, with worked-out values. follow() steps one node through a PathCase and checks it
 * at the listed frames, while framesRunning() counts how many frames an action stays on its node.
 * Two kinds of path are told apart: the sine and circle paths follow elapsed time, and the heart
 * and oval advance one step per frame whatever the frame time. The last tests cover copies and a
 * node moved from outside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "projectiles/MotionPaths.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::Vec2;
using testing_support::kFrame;

namespace {

// Where the node should be (and how it should face) after a given frame of
// the path; frame 0 is the first step, which the engine runs with t = 0.
struct Expect {
    int frame;
    Vec2 position;
    // Set only by the at() overload that takes a rotation; otherwise the rotation is not compared.
    bool checkRotation = false;
    float rotation = 0;
};

struct PathCase {
    const char* name;
    // A factory, since a case may be run more than once and each run needs an action of its own.
    std::function<engine::Action*()> make;
    Vec2 start;
    float startRotation;
    // In rising frame order: follow() only steps forward.
    std::vector<Expect> expects;
};

constexpr float kTolerance = 0.01f;

class MotionPaths : public testing_support::EngineTest {
protected:
    Node* startNode(Vec2 position, float rotation)
    {
        if (!scene) scene = startScene();
        Node* node = Node::create();
        node->setPosition(position);
        node->setRotation(rotation);
        scene->addChild(node);
        return node;
    }

    // Runs frames one by one and checks the node at each expected frame.
    void follow(const PathCase& c, float dt = kFrame)
    {
        Node* node = startNode(c.start, c.startRotation);
        node->runAction(c.make());
        int frame = 0;
        for (const Expect& e : c.expects) {
            // Frame n is checked after n + 1 steps. With checks at 0 and 15 the loop runs one
            // step, then fifteen more, and leaves `frame` at 16.
            for (; frame <= e.frame; ++frame) runFrames(1, dt);
            SCOPED_TRACE("frame " + std::to_string(e.frame));
            EXPECT_NEAR(node->getPositionX(), e.position.x, kTolerance);
            EXPECT_NEAR(node->getPositionY(), e.position.y, kTolerance);
            if (e.checkRotation) {
                EXPECT_NEAR(node->getRotation(), e.rotation, 0.01f);
            }
        }
        node->removeFromParent();
    }

    // Frames the action stays on its node, counting the one it ends in.
    int framesRunning(engine::Action* action, float dt)
    {
        Node* node = startNode(Vec2(), 0);
        node->runAction(action);
        int frames = 0;
        // The limit turns an action that never ends into a wrong count instead of an endless loop.
        while (node->numberOfRunningActions() > 0 && frames < 10000) {
            runFrames(1, dt);
            ++frames;
        }
        node->removeFromParent();
        return frames;
    }

    engine::Scene* scene = nullptr;
};

Expect at(int frame, float x, float y) { return {frame, Vec2(x, y)}; }
Expect at(int frame, float x, float y, float rotation) { return {frame, Vec2(x, y), true, rotation}; }

} // namespace

TEST_F(MotionPaths, SineWavesFollowTheTravelledDistance)
{
    // One point travelled counts as one degree. With amplitude 50, 90 points up gives x = 100 + 50
    // * sin 90 = 150, and 270 points gives 50. A negative amplitude starts a quarter period on:
    // with -60 the offset is 60 * cos, so x runs 260, 200, 140 after 0, 90 and 180 points.
    const PathCase cases[] = {
        // 360 points up in 1 s: a quarter period at t = 0.25, back on the line at 0.5.
        {"vertical, positive amplitude, end x ignored", [] { return SinMoveTo::create(1, 50, Vec2(999, 460)); },
         {100, 100}, 0, {at(0, 100, 100), at(15, 150, 190), at(30, 100, 280), at(45, 50, 370), at(60, 100, 460)}},
        {"vertical, negative amplitude starts 60 to the right",
         [] { return SinMoveTo::create(1, -60, Vec2(0, 120)); },
         {200, 300}, 0, {at(0, 260, 300), at(30, 200, 210), at(60, 140, 120)}},
        {"zero amplitude flies straight", [] { return SinMoveTo::create(1, 0, Vec2(0, 400)); },
         {10, 100}, 0, {at(0, 10, 100), at(30, 10, 250), at(60, 10, 400)}},
        {"horizontal, end y ignored", [] { return SinMoveTo1::create(2, 40, Vec2(720, -999)); },
         {0, 400}, 0, {at(0, 0, 400), at(15, 90, 440), at(30, 180, 400), at(45, 270, 360), at(120, 720, 400)}},
        {"horizontal leftwards, negative amplitude", [] { return SinMoveTo1::create(1, -30, Vec2(300, 0)); },
         {480, 500}, 0, {at(0, 480, 530), at(30, 390, 500), at(60, 300, 470)}},
        {"the end is held after the duration", [] { return SinMoveTo::create(0.5f, 50, Vec2(0, 280)); },
         {100, 100}, 0, {at(30, 100, 280), at(40, 100, 280)}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        follow(c);
    }
}

TEST_F(MotionPaths, CircleMoveToRunsOneTurnFromTheBottom)
{
    const Vec2 centre(240, 400);
    auto circle = [centre] { return CircleMoveTo::create(1, 100, 50, centre); };
    // The radius goes evenly from the first value to the second over the turn: at frame 15 of 60
    // it is 100 - 50 / 4 = 87.5, so x is 240 - 87.5 = 152.5. Only a start rotation above 0 turns
    // clockwise. The start position plays no part, as the first frame already puts the node at the
    // bottom of the circle.
    const PathCase cases[] = {
        {"turned clockwise runs clockwise", circle, {0, 0}, 10,
         {at(0, 240, 300, 90), at(15, 152.5f, 400, 180), at(30, 240, 475, 270), at(45, 302.5f, 400, 360),
          at(60, 240, 350, 450)}},
        {"rotation exactly 0 runs counter-clockwise", circle, {0, 0}, 0,
         {at(0, 240, 300, -90), at(15, 327.5f, 400, -180), at(30, 240, 475, -270), at(60, 240, 350, -450)}},
        {"turned counter-clockwise runs counter-clockwise", circle, {0, 0}, -30,
         {at(0, 240, 300, -90), at(15, 327.5f, 400, -180)}},
        {"a growing radius", [centre] { return CircleMoveTo::create(2, 20, 120, centre); }, {0, 0}, 1,
         {at(0, 240, 380, 90), at(60, 240, 470, 270), at(120, 240, 280, 450)}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        follow(c);
    }
}

TEST_F(MotionPaths, CircleMoveTo1CarriesOnTheHeading)
{
    const Vec2 c(200, 300);
    // The last argument is the number of turns, and the rotation is not wrapped. Three turns are
    // 1080 degrees in 60 frames, 18 a frame: frame 5 is a quarter turn on, at rotation 0, and
    // frame 60 ends at -90 + 1080 = 990.
    const PathCase cases[] = {
        // Facing right (rotation -90) on top of the circle, curving down the right side.
        {"clockwise quarter", [c] { return CircleMoveTo1::create(1, 100, true, c, 0.25f); }, {200, 400}, -90,
         {at(0, 200, 400, -90), at(30, 270.7107f, 370.7107f, -45), at(60, 300, 300, 0)}},
        // Facing left on top of the circle, curving down the left side.
        {"counter-clockwise quarter", [c] { return CircleMoveTo1::create(1, 100, false, c, 0.25f); }, {200, 400},
         90, {at(0, 200, 400, 90), at(30, 129.2893f, 370.7107f, 45), at(60, 100, 300, 0)}},
        // Facing down on the right side: the centre is to its left.
        {"clockwise half from the side", [c] { return CircleMoveTo1::create(1, 100, true, c, 0.5f); }, {300, 300}, 0,
         {at(0, 300, 300, 0), at(30, 200, 200, 90), at(60, 100, 300, 180)}},
        {"three full turns", [c] { return CircleMoveTo1::create(1, 100, true, c, 3); }, {200, 400}, -90,
         {at(0, 200, 400, -90), at(5, 300, 300, 0), at(10, 200, 200, 90), at(60, 200, 400, 990)}},
    };
    for (const PathCase& k : cases) {
        SCOPED_TRACE(k.name);
        follow(k);
    }
}

TEST_F(MotionPaths, HeartAndOvalStepOncePerFrame)
{
    const Vec2 c(240, 400);
    // Size 30.9 lands on the same points as 30, so the fraction is cut off; rounding would give
    // 31.
    const PathCase cases[] = {
        {"heart", [c] { return HeartMove::actionWithDuration(30, c, 30); }, {0, 0}, 0,
         {at(0, 240.09203f, 400.59982f), at(5, 239.91044f, 400.58916f), at(18, 223.90288f, 409.90909f),
          at(45, 227.96856f, 322.30438f)}},
        {"heart size keeps only its whole number", [c] { return HeartMove::actionWithDuration(30.9f, c, 30); }, {0, 0},
         0, {at(0, 240.09203f, 400.59982f), at(18, 223.90288f, 409.90909f)}},
        // Starting near the bottom (about 80 degrees round), running clockwise.
        {"oval", [c] { return RoundMove::actionWithDuration(100, c, 30); }, {0, 0}, 0,
         {at(0, 251.15936f, 301.53154f), at(5, 228.94104f, 301.50390f), at(20, 179.88392f, 365.66499f),
          at(45, 228.74028f, 498.44057f)}},
        {"oval radius keeps only its whole number", [c] { return RoundMove::actionWithDuration(100.7f, c, 30); },
         {0, 0}, 0, {at(0, 251.15936f, 301.53154f)}},
    };
    for (const PathCase& k : cases) {
        SCOPED_TRACE(k.name);
        follow(k);
        SCOPED_TRACE("at half the frame rate the path is the same");
        // Same frame numbers with twice the time in between: a path driven by elapsed time would
        // be further along and miss the points.
        follow(k, 2 * kFrame);
    }
}

TEST_F(MotionPaths, HeartAndOvalEndAfterTheirSteps)
{
    struct Case {
        const char* name;
        std::function<engine::Action*()> make;
        int frames;
    };
    // The counts fit one opening step plus 1.8 steps per unit of length for the heart and 2 for
    // the oval, cut to a whole number: a heart of length 5.5 gives 9.9 + 1, so 10 frames, and an
    // oval of 200 gives 401.
    const Case cases[] = {
        {"heart of length 0", [] { return HeartMove::actionWithDuration(30, Vec2(), 0); }, 1},
        {"heart of length 10", [] { return HeartMove::actionWithDuration(30, Vec2(), 10); }, 19},
        {"heart of length 5.5", [] { return HeartMove::actionWithDuration(30, Vec2(), 5.5f); }, 10},
        // Past its nominal 5 s at 60 frames a second: the steps decide.
        {"heart of length 300", [] { return HeartMove::actionWithDuration(30, Vec2(), 300); }, 541},
        {"oval of length 0", [] { return RoundMove::actionWithDuration(100, Vec2(), 0); }, 1},
        {"oval of length 10", [] { return RoundMove::actionWithDuration(100, Vec2(), 10); }, 21},
        {"oval of length 200", [] { return RoundMove::actionWithDuration(100, Vec2(), 200); }, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framesRunning(c.make(), kFrame), c.frames);
        SCOPED_TRACE("at a tenth of a second a frame");
        EXPECT_EQ(framesRunning(c.make(), 0.1f), c.frames);
    }
}

TEST_F(MotionPaths, TimedPathsEndWithTheirDuration)
{
    struct Case {
        const char* name;
        std::function<engine::Action*()> make;
        int frames; // at 60 frames a second, counting the t = 0 frame
    };
    const Case cases[] = {
        {"sine", [] { return SinMoveTo::create(1, 10, Vec2(0, 100)); }, 61},
        {"horizontal sine", [] { return SinMoveTo1::create(0.5f, 10, Vec2(100, 0)); }, 31},
        {"circle", [] { return CircleMoveTo::create(2, 10, 20, Vec2()); }, 121},
        {"arc", [] { return CircleMoveTo1::create(1, 10, true, Vec2(), 1); }, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frames = framesRunning(c.make(), kFrame);
        // The summed frame times may fall a hair short of the duration.
        EXPECT_GE(frames, c.frames);
        // A path of 0.5 s takes 30 frames of time plus the opening one, 31; a single late frame is
        // allowed, and more means the path lingers.
        EXPECT_LE(frames, c.frames + 1);
    }
}

TEST_F(MotionPaths, CopiesStartAfresh)
{
    // A copy of a half-run path, started on another node, runs the whole path.
    auto* original = HeartMove::actionWithDuration(30, Vec2(240, 400), 10);
    engine::Action* copy = original->clone();
    copy->retain(); // kept past the frames the original runs in
    EXPECT_EQ(framesRunning(original, kFrame), 19);
    // If the two shared a step counter, the original's run would have used up the copy's steps and
    // this count would fall short.
    EXPECT_EQ(framesRunning(copy, kFrame), 19);
    copy->release();

    auto* sine = SinMoveTo::create(1, 50, Vec2(999, 460));
    Node* node = startNode(Vec2(100, 100), 0);
    node->runAction(sine->clone());
    // One opening frame and 15 more bring t to 0.25, which is 90 of the 360 points: x is 100 + 50,
    // y is 100 + 90.
    runFrames(16);
    EXPECT_NEAR(node->getPositionX(), 150, kTolerance);
    EXPECT_NEAR(node->getPositionY(), 190, kTolerance);
}

TEST_F(MotionPaths, PathsDoNotReadThePositionAfterStarting)
{
    // Something else moving the node mid-path is overridden on the next frame.
    Node* node = startNode(Vec2(100, 100), 0);
    node->runAction(SinMoveTo::create(1, 50, Vec2(0, 460)));
    runFrames(10);
    node->setPosition(0, 0);
    // With the 10 before, 16 frames: the same point as an undisturbed run, so the path works from
    // the start it remembered and not from the node's present position.
    runFrames(6);
    EXPECT_NEAR(node->getPositionX(), 150, kTolerance);
    EXPECT_NEAR(node->getPositionY(), 190, kTolerance);
}
