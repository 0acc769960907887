// The drawn weapons: the boss's spark field (Bull4) and chain lightning
// (Bull5, with its mines) drawn as lines through the batched renderer, and
// plane 2's scrolling beam (Laser).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/Robot.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawPrimitives.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/FieldFixture.h"
#include "projectiles/Bull4.h"
#include "projectiles/Bull5.h"
#include "projectiles/BullBase.h"
#include "projectiles/Laser.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Tests pass this straight to update(), so they can count in whole ticks: the mine planted at tick
// i has a known place and a known hold.
constexpr float kTick = 0.06f; // just over a spawn interval: every update is a spawn tick

// Puts either weapon on field.up with fixed values that the tests later look for on what it
// throws: sparks arrive in field.bullets[1], mines in field.units. Tests call update() by hand to
// spawn, and runFrames to advance actions and draw, so each one chooses how many ticks pass per
// drawn frame.
class LightningTest : public FieldTest {
protected:
    Bull4* sparkField(Vec2 start = {240, 600})
    {
        // Tag 77, new tag 5 and damage 3 all differ, so a check on a spark shows which of the
        // field's values reached it.
        Bull4* b = Bull4::create(&field);
        b->setStartPoint(start);
        b->setTargetPoint(Vec2(240, 100));
        b->setTag(77);
        b->setNewTag(5);
        b->setDeamage(3);
        field.up->addChild(b, 0);
        return b;
    }

    Bull5* chain(int level)
    {
        // The start point stands for the boss's place. The arcs of mines are centred 40 points
        // lower, at (240, 600). Each mine must report the 9 as its own damage.
        Bull5* b = Bull5::create(&field);
        b->setLevelData(level);
        b->setStartPoint(Vec2(240, 640));
        b->setDeamage(9);
        field.up->addChild(b, 0);
        placed.pushBack(b); // kept, as its boss keeps it, past leaving the stage
        return b;
    }

    /// The mine ships handed to the field, in the order they were made.
    std::vector<Robot*> mines() const
    {
        // The cast leaves out children of the layer that are not ships. The pointers own nothing,
        // so a test that reads a mine after it has left the field has to hold it itself.
        std::vector<Robot*> out;
        for (Node* n : field.units->getChildren())
            if (auto* r = dynamic_cast<Robot*>(n)) out.push_back(r);
        return out;
    }

    /// The draw calls of the last frame that drew solid lines.
    std::vector<const testing_support::RecordingBackend::DrawCall*> lineCalls()
    {
        // Lines have no picture of their own, so they are found by the renderer's plain white
        // texture. The pointers lead into the recording, so read them before drawing another
        // frame.
        std::vector<const testing_support::RecordingBackend::DrawCall*> out;
        BackendTexture white = renderer().whiteTexture()->backendHandle();
        for (const auto& c : recording().calls())
            if (c.texture == white) out.push_back(&c);
        return out;
    }

    // Tests the condition before each frame, so it returns 0 if it already holds. At the limit it
    // returns the limit without failing; the caller's next checks have to catch that.
    template <class Done>
    int runUntil(Done done, int limit)
    {
        int n = 0;
        while (!done() && n < limit) {
            runFrames(1);
            ++n;
        }
        return n;
    }
};

// --- chain lightning ------------------------------------------------------------

