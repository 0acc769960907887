/*
 * Steps projectiles, pickups and notice pieces through time on a test battlefield and checks where
 * they are, what they show and when they leave. The usual test builds an object with create, puts
 * it on stage with place, advances time with runFrames and then reads position, rotation or
 * isRunning. A frame is a sixtieth of a second and an action begins at t = 0 in the first frame it
 * sees, so frame counts are often one more than the duration suggests. Objects can leave by
 * themselves, so tests that look at one afterwards hold a reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/FieldFixture.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull1.h"
#include "projectiles/Bull2.h"
#include "projectiles/Bull7.h"
#include "projectiles/Bull9.h"
#include "projectiles/BullMenoy.h"
#include "projectiles/Tip.h"

using namespace engine;
using testing_support::kFrame;

namespace {

class ProjectilesTest : public FieldTest {};

// Looks the frame up in the shared cache by name, so the sheet that holds it has to be loaded
// before.
bool showsFrame(Sprite* s, const char* name)
{
    return s->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// The exit lies 50 points outside the 480 x 800 screen. From (100, 400) towards (200, 390) the
// line reaches x = 530 after 430 points across, dropping 10 per 100, so y = 400 - 43 = 357. With
// both points equal there is no direction, and the shot is expected to go straight up.
TEST_F(ProjectilesTest, AnAimedShotLeavesAlongItsLineThroughTheNearestEdge)
{
    struct Case {
        const char* name;
        Vec2 from, toward;
        Vec2 exit;
    } cases[] = {
        {"straight down", {100, 400}, {100, 300}, {100, -50}},
        {"straight up", {100, 400}, {100, 500}, {100, 850}},
        {"on the aim point", {100, 400}, {100, 400}, {100, 850}},
        {"sideways right, a little down", {100, 400}, {200, 390}, {530, 357}},
        {"sideways left, a little up", {300, 400}, {200, 410}, {-50, 435}},
        {"down and right", {100, 400}, {150, 300}, {325, -50}},
        {"up and left", {300, 400}, {250, 500}, {75, 850}},
        {"exactly sideways", {240, 400}, {300, 400}, {530, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 exit;
        float heading = 0;
        BullBase::exitLine(c.from, c.toward, exit, heading);
        EXPECT_NEAR(exit.x, c.exit.x, 0.01f);
        EXPECT_NEAR(exit.y, c.exit.y, 0.01f);
        // The art faces down: turned clockwise by the heading it points along (-sin, -cos).
        float r = heading / BullBase::kDegreesPerRadian;
        Vec2 facing(-std::sin(r), -std::cos(r));
        Vec2 line = exit - c.from;
        // The cross product of a unit vector and the line is zero when they are parallel. It grows
        // with the length of the line, so the tolerance is scaled by it and allows about the same
        // angle on short and long lines.
        EXPECT_NEAR(facing.x * line.y - facing.y * line.x, 0, 0.01f * line.length()) << "heading " << heading;
        // A parallel vector may still point backwards; a positive dot product rules out a heading
        // that is 180 degrees off.
        EXPECT_GT(facing.x * line.x + facing.y * line.y, 0) << "heading " << heading;
    }
}

TEST_F(ProjectilesTest, AnAimedShotPointsAlongItsLineAndIsGoneAtTheEdge)
{
    // 150 points at 5 points a frame: 0.5 s, eased in and out.
    Bull2* shot = Bull2::create(4, Vec2(100, 100), Vec2(100, 0), 5, &field, 0, false);
    ASSERT_NE(shot, nullptr);
    engine::RefPtr<Bull2> keep(shot); // still readable once it has left the stage
    place(shot);
    EXPECT_EQ(shot->getRotation(), 0);
    EXPECT_EQ(shot->getBtype(), 4);
    EXPECT_TRUE(showsFrame(shot, "b4.png"));
    EXPECT_TRUE(shot->getOutType());
    runFrames(16); // the first frame starts it at t = 0
    // Fifteen frames after the start are 0.25 s. Half the time is half the way when the easing is
    // symmetric: 75 of 150 points, from y = 100 down to 25.
    EXPECT_NEAR(shot->getPositionY(), 25, 0.5f) << "half way after half the time";
    runFrames(15);
    EXPECT_FALSE(shot->isRunning());
}

// The last two arguments of create are the delay and whether the shot travels during it. A shot
// that moves while hidden appears part way along its line.
TEST_F(ProjectilesTest, ADelayedShotWaitsHiddenOrMovesHidden)
{
    for (bool moveWhileHidden : {false, true}) {
        SCOPED_TRACE(moveWhileHidden ? "moves while hidden" : "waits hidden");
        Bull2* shot = Bull2::create(4, Vec2(240, 600), Vec2(240, 0), 2, &field, 0.3f, moveWhileHidden);
        place(shot);
        EXPECT_FALSE(shot->isVisible());
        // The delay is 18 frames long. After 17 the shot must still be hidden, and the two more
        // below take it past the mark.
        runFrames(17); // just short of 0.3 s
        EXPECT_FALSE(shot->isVisible());
        // Waiting means no motion at all, so the second branch compares for equality and has no
        // tolerance.
        if (moveWhileHidden) EXPECT_LT(shot->getPositionY(), 600);
        else EXPECT_EQ(shot->getPositionY(), 600);
        runFrames(2);
        EXPECT_TRUE(shot->isVisible());
        shot->removeFromParent();
    }
}

TEST_F(ProjectilesTest, KindSixSpinsInsteadOfPointingAlongItsLine)
{
    Bull2* shot = Bull2::create(6, Vec2(100, 400), Vec2(200, 300), 3, &field, 0, false);
    place(shot);
    EXPECT_EQ(shot->getRotation(), 0) << "no heading for a spinning shot";
    runFrames(31);
    // Thirty frames after the start are 0.5 s, a quarter of the turn, and positive rotation is
    // clockwise, so the angle is -90.
    EXPECT_NEAR(shot->getRotation(), -90, 1) << "a turn every 2 s, anticlockwise";
}

TEST_F(ProjectilesTest, AnEvenShotKeepsItsPace)
{
    Bull3* shot = Bull3::create(7, Vec2(240, 500), Vec2(240, 600), 12, &field);
    place(shot);
    // The art faces down and the shot is aimed straight up, which takes half a turn.
    EXPECT_EQ(shot->getRotation(), 180);
    runFrames(11); // 10 frames of 12 points after the frame that starts it
    EXPECT_NEAR(shot->getPositionY(), 620, 0.5f);
}

// Each kind gets toDead after three frames, and the kinds answer differently: 0 leaves the stage
// within the call, 1 and 2 swell in a short burst before they go, and 31, 32 and 5 stay alive and
// fly on.
TEST_F(ProjectilesTest, HeroShotsByKind)
{
    struct Case {
        int kind;
        const char* frame;
        int btype;
        // 650 points are about 55.7 frames at 700 a second and 19.5 at 2000. The value is read
        // just for the kinds that fly on.
        float secondsToScreenTop; // from y = 150 to the top of the screen box at 800
        bool vanishesAtOnce, bursts;
    } cases[] = {
        {0, "b0.png", 0, 650.0f / 700, true, false},
        {1, "b1.png", 1, 0, false, true},
        {2, "b1.png", 1, 0, false, true},
        {31, "b31.png", 31, 650.0f / 2000, false, false},
        {32, "b32.png", 32, 650.0f / 2000, false, false},
        {5, "b5.png", 5, 650.0f / 700, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Bull0* shot = Bull0::create(&field, c.kind, 240, 150);
        ASSERT_NE(shot, nullptr);
        place(shot);
        EXPECT_TRUE(showsFrame(shot, c.frame));
        EXPECT_EQ(shot->getBtype(), c.btype);
        runFrames(3);
        // Kind 0 leaves the stage inside toDead, so this reference keeps it readable; the release
        // at the end of the loop body balances it.
        shot->retain();
        shot->toDead();
        EXPECT_EQ(shot->isRunning(), !c.vanishesAtOnce);
        EXPECT_EQ(shot->isAlive(), c.kind == 31 || c.kind == 32 || c.kind == 5);
        if (c.bursts) {
            runFrames(8);
            EXPECT_FALSE(shot->isRunning()) << "the burst ends the shot";
            EXPECT_GT(shot->getScale(), 1.5f);
        } else if (!c.vanishesAtOnce) {
            // It flies on and leaves over the top of the screen.
            int frames = 3;
            while (shot->isRunning() && frames < 200) runFrames(1), ++frames;
            // The count includes the three frames run before toDead, so it is the whole flight.
            // The tolerance covers rounding to whole frames and the frame that starts the motion.
            EXPECT_NEAR(frames, c.secondsToScreenTop * 60, 1.5f);
        }
        shot->release();
    }
}

// Missile headings count clockwise from straight up, unlike the aimed shots above, where rotation
// 0 points down.
TEST_F(ProjectilesTest, HeadingsTowardsAPoint)
{
    struct Case {
        const char* name;
        Vec2 from, to;
        float heading;
    } cases[] = {
        {"up", {0, 0}, {0, 100}, 0},          {"right", {0, 0}, {100, 0}, 90},
        {"down", {0, 0}, {0, -100}, 180},     {"left", {0, 0}, {-100, 0}, -90},
        {"up right", {0, 0}, {100, 100}, 45}, {"down left", {0, 0}, {-100, -100}, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float h = Bull1::headingTowards(c.from, c.to);
        // Both sides are first brought into 0 to 360, so that -90 and 270 count as the same
        // direction. The two checks below then pin down the form: above -180, up to and including
        // 180.
        EXPECT_NEAR(std::fmod(h + 360, 360), std::fmod(c.heading + 360, 360), 0.01f);
        EXPECT_LE(h, 180);
        EXPECT_GT(h, -180);
    }
}

// A robot-sized target the missiles can home on.
class Target : public EnemySpriteBase {
public:
    // autorelease hands the first reference to the pool, so the caller has to place or retain the
    // target to keep it.
    static Target* create()
    {
        auto* t = new Target();
        t->initWithSpriteFrameName("b4.png");
        t->autorelease();
        return t;
    }
    // Replaces the base update with nothing, so the target stays where it is put and the missile
    // alone shapes the course.
    void update(float) override {}

private:
    Target() : EnemySpriteBase(nullptr) {}
};

// The missile starts facing down (180) with its target due right (90), so at ten degrees a frame
// the turn needs at least nine frames.
TEST_F(ProjectilesTest, AMissileTurnsAtMostTenDegreesAFrameAndSpeedsUpWhenClose)
{
    Target* target = Target::create();
    target->setPosition(400, 200);
    place(target);
    Bull1* missile = Bull1::create(8, Vec2(240, 200), target, &field, 1, Vec2(240, 200), 1);
    ASSERT_NE(missile, nullptr);
    place(missile);
    EXPECT_TRUE(missile->isHoming());
    EXPECT_EQ(missile->getRotation(), 180);
    EXPECT_EQ(field.down->getChildrenCount(), 1u) << "its trail goes below the field";
    float last = missile->getRotation();
    bool wasClose = false;
    // Stops at the first frame that ends within 100 points of the target; the limit of 60 ends the
    // loop for a missile that never gets there.
    for (int frame = 0; frame < 60 && missile->isRunning() && !wasClose; ++frame) {
        runFrames(1);
        // Rotations are compared as plain numbers, so a step from 180 to -180 would count as 360
        // degrees. Turning from 180 towards 90 leads away from that seam.
        EXPECT_LE(std::fabs(missile->getRotation() - last), Bull1::kTurnLimit + 0.001f) << "frame " << frame;
        last = missile->getRotation();
        wasClose = missile->getPosition().distance(target->getPosition()) < 100;
    }
    ASSERT_TRUE(wasClose);
    // The distance above was measured after the missile had moved, so the speed gets one more
    // frame to answer to it.
    runFrames(1);
    EXPECT_EQ(missile->getSpeed(), Bull1::kCloseSpeed);
}

// The target leaves before the first frame, so no missile gets to home on it. Of the three cases,
// just the one launched without a target and set to the line curves up; the others hold their
// rotation.
TEST_F(ProjectilesTest, AMissileThatLosesItsTargetFliesStraightOrCurvesUp)
{
    struct Case {
        const char* name;
        bool launchedWithTarget;
        bool isLine;
        bool curvesUp;
    } cases[] = {{"launched with a target", true, true, false},
                 {"launched without, on the line", false, true, true},
                 {"launched without, off the line", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target* target = Target::create();
        target->setPosition(240, 700);
        place(target);
        Bull1* missile = Bull1::create(8, Vec2(240, 300), c.launchedWithTarget ? target : nullptr, &field, 1,
                                       Vec2(240, 300), 0);
        missile->setisLine(c.isLine);
        missile->setRotation(90); // flying right
        place(missile);
        target->removeFromParent();
        runFrames(1);
        EXPECT_EQ(missile->getTarget(), nullptr) << "a target that left is dropped";
        for (int frame = 0; frame < 3; ++frame) runFrames(1);
        // Four frames have run since the target left: 90 - 4 x 10 = 50.
        if (c.curvesUp) EXPECT_NEAR(missile->getRotation(), 50, 0.01f) << "ten degrees a frame towards straight up";
        else EXPECT_EQ(missile->getRotation(), 90);
        missile->removeFromParent();
    }
}

TEST_F(ProjectilesTest, ALaunchPointMissileFliesThereFirstThenHomes)
{
    Bull1* missile = Bull1::create(8, Vec2(240, 200), nullptr, &field, -1, Vec2(340, 150), 2);
    place(missile);
    EXPECT_FALSE(missile->isHoming());
    // The way to the launch point is 100 right and 50 down. That is atan(100 / 50) = 63.4349
    // degrees away from straight down, or 116.5651 clockwise from straight up.
    EXPECT_NEAR(missile->getRotation(), 180 - 63.4349f, 0.01f);
    // 111.8 points at 7 a frame: 16 frames, then homing starts.
    runFrames(16);
    EXPECT_FALSE(missile->isHoming());
    runFrames(1);
    EXPECT_TRUE(missile->isHoming());
    // Homing starts in the frame it arrives, and it flies on at once.
    EXPECT_GT(missile->getPositionX(), 340);
    // A step is 7 points, so less than 8 past the launch point means it has moved on by about one
    // step.
    EXPECT_LT(missile->getPositionX(), 348);
}

TEST_F(ProjectilesTest, TheBombRingGrowsAfterAMomentAndThenIsGone)
{
    Bull7* bomb = Bull7::create(&field, Vec2(240, 400));
    ASSERT_NE(bomb, nullptr);
    place(bomb);
    // The bomb leaves the stage when its blast ends and is still asked for its radius and scale
    // after that.
    bomb->retain();
    Sprite* ring = bomb->getRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParent(), static_cast<Node*>(field.up));
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FLOAT_EQ(bomb->getBulletscale(), 0.1f);
    float width = ring->getContentSize().width;
    // The radius is half the drawn width of the ring: one 200 points wide at scale 0.1 would reach
    // 10 points.
    EXPECT_FLOAT_EQ(bomb->getBulletRadius(), width * 0.1f * 0.5f);
    // 36 frames, or 0.6 s, for the wait and 10 more for the growth to show.
    runFrames(36 + 10);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_GT(bomb->getBulletscale(), 0.101f);
    EXPECT_FLOAT_EQ(bomb->getBulletRadius(), width * ring->getScale() * 0.5f);
    runFrames(60);
    EXPECT_FALSE(ring->isRunning());
    // Once the ring has gone the bomb reports a reach of zero and a marker scale, not the last
    // size the ring had.
    EXPECT_EQ(bomb->getBulletRadius(), 0);
    EXPECT_EQ(bomb->getBulletscale(), Bull7::kNoRingScale);
    EXPECT_FALSE(bomb->isRunning()) << "the blast animation has ended too";
    bomb->release();
}

// The hero a pickup is drawn to.
Sprite* hero(RecordingField& field, Vec2 at)
{
    Sprite* h = Sprite::createWithSpriteFrameName("b4.png");
    h->setPosition(at);
    field.up->addChild(h);
    return h;
}

TEST_F(ProjectilesTest, ACoinFliesToTheHeroAndLeavesOnlyOffTheScreen)
{
    Sprite* h = hero(field, Vec2(240, 100));
    BullMenoy* coin = BullMenoy::create(0, Vec2(240, 520), h, &field);
    ASSERT_NE(coin, nullptr);
    place(coin);
    EXPECT_FLOAT_EQ(coin->getScale(), 0.7f);
    runFrames(20);
    EXPECT_LT(coin->getPositionY(), 500) << "on its way to the hero";

    // The points outside lie half a point beyond an edge, while a coin exactly on the bottom edge
    // counts as inside.
    struct Case {
        const char* name;
        Vec2 at;
        bool stays;
    } cases[] = {{"inside", {240, 400}, true},       {"below", {240, -0.5f}, false},
                 {"above", {240, 800.5f}, false},    {"left", {-0.5f, 400}, false},
                 {"right", {480.5f, 400}, false},    {"on the bottom edge", {240, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No hero is passed, so nothing pulls the coin and its position alone decides whether it
        // stays.
        BullMenoy* still = BullMenoy::create(0, c.at, nullptr, &field);
        engine::RefPtr<BullMenoy> keep(still);
        place(still);
        runFrames(1);
        EXPECT_EQ(still->isRunning(), c.stays);
        still->removeFromParent();
    }
}

TEST_F(ProjectilesTest, ACoinIsDrawnBackToAHeroWithin200Points)
{
    Sprite* h = hero(field, Vec2(240, 100));
    BullMenoy* coin = BullMenoy::create(0, Vec2(240, 520), h, &field);
    place(coin);
    runFrames(20);
    h->setPosition(300, 350); // closer than 200 points now
    // 20 + 12 = 32 frames take the coin past the 30 of its 0.5 s interval; the next 30 give it
    // time to fly to the new place.
    runFrames(12);            // the next look at the hero, after 0.5 s
    runFrames(30);
    EXPECT_LT(coin->getPosition().distance(Vec2(300, 350)), 60);
}

// At 50 points a second an item covers 250 points in 300 frames. It starts beside one edge and
// cannot reach the opposite one, so it turns once and ends with its velocity reversed.
TEST_F(ProjectilesTest, AnItemBouncesInsideTheScreenAndStays)
{
    Sprite* h = hero(field, Vec2(240, 100));
    struct Case {
        const char* name;
        Vec2 at, velocity;
    } cases[] = {{"right edge", {469, 400}, {50, 0}},
                 {"left edge", {11, 400}, {-50, 0}},
                 {"top edge", {240, 779}, {0, 50}},
                 {"bottom edge", {240, 21}, {0, -50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BullMenoy* item = BullMenoy::create(3, c.at, h, &field);
        ASSERT_NE(item, nullptr);
        place(item);
        // Replaces the drift that create has set, so that the item heads straight for the edge
        // under test.
        item->setVelocity(c.velocity);
        for (int frame = 0; frame < 300; ++frame) {
            runFrames(1);
            const Vec2& p = item->getPosition();
            ASSERT_TRUE(p.x > 8 && p.x < 472 && p.y > 18 && p.y < 782) << "frame " << frame;
        }
        EXPECT_EQ(item->getVelocity(), -c.velocity) << "it bounced back and forth";
        EXPECT_EQ(item->getChildrenCount(), 1u) << "its spinning glint";
        item->removeFromParent();
    }
}

TEST_F(ProjectilesTest, AnItemDriftsAtThirtyToFiftyPointsASecondEachWay)
{
    Sprite* h = hero(field, Vec2(240, 100));
    bool negativeSeen = false, positiveSeen = false;
    // create sets the velocity, so the items need not be placed. Twenty items give forty
    // components, enough for both signs to turn up.
    for (int i = 0; i < 20; ++i) {
        BullMenoy* item = BullMenoy::create(1, Vec2(240, 400), h, &field);
        for (float v : {item->getVelocity().x, item->getVelocity().y}) {
            EXPECT_GE(std::fabs(v), 30);
            EXPECT_LE(std::fabs(v), 50);
            (v < 0 ? negativeSeen : positiveSeen) = true;
        }
    }
    EXPECT_TRUE(negativeSeen && positiveSeen);
}

TEST_F(ProjectilesTest, NoticePiecesHopInAWaveAndFlyOffTheTop)
{
    Tip* pieces[4];
    engine::RefPtr<Tip> kept[4];
    for (int i = 0; i < 4; ++i) {
        pieces[i] = Tip::create(1, i, Vec2(240, 200), &field);
        ASSERT_NE(pieces[i], nullptr);
        kept[i].reset(pieces[i]);
        place(pieces[i]);
        // The pieces stand 60 points apart and 60 above the given point, starting 120 to its left:
        // x = 120, 180, 240 and 300.
        EXPECT_EQ(pieces[i]->getPosition(), Vec2(120 + 60.0f * i, 260));
        EXPECT_EQ(pieces[i]->getOpacity(), 0);
    }
    // Six frames after the fade the first piece has risen 50 points, from 260 to 310. Later pieces
    // start later, which makes the wave.
    runFrames(31 + 6); // faded in; the first piece is at the top of its hop
    EXPECT_NEAR(pieces[0]->getPositionY(), 310, 1);
    EXPECT_NEAR(pieces[3]->getPositionY(), 260, 1) << "the last piece has not started yet";
    runFrames(120);
    for (Tip* t : pieces) EXPECT_FALSE(t->isRunning()) << "off the top and gone";
}

TEST_F(ProjectilesTest, APathBulletTracesItsPathThenLeaves)
{
    Bull9* bullet = Bull9::create(6, Vec2(240, 500), 10, &field);
    engine::RefPtr<Bull9> keep(bullet);
    ASSERT_NE(bullet, nullptr);
    place(bullet);
    EXPECT_TRUE(showsFrame(bullet, "b13.png"));
    EXPECT_EQ(bullet->getBtype(), 6);
    // An oval of 2 x 10 + 1 steps, one a frame, then a 1 s flight off the screen.
    for (int frame = 0; frame < 21; ++frame) {
        runFrames(1);
        // Catches a bullet that sets off for the edge before its path has run.
        ASSERT_LT(bullet->getPosition().distance(Vec2(240, 500)), 110) << "frame " << frame;
    }
    Vec2 away = Bull9::leavingPoint(40, 100);
    EXPECT_GT(away.distance(Vec2(240, 500)), 500);
    Vec2 pathEnd = bullet->getPosition();
    runFrames(3);
    // A bullet that paused at the end of its path would still be at pathEnd; three frames must
    // bring it more than 10 points nearer to the leaving point.
    EXPECT_LT(bullet->getPosition().distance(away), pathEnd.distance(away) - 10) << "leaving as soon as the path has run";
    runFrames(60);
    EXPECT_FALSE(bullet->isRunning());
}

} // namespace