TEST_F(LightningTest, ChainLightningPlantsItsMinesOnArcsByLevel)
{
    // Each arc takes 20 ticks and the very last tick plants nothing: 20 - 1 = 19, 40 - 1 = 39 and
    // 60 - 1 = 59 mines.
    struct Case {
        int level;
        int mines;            // spawn ticks minus the last one
        std::vector<float> radii; // one arc each
    } cases[] = {{0, 19, {230}}, {1, 39, {230, 200}}, {4, 59, {230, 200, 170}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // mines() lists everything in the layer, so the mines of the level before must go first or
        // they would be counted again.
        field.units->removeAllChildren();
        Bull5* b = chain(c.level);
        // More ticks than the 60 the highest level needs, which also shows that planting stops by
        // itself. No frame is run in between, so the mines are still in their planted pose when
        // they are measured.
        for (int i = 0; i < 100; ++i) b->update(kTick);
        std::vector<Robot*> made = mines();
        ASSERT_EQ(static_cast<int>(made.size()), c.mines);
        for (std::size_t k = 0; k < made.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "mine " << k);
            Robot* m = made[k];
            int spawn = static_cast<int>(k) + 1; // the first tick plants mine 1: the arcs start at 94 degrees
            // Mine k = 19 is spawn 20, so i = 0 and ring = 1: the first place on the second arc,
            // radius 200, at 90 + 0 + 5 = 95 degrees. Odd rings are shifted by +5 and even ones by
            // -5, so neighbouring arcs do not line up.
            int i = spawn % 20, ring = spawn / 20;
            float radius = m->getPosition().distance(Vec2(240, 600));
            EXPECT_NEAR(radius, c.radii[ring], 1e-3);
            // Passing x before y measures the angle clockwise from straight up, so 90 is to the
            // right and 180 straight down. Spawn 19 lies at 90 + 171 - 5 = 256 degrees, which
            // atan2 gives as -104, hence the added 360.
            float around = std::atan2(m->getPositionX() - 240, m->getPositionY() - 600) * 180 / kPi;
            if (around < 0) around += 360;
            EXPECT_NEAR(around, 90 + 9 * i + (ring % 2 ? 5 : -5), 1e-3);
            // A held mine is stretched wide and flat and turned by its step along the arc; it gets
            // its normal shape back on release.
            EXPECT_FLOAT_EQ(m->getScaleX(), 2);
            EXPECT_FLOAT_EQ(m->getScaleY(), 0.5f);
            EXPECT_FLOAT_EQ(m->getRotation(), 9.0f * i);
            EXPECT_FLOAT_EQ(m->getLift(), 1);
            EXPECT_FLOAT_EQ(m->getEnemyDemage(), 9);
            EXPECT_EQ(m->getTag(), 0);
            EXPECT_EQ(m->getSizeType(), 0);
        }
        b->removeFromParent();
    }
}

TEST_F(LightningTest, TheMinesOfAnArcAreLetGoAfterTheirHoldAndDrop)
{
    Bull5* b = chain(0);
    // One spawn tick a frame; mine i (planted at tick i) is held
    // (20 - i) * 0.05 + 1 s, then takes 0.1 s to snap into shape.
    std::vector<int> planted, released;
    std::vector<Robot*> made;
    // Mine 1 is planted in frame 0 and let go after 2.05 s, about 123 frames. Mine 19 is planted
    // in frame 18 and let go after 1.15 s, about 69 frames, so near frame 87. The last planted
    // therefore drops first, and 200 frames cover them all.
    for (int f = 0; f < 200; ++f) {
        if (f < 20) b->update(kTick);
        std::vector<Robot*> now = mines();
        // Picking out new mines by index works because planting ends at frame 20, long before the
        // first mine can drop out of the layer and shift the list.
        for (std::size_t k = made.size(); k < now.size(); ++k) {
            made.push_back(now[k]);
            planted.push_back(f);
            released.push_back(-1);
        }
        runFrames(1);
        // A release of -1 means still held. It is tested first, so a mine already noted is not
        // read again through its plain pointer once it may have left the field.
        for (std::size_t k = 0; k < made.size(); ++k)
            if (released[k] < 0 && made[k]->getTag() == Bull5::kReleasedTag) released[k] = f;
    }
    ASSERT_EQ(made.size(), 19u);
    for (std::size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "mine " << k + 1);
        float hold = (20 - static_cast<int>(k + 1)) * 0.05f + 1 + 0.1f;
        // Two frames of slack cover the frame in which the plant is noted and the rounding of each
        // timed action to whole frames.
        EXPECT_NEAR((released[k] - planted[k]) * kFrame, hold, 2 * kFrame);
    }
    EXPECT_TRUE(b->getMines().empty()) << "released mines leave the arcs, one a frame";
    b->update(kTick);
    EXPECT_FALSE(b->isRunning()) << "all made and none held: the chain lightning is over";
}

TEST_F(LightningTest, AReleasedMineTakesItsShapeAndDropsStraightOffTheScreen)
{
    Bull5* b = chain(0);
    b->update(kTick);
    ASSERT_EQ(mines().size(), 1u);
    // The reference keeps the mine alive after it leaves the field, so isRunning() and its end
    // position can still be read.
    RefPtr<Robot> m = mines()[0];
    Vec2 at = m->getPosition();
    // The first mine has the longest hold, 19 * 0.05 + 1 + 0.1 = 2.05 s or about 123 frames, well
    // inside the limit.
    runUntil([&] { return m->getTag() == Bull5::kReleasedTag; }, 300);
    EXPECT_FLOAT_EQ(m->getScale(), 1);
    EXPECT_FLOAT_EQ(m->getScaleY(), 1);
    EXPECT_FLOAT_EQ(m->getRotation(), 0);
    EXPECT_EQ(m->getPosition(), at) << "held in place";
    // The fall takes the same 1.3 s, about 78 frames, from wherever the mine hung. This one starts
    // near y = 584, 16 points below the centre of its arc.
    int frames = runUntil([&] { return !m->isRunning(); }, 300);
    EXPECT_NEAR(frames * kFrame, 1.3f, 3 * kFrame);
    EXPECT_FLOAT_EQ(m->getPositionX(), at.x);
    EXPECT_FLOAT_EQ(m->getPositionY(), -50);
    // A mine that is gone when its hold is over is left alone.
    Robot* lost = Robot::createRobot(Bull5::kMineFrame, &field, 0, 0, 0, 0);
    // This ship was never added to the field, so it stands in for a mine that has gone. It must
    // get neither the released tag nor a drop action.
    Bull5::changeStatus(lost);
    EXPECT_NE(lost->getTag(), Bull5::kReleasedTag);
    EXPECT_EQ(lost->numberOfRunningActions(), 0u);
}

TEST_F(LightningTest, ChainLightningWaitsForItsLastTickEvenWhenEveryMineIsShot)
{
    Bull5* b = chain(0);
    int ticks = 0;
    while (b->isRunning() && ticks < 40) {
        b->update(kTick);
        ++ticks;
        // A mine already shot may still be listed among the units. The isAlive() test keeps it
        // from being hit twice, so the count of explosions matches the count of mines.
        for (Robot* m : mines())
            if (m->isAlive()) m->beDamage(5, Robot::kPartBody);
        runFrames(1); // a lost mine leaves the arcs at the next drawing
        if (ticks < 20) {
            // An empty set of arcs must not end the weapon early: here it is emptied after each
            // tick, yet more mines are still to come.
            EXPECT_TRUE(b->isRunning()) << "tick " << ticks;
        }
    }
    // The spawn count also includes the tick that plants nothing, so it is one more than the 19
    // explosions.
    EXPECT_EQ(b->getSpawnCount(), 20);
    EXPECT_EQ(ticks, 20) << "it leaves at the tick that reaches its total";
    EXPECT_EQ(field.effects.size(), 19u) << "each mine exploded as a small ship";
}

TEST_F(LightningTest, ArcsLinkTheBossToEverySecondHeldMine)
{
    Bull5* b = chain(0);
    // No frames run between these ticks, so no hold has started to run out and all six are still
    // on the arcs at the drawing.
    for (int i = 0; i < 6; ++i) b->update(kTick); // six mines held
    ASSERT_EQ(b->getMines().size(), 6u);
    runFrames(1);
    auto calls = lineCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->quadCount(), 3 * 8) << "mines 0, 2 and 4, eight segments each";
    // Arcs are 3 wide and leave from 31 points above the boss.
    const auto& q = *calls[0];
    // Corners 0 and 2 are the two sides of the line at its starting end: their distance is the
    // line width and their midpoint is the start of the arc.
    float width = std::hypot(q.corner(0, 2).x - q.corner(0, 0).x, q.corner(0, 2).y - q.corner(0, 0).y);
    EXPECT_NEAR(width, 3, 1e-3);
    float startX = (q.corner(0, 0).x + q.corner(0, 2).x) / 2, startY = (q.corner(0, 0).y + q.corner(0, 2).y) / 2;
    EXPECT_NEAR(startX, 240, 1e-3);
    // Recorded y runs down from the top of an 800-point screen while scene y runs up, so the value
    // is flipped before it is compared.
    EXPECT_NEAR(800 - startY, 640 + 31, 1e-3);
    EXPECT_FLOAT_EQ(DrawPrimitives::currentLineWidth(), 1) << "the width is put back for the lines after it";
}

// --- the spark field ----------------------------------------------------------

TEST_F(LightningTest, TheSparkFieldIsFourSegmentsUnderTheBossInATintThatChangesEveryFrame)
{
    Bull4* b = sparkField();
    // The offset lowers the field below its start point: 600 - 40 = 560. It reaches 22 points to
    // either side of x = 240.
    b->setYoff(40);
    std::vector<Color4B> tints;
    for (int f = 0; f < 3; ++f) {
        runFrames(1);
        auto calls = lineCalls();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0]->quadCount(), 4);
        // From (218, 560) to (262, 560): the first segment starts there, the last ends there.
        const auto& q = *calls[0];
        EXPECT_NEAR((q.corner(0, 0).x + q.corner(0, 2).x) / 2, 218, 1e-3);
        EXPECT_NEAR(800 - (q.corner(0, 0).y + q.corner(0, 2).y) / 2, 560, 1e-3);
        Color4B c = q.corner(0, 0).color;
        // Blue and alpha stay full, so the change of tint has to come from red and green.
        EXPECT_EQ(c.b, 255);
        EXPECT_EQ(c.a, 255);
        tints.push_back(c);
    }
    // Fails only if all three frames share one tint, since a random tint may by chance repeat the
    // one before.
    EXPECT_FALSE(tints[0] == tints[1] && tints[1] == tints[2]);
    EXPECT_EQ(DrawPrimitives::currentColor(), Color4B(255, 255, 255, 255)) << "white again after the arc";
    b->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(lineCalls().empty()) << "a hidden field draws nothing";
}

TEST_F(LightningTest, SparksComeOnlyAfterASegmentPickedAPointAndOneAtATime)
{
    Bull4* idle = sparkField();
    // The spark point is picked while drawing. A hidden field never draws, so no amount of elapsed
    // time can give it a spark.
    idle->setVisible(false);
    idle->update(5); // long past the interval, but nothing was drawn
    EXPECT_EQ(field.bullets[1].size(), 0u);
    idle->removeFromParent();

    Bull4* b = sparkField();
    int frames = 0;
    while (!b->isSparkReady() && frames < 200) {
        // Each drawing may or may not pick a point, hence the loop; the limit keeps a field that
        // never picks one from hanging the test.
        runFrames(1);
        ++frames;
    }
    ASSERT_TRUE(b->isSparkReady());
    b->setVisible(false); // no more drawing: no new point
    b->update(0.05f);
    EXPECT_EQ(field.bullets[1].size(), 0u) << "the timer is not past 0.1 s";
    // Copied before the update that throws the spark, so the check does not depend on what the
    // field keeps afterwards.
    const Vec2 picked = b->getSparkPoint();
    // 0.05 + 0.06 = 0.11 s, just past the 0.1 s interval. Both conditions now hold, a picked point
    // and a run-out timer.
    b->update(0.06f);
    ASSERT_EQ(field.bullets[1].size(), 1u);
    EXPECT_EQ(field.bullets[1][0]->getPosition(), picked) << "thrown from the picked point";
    EXPECT_FALSE(b->isSparkReady());
    EXPECT_EQ(b->getSparkTimer(), 0);
    b->update(100);
    EXPECT_EQ(field.bullets[1].size(), 1u) << "a spark needs a new point";
    b->setVisible(true);
    while (!b->isSparkReady()) runFrames(1);
    b->setVisible(false);
    b->update(100); // however long the step, one spark
    EXPECT_EQ(field.bullets[1].size(), 2u);

    auto* spark = dynamic_cast<BullBase*>(field.bullets[1][0]);
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(spark->getBtype() == 27 || spark->getBtype() == 28);
    EXPECT_EQ(spark->getTag(), 77) << "the boss's number";
    EXPECT_EQ(spark->getNewTag(), 5);
    EXPECT_FLOAT_EQ(spark->getDeamage(), 3);
    EXPECT_TRUE(spark->getOutType());
    // It ends where the aim leaves the box (straight down from the arc).
    Vec2 last = spark->getPosition();
    for (int f = 0; f < 600 && spark->isRunning(); ++f) {
        // Read before the frame is run, so it keeps the last place the spark had while still in
        // flight.
        last = spark->getPosition();
        runFrames(1);
    }
    EXPECT_FALSE(spark->isRunning());
    EXPECT_LT(last.y, 0) << "gone at or near y = -50";
}

TEST_F(LightningTest, ASparkAimedInsideTheBoxFliesOnToItsEdgeAndOneAimedOutsideFliesToTheAim)
{
    struct Case {
        const char* name;
        Vec2 from, aim, want;
    } cases[] = {
        {"straight down", {200, 560}, {200, 100}, {200, -50}},
        {"straight up", {200, 560}, {200, 600}, {200, 650}},
        {"steeply down and left", {200, 560}, {150, 160}, {123.75f, -50}},
        {"mostly left", {200, 560}, {100, 540}, {-50, 510}},
        {"mostly right", {200, 560}, {300, 500}, {410, 434}},
        {"aim below the box", {200, 560}, {180, -80}, {180, -80}},
        {"aim right of the box", {200, 560}, {450, 300}, {450, 300}},
        {"aim on the right edge counts as outside", {200, 560}, {410, 300}, {410, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box runs from -50 to 410 across and from -50 to 650 up. An aim inside is carried on
        // along its line, to top or bottom if steep, else to a side. From (200, 560) to (150, 160)
        // the slope is 50 across per 400 down; reaching y = -50 takes 610 down, so 76.25 across,
        // giving x = 123.75.
        Vec2 got = Bull4::sparkTarget(c.from, c.aim);
        EXPECT_NEAR(got.x, c.want.x, 1e-3);
        EXPECT_NEAR(got.y, c.want.y, 1e-3);
    }
}

TEST_F(LightningTest, ASparkJinksNearItsOriginThenFliesStraightAtTwoToEightPointsAFrame)
{
    Bull4* b = sparkField();
    b->setTargetPoint(Vec2(460, -100)); // outside the box: flown to as it is
    for (int s = 0; s < 12; ++s) {
        SCOPED_TRACE(testing::Message() << "spark " << s);
        while (!b->isSparkReady()) runFrames(1);
        // Hidden for the throw so that no new point is picked, then shown again so that frames run
        // during the flight can pick the next one.
        b->setVisible(false);
        // One second is well past the interval, so each round throws exactly one spark.
        b->update(1);
        b->setVisible(true);
        ASSERT_EQ(field.bullets[1].size(), static_cast<std::size_t>(s + 1));
        // The list still holds the sparks of earlier rounds, so index s is the one just thrown.
        Node* spark = field.bullets[1][s];
        std::vector<Vec2> path{spark->getPosition()};
        for (int f = 0; f < 400 && spark->isRunning(); ++f) {
            runFrames(1);
            path.push_back(spark->getPosition());
        }
        ASSERT_GT(path.size(), 4u);
        // Where its course changes it has jinked at most 50 points each way.
        std::size_t turn = 2;
        // Compares the directions of neighbouring steps; a dot product of 0.999 allows about 2.5
        // degrees of rounding. The search starts at index 2 because the first frame of an action
        // may not move the node, and a step of zero length has no direction.
        while (turn + 1 < path.size() &&
               (path[turn] - path[turn - 1]).normalized().dot((path[turn + 1] - path[turn]).normalized()) > 0.999f)
            ++turn;
        ASSERT_LT(turn + 1, path.size()) << "the spark never turned";
        // The extra half point allows for the turn falling between two frames.
        EXPECT_LE(std::fabs(path[turn].x - path[0].x), 50.5f);
        EXPECT_LE(std::fabs(path[turn].y - path[0].y), 50.5f);
        // Then straight at the aim, 2 to 8 points a frame, till it leaves the screen.
        Vec2 last = path.back() - path[path.size() - 2];
        EXPECT_NEAR(last.normalized().dot((Vec2(460, -100) - path[turn]).normalized()), 1, 1e-3);
        EXPECT_GE(last.length(), 2 - 1e-3);
        EXPECT_LE(last.length(), 8 + 1e-3);
    }
}

TEST_F(LightningTest, LightningCostsOneDrawCallHoweverManySegmentsItHas)
{
    Bull4* spark = sparkField();
    Bull5* b = chain(0);
    std::vector<int> quads;
    // Every second held mine gets an arc of eight segments, starting with the first: 1, 7 and 19
    // mines give 1, 4 and 10 arcs. The spark field adds its 4 segments to the same call.
    for (int held : {1, 7, 19}) {
        while (static_cast<int>(b->getMines().size()) < held) b->update(kTick);
        runFrames(1);
        auto calls = lineCalls();
        ASSERT_EQ(calls.size(), 1u) << held << " mines held";
        quads.push_back(calls[0]->quadCount());
    }
    EXPECT_EQ(quads, (std::vector<int>{4 + 8, 4 + 4 * 8, 4 + 10 * 8}));
    // The mines themselves: the enemy atlas in one run.
    BackendTexture enemies = TextureCache::getInstance().addImage("enemy/enemyList.png")->backendHandle();
    int enemyCalls = 0;
    // Each comparison adds 0 or 1, so this counts the calls that used the enemy atlas; 19 mines
    // must share one.
    for (const auto& c : recording().calls()) enemyCalls += c.texture == enemies;
    EXPECT_EQ(enemyCalls, 1);
    EXPECT_TRUE(spark->isRunning());
}

// --- the laser ----------------------------------------------------------------

TEST_F(LightningTest, ALaserIsAColumnOfTwentySegmentsThatScrollsForwardAndWraps)
{
    // The laser is not added to any parent here, so this reference is what keeps it alive.
    RefPtr<Laser> laser = Laser::create();
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->getTexture(), TextureCache::getInstance().addImage("bullet/gameBullet00.png"));
    ASSERT_EQ(laser->getChildrenCount(), 20u);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(testing::Message() << "segment " << k);
        auto* s = static_cast<Sprite*>(laser->getChildren()[k]);
        // With the anchor at the bottom centre, segment k covers the stretch upwards from 51 * k.
        // Twenty of them make a column 20 * 51 = 1020 points long, which is also the wrap length
        // below.
        EXPECT_EQ(s->getPosition(), Vec2(0, 51.0f * k));
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(s->getTag(), Laser::kSegmentTag);
        EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName("dz3.png")));
    }
    struct Case {
        float y, after;
    } cases[] = {{0, 10}, {1009, 1019}, {1010, 0}, {1015, 5}, {969, 979}};
    // One segment is enough to show the rule: add 10, then take off 1020 once that is reached. So
    // 1009 gives 1019, 1010 gives 0, and 1015 gives 1025 - 1020 = 5, keeping the remainder so the
    // spacing holds.
    Node* s = laser->getChildren()[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.y);
        s->setPositionY(c.y);
        laser->update(1.0f); // ten points whatever the step
        EXPECT_FLOAT_EQ(s->getPositionY(), c.after);
    }
    // A child that is not a segment stays where it is.
    Sprite* mark = Sprite::createWithSpriteFrameName("dz3.png");
    // At 1015 a segment would wrap to 5, so an unchanged value shows that the tag decides what
    // scrolls, not the picture.
    mark->setPosition(0, 1015);
    laser->addChild(mark, 0, 2);
    laser->update(kFrame);
    EXPECT_FLOAT_EQ(mark->getPositionY(), 1015);
}

TEST_F(LightningTest, FiveLasersSideBySideDrawInOneCall)
{
    std::vector<RefPtr<Laser>> lasers;
    for (int i = 0; i < 5; ++i) {
        Laser* l = Laser::create();
        ASSERT_NE(l, nullptr);
        l->setPosition(100 + 70 * i, 100);
        l->setRotation(-20 + 10 * i);
        field.up->addChild(l, -100);
        lasers.emplace_back(l);
    }
    runFrames(1);
    // Counts every call of the frame, not just the lasers' own, so different places and rotations
    // must not split the batch.
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(recording().calls()[0].quadCount(), 5 * 20);
}

} // namespace
