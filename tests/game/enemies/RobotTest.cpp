// Enemy ships on the generated art: life shared over hull and turrets, damage
// by part with its overflow rules, the hit tests the combat steps use, turret
// aiming and firing, homing-target offers, and the tables against the art's
// own geometry.
#include <gtest/gtest.h>

#include "battle/BattleCodes.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/ActObj.h"
#include "effects/Particles.h"
#include "enemies/Robot.h"
#include "enemies/RobotTables.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/FieldFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

/// The kinds of the hit effects asked for, in order.
std::vector<int> kindsOf(const std::vector<RecordingField::HitEffect>& effects)
{
    std::vector<int> k;
    for (const auto& e : effects) k.push_back(e.kind);
    return k;
}

// Fields stand in the order hull, left, middle, right; the tables below fill this aggregate by
// position, so reordering the fields would silently change what each expected row means.
struct Lives {
    float body, left, mid, right;
};

// The four values are copied, so a snapshot taken before a hit stays as it was while the ship goes
// on losing life.
Lives livesOf(const Robot* r) { return {r->getLift(), r->getLeftLift(), r->getMidLift(), r->getRightLift()}; }

// The shares are computed in floating point, hence the small tolerance instead of exact equality.
void expectLives(const Robot* r, Lives want)
{
    EXPECT_NEAR(r->getLift(), want.body, 1e-3) << "hull";
    EXPECT_NEAR(r->getLeftLift(), want.left, 1e-3) << "left turret";
    EXPECT_NEAR(r->getMidLift(), want.mid, 1e-3) << "middle turret";
    EXPECT_NEAR(r->getRightLift(), want.right, 1e-3) << "right turret";
}

/// The turrets a ship still carries, as "LMR" with '-' for a missing one.
std::string fortsOf(const Robot* r)
{
    std::string s;
    s += r->getFort(Robot::kPartLeft) ? 'L' : '-';
    s += r->getFort(Robot::kPartMiddle) ? 'M' : '-';
    s += r->getFort(Robot::kPartRight) ? 'R' : '-';
    return s;
}

/// Which part lost life between two snapshots (-2 when none did).
int partThatLost(Lives before, Lives after)
{
    // Turrets are looked at before the hull, so a hit that empties a turret and spills over into
    // the hull is still reported as the turret's. A gain in life counts as no loss.
    if (after.left < before.left) return Robot::kPartLeft;
    if (after.mid < before.mid) return Robot::kPartMiddle;
    if (after.right < before.right) return Robot::kPartRight;
    if (after.body < before.body) return Robot::kPartBody;
    return -2;
}

// Ships fly in the enemy batch over the enemy atlas, as in a battle, so a
// turret or flash the batch would refuse shows up here.
class RobotTest : public FieldTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the batch is hung under field.units further
        // down.
        FieldTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so missing art gives this
        // one message rather than a null ship in each test.
        ASSERT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame("e0t3p0.png")) << "the enemy art is missing";
        ships = SpriteBatchNode::create("enemy/enemyList.png", 50);
        ASSERT_NE(ships, nullptr);
        field.units->addChild(ships);
    }

    /// Puts a ship on stage in the enemy batch.
    void enter(Robot* r) { ships->addChild(r); }

    /// A ship of size class and kind on its own body frame, on stage at `at`.
    Robot* ship(int size, int type, Vec2 at = {240, 400})
    {
        // The frame name puts the kind before the size class, the reverse of this helper's
        // arguments: ship(2, 0) asks for "e0t2p0.png".
        char name[32];
        std::snprintf(name, sizeof name, "e%dt%dp0.png", type, size);
        // createRobot also takes the kind before the size class. It returns null when the frame
        // does not exist, and that null is passed on, so callers check it before use.
        Robot* r = Robot::createRobot(name, &field, 0, 0, type, size);
        if (!r) return nullptr;
        r->setPosition(at);
        // From here the batch keeps the ship on stage. A test that goes on using the ship after it
        // has left its parent holds a RefPtr of its own.
        enter(r);
        return r;
    }

    /// A small plain shot (4 x 4, scale 1) at a point of the ship's node space.
    int shoot(Robot* r, Vec2 node, float damage = 1)
    {
        float sx = 1, sy = 1;
        return r->collonCheck(Rect(0, 0, 4, 4), damage, 0, r->getOrigin() + node, sx, sy);
    }

    /// Shoots a turret away without any excess reaching the hull.
    static void shootAway(Robot* r, int part)
    {
        // The damage equals what is left in the pool, so the turret goes with an excess of zero.
        // The ship must have been given life with setLift first. A part other than left or middle
        // reads the right pool.
        float pool = part == Robot::kPartLeft ? r->getLeftLift() : part == Robot::kPartMiddle ? r->getMidLift()
                                                                                                : r->getRightLift();
        r->beDamage(pool, part);
    }

    SpriteBatchNode* ships = nullptr;
};

// --- life ---------------------------------------------------------------------

TEST_F(RobotTest, LifeIsSharedOutOverHullAndTurretsBySizeClass)
{
    // Each row shares out 100 points. Class 0 keeps everything in the hull; class 1 splits 25 to
    // 75; class 2 gives the hull 20 and two turrets 40 each; class 3 gives the hull 10 and three
    // turrets 30 each.
    struct Case {
        int size, type;
        Lives want;
    } cases[] = {
        {0, 1, {100, 0, 0, 0}},
        {1, 0, {25, 0, 75, 0}},
        {2, 0, {20, 40, 0, 40}},
        {3, 0, {10, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size class " << c.size);
        Robot* r = ship(c.size, c.type);
        ASSERT_NE(r, nullptr);
        r->setLeftLift(5); // a second share-out starts from nothing
        r->setMidLift(5);
        r->setRightLift(5);
        // setLift has to overwrite the 5s set above, even for parts the class does not have: a
        // class-0 ship must end with all three turret pools at 0, not 5.
        r->setLift(100);
        expectLives(r, c.want);
        r->removeFromParent();
    }
}

// Each row applies its hits in order to a fresh ship and checks pools, mounted turrets, survival
// and effects together. Damage that empties a turret runs on into the hull, and damage that
// empties the hull runs on into the turret pools.
TEST_F(RobotTest, DamageGoesToThePartStruckAndOverflowsByTheRules)
{
    // Parts are numbered -1 for the hull, 0 left, 1 middle and 2 right.
    struct Hit {
        float damage;
        int part;
    };
    // Two rows traced. Class 2 with 100 points holds 20/40/0/40: 70 on the left turret leaves an
    // excess of 30, the hull takes 20 of it and the right turret 10, ending at 30. With pools of 5
    // and 10, 32 on the hull overflows by 12: the right pays its 10 and the left the missing 2,
    // keeping 3.
    struct Case {
        const char* name;
        int size, type;
        float total;
        std::optional<Lives> turretPools; // replaces the turret shares after setLift
        std::vector<Hit> hits;
        // For class 3 the overflow is split by pool size: 40 on a hull of 10 leaves 30 to share
        // over 10 + 20 + 30 = 60, so each pool loses half. When the pools sum to less than one
        // point the ship dies and they are left as they were, hence the 0.5 in one row.
        Lives after;
        // A turret is removed only when a direct hit empties it. One drained by hull overflow
        // stays mounted with a pool of 0, which is why the row ending at {0, 3, 0, 0} still
        // expects "L-R".
        const char* forts;
        bool alive;
        // Order matters: when the last turret's loss also destroys the ship, 13 for the turret
        // comes before 15 for the ship. In these rows the destruction code is 14 for class 0, 15
        // for classes 1 and 2, and 12 for class 3.
        std::vector<int> effects;
    } cases[] = {
        {"a turret shot away passes its excess to the hull", 2, 0, 100, {}, {{50, 0}},
         {10, 0, 0, 40}, "--R", true, {13}},
        {"excess past the hull spills back into the turrets", 2, 0, 100, {}, {{70, 0}},
         {0, 0, 0, 30}, "--R", true, {13}},
        {"damage to a turret shot away goes whole to the hull", 2, 0, 100, {}, {{40, 0}, {15, 0}},
         {5, 0, 0, 40}, "--R", true, {13}},
        {"a hull overflow with equal turrets takes the right first", 2, 0, 100, {}, {{30, -1}},
         {0, 40, 0, 30}, "L-R", true, {}},
        {"the larger turret pays first and the other covers its deficit", 2, 0, 100, Lives{0, 5, 0, 10},
         {{32, -1}}, {0, 3, 0, 0}, "L-R", true, {}},
        {"a class-2 ship dies when hull and both pools are spent", 2, 0, 100, {}, {{100, -1}},
         {0, 0, 0, 0}, "L-R", false, {15}},
        {"a class-1 hull overflow drains the middle turret", 1, 0, 100, {}, {{50, -1}},
         {0, 0, 50, 0}, "-M-", true, {}},
        {"the last turret going with the hull spent destroys the ship", 1, 0, 100, {}, {{25, -1}, {75, 1}},
         {0, 0, 0, 0}, "---", false, {13, 15}},
        {"a class-3 overflow is shared in proportion to the pools", 3, 0, 100, Lives{0, 10, 20, 30},
         {{40, -1}}, {0, 5, 10, 15}, "LMR", true, {}},
        {"class-3 pools summing below one point destroy the ship", 3, 0, 10, Lives{0, 0.5f, 0, 0},
         {{2, -1}}, {0, 0.5f, 0, 0}, "LMR", false, {12}},
        {"a turret's excess is shared only among the turrets with life", 3, 0, 100, {}, {{80, 0}},
         {0, 0, 10, 10}, "-MR", true, {13}},
        {"a plain ship dies when its hull is spent", 0, 1, 10, {}, {{10, -1}}, {0, 0, 0, 0}, "---", false, {14}},
        {"parts outside -1..2 are ignored", 2, 0, 100, {}, {{50, 3}, {50, -2}}, {20, 40, 0, 40}, "L-R", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is shared by all rows, so effects recorded for the previous ship have to go
        // before this one is hit.
        field.effects.clear();
        // A ship that dies leaves its parent, so this reference keeps it alive for the checks that
        // follow.
        RefPtr<Robot> r = ship(c.size, c.type);
        ASSERT_TRUE(r);
        r->setLift(c.total);
        // This comes after setLift, which would otherwise overwrite the pools with the standard
        // shares. The hull keeps its share: 20 of 100 for class 2.
        if (c.turretPools) {
            r->setLeftLift(c.turretPools->left);
            r->setMidLift(c.turretPools->mid);
            r->setRightLift(c.turretPools->right);
        }
        for (const Hit& h : c.hits) r->beDamage(h.damage, h.part);
        expectLives(r, c.after);
        EXPECT_EQ(fortsOf(r), c.forts);
        EXPECT_EQ(r->isAlive(), c.alive);
        EXPECT_EQ(r->havaDead(), !c.alive);
        // Dying also takes the ship off the stage, so having a parent and being alive must agree.
        EXPECT_EQ(r->getParent() != nullptr, c.alive);
        EXPECT_EQ(kindsOf(field.effects), c.effects);
        r->removeFromParent();
    }
}

TEST_F(RobotTest, AShipExplodesOnceWhereItIs)
{
    Robot* r = ship(1, 2, {200, 300});
    ASSERT_NE(r, nullptr);
    // toDead removes the ship from its parent. Without this reference the second call and the
    // checks below could work on a destroyed object.
    RefPtr<Robot> keep = r;
    r->toDead();
    r->toDead();
    // Two calls must leave one effect: the second toDead finds the ship already dead and adds
    // nothing.
    ASSERT_EQ(field.effects.size(), 1u);
    EXPECT_EQ(field.effects[0].point, Vec2(200, 300));
    EXPECT_EQ(field.effects[0].kind, hit::kTurretShipDown);
    EXPECT_FALSE(r->isAlive());
    EXPECT_EQ(r->getParent(), nullptr);
}

TEST_F(RobotTest, ATurretShotAwaySmokesWhereItStood)
{
    Robot* r = ship(2, 0, {240, 400}); // 172 x 196: corner (154, 302), left mount (18, 124)
    ASSERT_NE(r, nullptr);
    r->setLift(100);
    // 40 is the whole left share of 100 in class 2, so the turret goes with nothing left over for
    // the hull.
    r->beDamage(40, Robot::kPartLeft);
    ASSERT_EQ(field.effects.size(), 1u);
    // The point is the ship's lower left corner plus the mount: 154 + 18 = 172 and 302 + 124 =
    // 426.
    EXPECT_EQ(field.effects[0].point, Vec2(172, 426));
    EXPECT_EQ(field.effects[0].kind, hit::kTurretLost);
    ASSERT_EQ(r->getEffects().size(), 1u);
    JoniyNode* smoke = r->getEffects()[0];
    // The smoke hangs in the field's upper layer, not under the ship, so it does not inherit the
    // ship's movement. The ship keeps it in its effects list and has to move it along itself.
    EXPECT_EQ(smoke->getParent(), field.up);
    EXPECT_EQ(smoke->getZOrder(), 1);
    EXPECT_EQ(smoke->getPosition(), Vec2(172, 426));
    EXPECT_EQ(r->getChildrenCount(), 1u) << "only the right turret is left";
    // The smoke rides along with the ship.
    r->setPosition(250, 400);
    // The smoke catches up when the frame runs, not at setPosition. The ship moved 10 to the
    // right, so the smoke goes from 172 to 182.
    runFrames(1);
    EXPECT_EQ(smoke->getPosition(), Vec2(182, 426));
}

// --- hit tests ---------------------------------------------------------------------

TEST_F(RobotTest, ShipsAboveOrRightOfTheScreenCannotBeHitYet)
{
    // A plain formation ship, 64 x 64, hit over its whole frame.
    struct Case {
        // The limits are on the ship's edges while the table gives its centre, 32 from each edge:
        // a bottom at 750 means a centre at 782, a left edge at 450 a centre at 482. Each pair
        // steps half a point past the limit to show that the limit itself still counts as a hit.
        const char* name;
        // Beams reach 30 points farther than shots at the top and right, 780 and 480 against 750
        // and 450; the left limit is the same for both.
        bool beam;
        Vec2 at;
        bool hit;
    } cases[] = {
        {"shot, bottom at 750", false, {240, 782}, true},
        {"shot, bottom above 750", false, {240, 782.5f}, false},
        {"shot, left at 450", false, {482, 400}, true},
        {"shot, left beyond 450", false, {482.5f, 400}, false},
        {"shot, centre at minus half the width", false, {-32, 400}, true},
        {"shot, centre farther left", false, {-32.5f, 400}, false},
        {"beam, bottom at 780", true, {240, 812}, true},
        {"beam, bottom above 780", true, {240, 812.5f}, false},
        {"beam, left at 480", true, {512, 400}, true},
        {"beam, left beyond 480", true, {512.5f, 400}, false},
        {"beam, centre at minus half the width", true, {-32, 400}, true},
        {"beam, centre farther left", true, {-32.5f, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(0, 0, c.at);
        ASSERT_NE(r, nullptr);
        r->setLift(100);
        float x = 1, y = 1;
        // The beam starts 100 below the centre and runs straight up, and the shot sits on the
        // centre. Both would strike the ship anywhere on screen, so only the screen limits decide
        // the result.
        int hit = c.beam ? r->collonLineCheck(c.at - Vec2(0, 100), 0, x, y)
                         : r->collonCheck(Rect(0, 0, 4, 4), 1, 0, c.at, x, y);
        EXPECT_EQ(hit, c.hit ? 1 : 0);
        // A beam hit returns 1 but leaves the life alone; the shot takes its 1 point off 100.
        EXPECT_FLOAT_EQ(r->getLift(), c.hit && !c.beam ? 99 : 100) << "only a shot does damage";
        r->removeFromParent();
    }
}

TEST_F(RobotTest, ShotBoxesAndTheBroadShotsContactPoint)
{
    // Size class 0 kind 3 has one hit box, (3, 56) to (91, 86) in node space.
    const Vec2 untouched(-1, -1);
    // The plain-shot rows follow from the box's right edge at 91. Capped at 10 wide, a shot at 96
    // begins at 91 and touches, while one at 96.5 begins at 91.5 and misses. Scaled, 20 x 0.1
    // gives 2, so a shot at 92 also begins at 91. Scaling comes before the cap: capping first
    // would give a width of 1 and a miss.
    struct Case {
        const char* name;
        int kind;
        Vec2 at; // node space
        Size rect;
        // Read only for plain shots; the broad kinds 31 and 32 are passed the untouched marker
        // instead.
        float scale;
        bool hit;
        Vec2 contact; // node space, for kinds 31 and 32
    } cases[] = {
        {"31: the core meets the box", 31, {60, 80}, {120, 160}, 1, true, {61, 71}},
        {"31: the wings meet it when the core misses", 31, {105, 80}, {120, 160}, 1, true, {71.5f, 68}},
        {"31: both miss", 31, {160, 80}, {120, 160}, 1, false, {}},
        {"32: the core meets the box", 32, {60, 80}, {120, 160}, 1, true, {50, 71}},
        {"32: the wings meet it when the core misses", 32, {120, 80}, {120, 160}, 1, true, {84, 71}},
        {"32: both miss", 32, {160, 80}, {120, 160}, 1, false, {}},
        {"a plain shot of the same size where 31's wings reach", 0, {105, 80}, {120, 160}, 1, false, {}},
        {"a plain shot's box is capped at 10: touching", 0, {96, 70}, {200, 200}, 1, true, {}},
        {"a plain shot's box is capped at 10: clear", 0, {96.5f, 70}, {200, 200}, 1, false, {}},
        {"a plain shot's box scales: touching", 0, {92, 70}, {20, 20}, 0.1f, true, {}},
        {"a plain shot's box scales: clear", 0, {92.5f, 70}, {20, 20}, 0.1f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(0, 3, {200, 300});
        ASSERT_NE(r, nullptr);
        r->setLift(100);
        bool broad = c.kind == 31 || c.kind == 32;
        // The last two arguments of collonCheck work in two ways. For a plain shot they carry its
        // scale in; for kinds 31 and 32 they carry the contact point out. The marker (-1, -1) is
        // far from any contact expected here, so a write on a miss would show.
        float x = broad ? untouched.x : c.scale, y = broad ? untouched.y : c.scale;
        EXPECT_EQ(r->collonCheck(Rect(Vec2(), c.rect), 5, c.kind, r->getOrigin() + c.at, x, y), c.hit ? 1 : 0);
        EXPECT_FLOAT_EQ(r->getLift(), c.hit ? 95 : 100);
        // Three outcomes: a broad hit writes the contact point in stage coordinates, a broad miss
        // leaves the marker, and a plain shot gets its scale back unchanged whether it hits or
        // not.
        Vec2 want = broad && c.hit ? r->getOrigin() + c.contact : broad ? untouched : Vec2(c.scale, c.scale);
        EXPECT_FLOAT_EQ(x, want.x);
        EXPECT_FLOAT_EQ(y, want.y);
        r->removeFromParent();
    }
}

TEST_F(RobotTest, AHitGoesToThePartTheClassPutsThere)
{
    // sixths: offset from the centre in sixths of the ship's width; nudge: points beyond that.
    struct Case {
        // The struck part depends on the shot's x and on which turrets remain. Class 2 splits at
        // the centre, with the centre itself going right. Class 3 gives the middle turret a band
        // one sixth of the width to either side, edges included. A missing outer turret passes the
        // hit inwards, and a missing middle one passes it to the hull.
        const char* name;
        int size, type;
        // nodeY only has to put the shot on one of the ship's hit boxes; the expected part follows
        // from sixths and nudge.
        float nodeY, sixths, nudge;
        std::vector<int> gone;
        int part;
    } cases[] = {
        {"class 0: the hull", 0, 0, 32, 0, 0, {}, -1},
        {"class 1: the middle turret takes every hit", 1, 0, 80, 0, 0, {}, 1},
        {"class 1: a bare hull after the middle turret", 1, 0, 80, 0, 0, {1}, -1},
        {"class 2: left of the centre, the left turret", 2, 2, 60, 0, -79, {}, 0},
        {"class 2: at the centre, the right turret", 2, 2, 60, 0, 0, {}, 2},
        {"class 2: right of the centre, the right turret", 2, 2, 60, 0, 71, {}, 2},
        {"class 2: left of the centre with the left gone, the right turret", 2, 2, 60, 0, -79, {0}, 2},
        {"class 2: the right gone, the hull", 2, 2, 60, 0, 0, {2}, -1},
        {"class 2: both gone, the hull", 2, 2, 60, 0, -79, {0, 2}, -1},
        {"class 3: exactly a sixth left, the middle turret", 3, 2, 100, -1, 0, {}, 1},
        {"class 3: past a sixth left, the left turret", 3, 2, 100, -1, -0.5f, {}, 0},
        {"class 3: exactly a sixth right, the middle turret", 3, 2, 100, 1, 0, {}, 1},
        {"class 3: past a sixth right, the right turret", 3, 2, 100, 1, 0.5f, {}, 2},
        {"class 3: far left with the left gone, the middle turret", 3, 2, 100, -2, 0, {0}, 1},
        {"class 3: the centre with the middle gone, the hull", 3, 2, 100, 0, 0, {1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(c.size, c.type);
        ASSERT_NE(r, nullptr);
        // With 1000 points even the smallest pool in use is 100, so the single point of damage
        // below cannot empty a part and spill into another.
        r->setLift(1000);
        for (int part : c.gone) shootAway(r, part);
        const float w = r->getContentSize().width;
        const float x = r->getPositionX() + c.sixths * (w / 6) + c.nudge;
        // Taken after the turrets in `gone` are shot away, so that their loss is not mistaken for
        // the effect of the hit under test.
        const Lives before = livesOf(r);
        float sx = 1, sy = 1;
        // A miss has to stop the test here: no pool would change, and partThatLost would answer -2
        // for a reason unrelated to the part rules.
        ASSERT_EQ(r->collonCheck(Rect(0, 0, 4, 4), 1, 0, Vec2(x, r->getOrigin().y + c.nodeY), sx, sy), 1);
        EXPECT_EQ(partThatLost(before, livesOf(r)), c.part);
        r->removeFromParent();
    }
}

TEST_F(RobotTest, BeamsCrossHitBoxesBothWaysUnlessNearlyVertical)
{
    // One hit box, (3, 56) to (91, 86) in node space (size class 0 kind 3).
    struct Case {
        // Up to one degree either way, the beam counts as vertical and reaches only upwards from
        // its start. Beyond that it is a full line that also reaches backwards: from (47, 100),
        // above the box, 1 degree misses but 1.5 hits.
        const char* name;
        // In degrees from straight up, positive leaning right. At 45 from (0, 0) the beam is at x
        // = 56 when it reaches y = 56, inside the box's 3 to 91; at -45 it is at x = -56 there and
        // misses.
        float angle;
        Vec2 from; // node space
        bool hit;
    } cases[] = {
        {"straight up from below", 0, {47, 0}, true},
        {"straight up from above the box", 0, {47, 100}, false},
        {"straight up beside the box", 0, {2, 0}, false},
        {"one degree is still straight up", 1, {47, 100}, false},
        {"minus one degree is still straight up", -1, {47, 100}, false},
        {"steeper than one degree reaches back", 1.5f, {47, 100}, true},
        {"steeper than minus one degree reaches back", -1.5f, {47, 100}, true},
        {"45 through the box", 45, {0, 0}, true},
        {"45 passing right of it", 45, {100, 0}, false},
        {"45 from beyond the box", 45, {100, 100}, true},
        {"-45 through the box", -45, {94, 0}, true},
        {"-45 passing left of it", -45, {0, 0}, false},
        {"level through the box", 90, {-50, 70}, true},
        {"level above the box", 90, {-50, 90}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(0, 3, {200, 300});
        ASSERT_NE(r, nullptr);
        r->setLift(100);
        // Arbitrary values that must come back unchanged: unlike a broad shot, a beam reports no
        // contact point.
        float x = 7, y = 8;
        EXPECT_EQ(r->collonLineCheck(r->getOrigin() + c.from, c.angle, x, y), c.hit ? 1 : 0);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_FLOAT_EQ(r->getLift(), 100) << "a beam test does no damage";
        r->removeFromParent();
    }
}

// --- aiming and firing -----------------------------------------------------------------

TEST_F(RobotTest, TheHeadingTurnsArtFacingDownTowardsTheTarget)
{
    const Vec2 from(100, 100);
    // 0 is straight down and positive angles turn towards the left. Results are not folded into
    // one half turn: level right is -90 but above right is 225, not -135. A target on the ship's
    // own point gives 180. The last row is the arctangent of 10 / 100, about 5.71 degrees,
    // negative because it lies to the right.
    struct Case {
        const char* name;
        Vec2 to;
        float angle;
    } cases[] = {
        {"the same point", {100, 100}, 180},  {"straight below", {100, 0}, 0},
        {"straight above", {100, 200}, 180},  {"below right", {200, 0}, -45},
        {"below left", {0, 0}, 45},           {"above left", {0, 200}, 135},
        {"above right", {200, 200}, 225},     {"level left", {0, 100}, 90},
        {"level right", {200, 100}, -90},     {"steeply below right", {110, 0}, -5.710593f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Robot::getRoteAngle(from, c.to), c.angle, 1e-3);
    }
}

TEST_F(RobotTest, TurretsReAimOnlyAfterMoreThanATenthOfASecondAndOnlyWhenTheAimChanged)
{
    Robot* r = ship(1, 0, {240, 400}); // middle turret at (238, 422)
    ASSERT_NE(r, nullptr);
    Sprite* fort = r->getFort(Robot::kPartMiddle);
    ASSERT_NE(fort, nullptr);
    // The offset from the mount is (100, -100), an exact diagonal. Measured from the ship's centre
    // at (240, 400) the angle would differ, so this also shows that each turret aims from its own
    // mount.
    const Vec2 target(338, 322); // below right: -45
    // Without this flag an unforced updateDir starts no turn, as the later part of this test
    // shows.
    r->setisNeedAim(true);

    // The target is stored on every call here, even while the timer holds the turn back.
    r->updateDir(false, 0.1f, target);
    EXPECT_EQ(r->getTargetPosition(), target);
    EXPECT_EQ(fort->numberOfRunningActions(), 0u) << "exactly 0.1 s is not yet time";

    // The times add up over calls: 0.1 s plus one frame passes the limit, the turn starts as an
    // action on the turret, and the timer goes back to 0.
    r->updateDir(false, testing_support::kFrame, target);
    EXPECT_EQ(fort->numberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(r->getAimTimer(), 0);
    // Ten frames are enough for the turn action to finish, so the rotation can be compared with
    // its final value.
    runFrames(10);
    EXPECT_NEAR(fort->getRotation(), -45, 1e-3);
    EXPECT_NEAR(r->getRotationAngle(Robot::kPartMiddle), -45, 1e-3);
    EXPECT_EQ(fort->numberOfRunningActions(), 0u);

    // 0.11 s passes the limit in a single call, so only the unchanged aim can be what prevents a
    // new action.
    r->updateDir(false, 0.11f, target);
    EXPECT_EQ(fort->numberOfRunningActions(), 0u) << "the aim did not change";
    // 315 and -45 are one full turn apart. Comparing the raw numbers would start a needless turn
    // of 360 degrees.
    fort->setRotation(315);
    r->updateDir(false, 0.11f, target);
    EXPECT_EQ(fort->numberOfRunningActions(), 0u) << "315 already points at -45";

    r->setisNeedAim(false);
    // The new target lies at (-100, -100) from the mount, an aim of 45 instead of -45. The aim has
    // therefore really changed, and only the cleared flag holds the turret still.
    r->updateDir(false, 0.11f, Vec2(138, 322));
    EXPECT_EQ(fort->numberOfRunningActions(), 0u) << "not aiming";
    // Forcing overrides the cleared flag. The 0.11 s passed here is over the limit anyway, so this
    // says nothing about forcing past the timer.
    r->updateDir(true, 0.11f, Vec2(138, 322));
    EXPECT_EQ(fort->numberOfRunningActions(), 1u) << "forced";
    EXPECT_EQ(r->getRotationAngle(Robot::kPartBody), 0);
    EXPECT_EQ(r->getRotationAngle(Robot::kPartLeft), 0) << "a class-1 ship has no left turret";
}

TEST_F(RobotTest, AFiringTurretKicksBackFlashesAndCannotFireAgainUntilItIsHome)
{
    struct Case {
        const char* name;
        bool burst;
        float rotation;
        // The unit vector pointing away from the barrel. At rotation 0 the barrel points down and
        // the kick goes up; at 90 it points left and the kick goes right.
        Vec2 kickDirection;
    } cases[] = {
        {"single shot, barrel down", false, 0, {0, 1}},
        {"burst, barrel to the left", true, 90, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(1, 0, {240, 400});
        ASSERT_NE(r, nullptr);
        Sprite* fort = r->getFort(Robot::kPartMiddle);
        ASSERT_NE(fort, nullptr);
        fort->setRotation(c.rotation);
        // Kept so that the kick can be measured from it and the turret's return checked against
        // it.
        const Vec2 home = fort->getPosition();

        // A shot that goes off returns the turret's mount in stage coordinates. The zero vector
        // means that nothing was fired, and the checks below rely on that.
        EXPECT_EQ(r->toShooting(Robot::kPartMiddle, c.burst), r->getOrigin() + home);
        ASSERT_EQ(fort->getChildrenCount(), 1u);
        // The count asserted above makes index 0 valid; the flash is the turret's only child.
        auto* flare = static_cast<Sprite*>(fort->getChildren()[0]);
        EXPECT_TRUE(flare->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName("b1e0.png")));
        EXPECT_EQ(flare->getRotation(), 90);
        EXPECT_EQ(flare->getAnchorPoint(), Vec2(0.34f, 0.51f));
        // The art faces down, so the middle of the turret frame's bottom edge is the barrel's end.
        // As a child of the turret the flash turns with it.
        EXPECT_EQ(flare->getPosition(), Vec2(fort->getContentSize().width * 0.5f, 0));
        EXPECT_NE(fort->getActionByTag(Robot::kKickBackTag), nullptr);
        // The turret is still in its kick-back, so the shot is refused and adds no second flash.
        EXPECT_EQ(r->toShooting(Robot::kPartMiddle, c.burst), Vec2()) << "still kicking back";
        EXPECT_EQ(fort->getChildrenCount(), 1u) << "no second flash";

        runFrames(4);
        Vec2 moved = fort->getPosition() - home;
        // The dot product measures movement along the expected direction; it must be more than one
        // point after four frames.
        EXPECT_GT(moved.dot(c.kickDirection), 1) << "pushed back against the barrel";
        // The cross product is the sideways part of the movement and must vanish, so the turret
        // slides along its barrel only.
        EXPECT_NEAR(moved.x * c.kickDirection.y - moved.y * c.kickDirection.x, 0, 1e-3);

        // 0.3 s: a single shot (0.2 s, flash 0.25 s) is over, a burst (0.45 s both) is not.
        runFrames(14);
        // For the single shot this call fires again, so the flash counted next belongs to the new
        // shot. For the burst it is refused, and the first flash is still there.
        EXPECT_EQ(r->toShooting(Robot::kPartMiddle, c.burst) == Vec2(), c.burst);
        EXPECT_EQ(fort->getChildrenCount(), 1u) << (c.burst ? "the burst flash is still on" : "a new flash");
        // Long enough for either kind of shot to end, including the second single shot fired just
        // above.
        runFrames(60);
        // Exact equality: a remainder left by each kick would make a turret creep away from its
        // mount as it keeps firing.
        EXPECT_EQ(fort->getPosition(), home);
        EXPECT_EQ(fort->getChildrenCount(), 0u);
        EXPECT_EQ(fort->getActionByTag(Robot::kKickBackTag), nullptr);
        r->removeFromParent();
    }
}

TEST_F(RobotTest, OnlyAnExistingTurretCanFire)
{
    Robot* r = ship(1, 0);
    ASSERT_NE(r, nullptr);
    r->setLift(100);
    // A class-1 ship carries only the middle turret. -1 is the hull, 0 and 2 are turrets this
    // class lacks, and 3 is past the last part.
    for (int part : {-1, 0, 2, 3}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(r->toShooting(part, false), Vec2());
    }
    // The refused calls must not have put a flash on the one turret that does exist.
    EXPECT_EQ(r->getFort(Robot::kPartMiddle)->getChildrenCount(), 0u);
    shootAway(r, Robot::kPartMiddle);
    EXPECT_EQ(r->toShooting(Robot::kPartMiddle, false), Vec2());
}

// --- homing targets ----------------------------------------------------------------------

TEST_F(RobotTest, ShipsAreOfferedToASlotOnlyOnTheFieldAndWithin500Points)
{
    struct Case {
        const char* name;
        Vec2 at, from;
        bool taken;
        // Distances are squared and stored as whole numbers: 499.5 squared is 249500.25, kept as
        // 249500. Exactly 500 gives 250000 and is refused. The rows outside the field are well
        // within 500 points, so there only the field's edges, 480 by 800 with the edges included,
        // can refuse the ship.
        int distanceSq;
    } cases[] = {
        {"exactly 500 points away", {240, 600}, {240, 100}, false, 0},
        {"just within 500 points", {240, 600}, {240, 100.5f}, true, 249500},
        {"right of the field", {480.5f, 400}, {400, 400}, false, 0},
        {"on the right edge", {480, 400}, {400, 400}, true, 6400},
        {"left of the field", {-0.5f, 400}, {40, 400}, false, 0},
        {"above the field", {240, 800.5f}, {240, 700}, false, 0},
        {"on the top edge", {240, 800}, {240, 700}, true, 10000},
        {"below the field", {240, -0.5f}, {240, 40}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(0, 0, c.at);
        ASSERT_NE(r, nullptr);
        RefPtr<ActObj> slot = ActObj::create();
        // The slot starts out free, so nothing it already holds can be the reason for a refusal.
        slot->setDistanceSq(ActObj::kFreeDistanceSq);
        // One flag per part, telling whether a slot has claimed it. ActObjCheck reads them and
        // sets the flag of the part it takes.
        bool body = false, left = false, mid = false, right = false;
        EXPECT_EQ(r->ActObjCheck(slot, c.from, body, left, mid, right), c.taken);
        EXPECT_EQ(slot->getTarget(), c.taken ? r : nullptr);
        EXPECT_EQ(body, c.taken);
        if (c.taken) {
            EXPECT_EQ(slot->getDistanceSq(), c.distanceSq);
            EXPECT_EQ(slot->getPart(), Robot::kPartBody);
        }
        r->removeFromParent();
    }
}

TEST_F(RobotTest, DeadOrOffStageShipsAreNeverOffered)
{
    RefPtr<Robot> r = ship(0, 0, {240, 400});
    ASSERT_TRUE(r);
    RefPtr<ActObj> slot = ActObj::create();
    bool body = false, left = false, mid = false, right = false;
    // The position stays at 100 points from the asking point, so being off stage is the only thing
    // that can rule the ship out.
    r->removeFromParent();
    EXPECT_FALSE(r->ActObjCheck(slot, Vec2(240, 300), body, left, mid, right)) << "off stage";
    enter(r);
    r->toDead();
    EXPECT_FALSE(r->ActObjCheck(slot, Vec2(240, 300), body, left, mid, right)) << "dead";
    EXPECT_EQ(slot->getTarget(), nullptr);
}

TEST_F(RobotTest, ASlotOrATurretWinsOnlyWhenStrictlyCloser)
{
    // Class 1 kind 0 at (240, 400): hull at (240, 400), middle mount at (238, 422).
    struct Case {
        const char* name;
        Vec2 from;
        // From (239, 411) hull and mount are both 1 + 121 = 122 away, and the tie goes to the
        // hull. A slot already at 122 keeps its target; one at 123 gives way. From (239, 411.5)
        // the hull is at 133.25 and the mount at 111.25, so the turret wins.
        int slotDistanceSq;
        bool taken;
        int part;
    } cases[] = {
        {"hull and turret equally near: the hull", {239, 411}, ActObj::kFreeDistanceSq, true, -1},
        {"the turret a little nearer: the turret", {239, 411.5f}, ActObj::kFreeDistanceSq, true, 1},
        {"the slot holds something as near: kept", {239, 411}, 122, false, 0},
        {"the slot holds something farther: taken", {239, 411}, 123, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot* r = ship(1, 0, {240, 400});
        // A second ship fills the slot beforehand, so a refusal can be seen as its old target
        // staying in place.
        Robot* other = ship(0, 0, {100, 100});
        ASSERT_TRUE(r && other);
        RefPtr<ActObj> slot = ActObj::create();
        slot->setTarget(other);
        slot->setPart(Robot::kPartBody);
        slot->setDistanceSq(c.slotDistanceSq);
        bool body = false, left = false, mid = false, right = false;
        EXPECT_EQ(r->ActObjCheck(slot, c.from, body, left, mid, right), c.taken);
        EXPECT_EQ(slot->getTarget(), c.taken ? r : other);
        if (c.taken) {
            EXPECT_EQ(slot->getPart(), c.part);
            EXPECT_EQ(body, c.part == Robot::kPartBody);
            EXPECT_EQ(mid, c.part == Robot::kPartMiddle);
        } else {
            // A refused offer must leave the old distance too, or later ships would be compared
            // with the wrong value.
            EXPECT_EQ(slot->getDistanceSq(), c.slotDistanceSq);
        }
        r->removeFromParent();
        other->removeFromParent();
    }
}

TEST_F(RobotTest, SlotsScanningOneShipTakeItsPartsNearestFirst)
{
    // Class 3 kind 2 at (240, 400), seen from (240, 300): middle mount (240, 368),
    // hull (240, 400), left mount (122, 415), right mount (359, 415).
    struct Claim {
        // Squared distances from (240, 300): the middle mount is 68 below 400 less 32, giving
        // 4624; the hull 100 squared is 10000; left is 118 and 115 squared, 27149; right is 119
        // and 115 squared, 27386.
        int part, distanceSq;
    };
    const std::vector<Claim> intact = {{1, 4624}, {-1, 10000}, {0, 27149}, {2, 27386}};
    for (bool middleGone : {false, true}) {
        SCOPED_TRACE(middleGone ? "middle turret shot away: its mount still counts" : "all turrets");
        Robot* r = ship(3, 2, {240, 400});
        ASSERT_NE(r, nullptr);
        r->setLift(1000);
        if (middleGone) shootAway(r, Robot::kPartMiddle);
        // Ordered hull, left, middle, right, so a part's flag is at its number plus one. The array
        // lives across all slots of one ship, which is what sends each new slot to the next
        // nearest part.
        bool taken[4] = {false, false, false, false};
        // One pass more than there are parts: the fifth slot finds all four claimed and must get
        // nothing.
        for (std::size_t i = 0; i <= intact.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            RefPtr<ActObj> slot = ActObj::create();
            slot->setDistanceSq(ActObj::kFreeDistanceSq);
            bool got = r->ActObjCheck(slot, Vec2(240, 300), taken[0], taken[1], taken[2], taken[3]);
            if (i == intact.size()) {
                EXPECT_FALSE(got) << "every part is taken";
                continue;
            }
            ASSERT_TRUE(got);
            EXPECT_EQ(slot->getTarget(), r);
            EXPECT_EQ(slot->getPart(), intact[i].part);
            EXPECT_EQ(slot->getDistanceSq(), intact[i].distanceSq);
            EXPECT_TRUE(taken[intact[i].part + 1]);
        }
        r->removeFromParent();
    }
}

// --- parts, creation and the stage -----------------------------------------------------

TEST_F(RobotTest, PartsAreFoundWhereTheirMountsAre)
{
    Robot* r = ship(2, 0, {240, 400}); // corner (154, 302); mounts (18, 124) and (153, 124)
    ASSERT_NE(r, nullptr);
    r->setLift(100);
    // Part 1 does not exist in class 2: its point falls back to the ship's own position and it
    // does not count as living. An unknown number such as 7 is treated as the hull in both
    // respects. The right mount is at 154 + 153 = 307.
    struct Case {
        int part;
        Vec2 point;
        bool living;
    } cases[] = {
        {-1, {240, 400}, true}, {0, {172, 426}, true}, {1, {240, 400}, false},
        {2, {307, 426}, true},  {7, {240, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Vec2 p;
        r->getPoint(c.part, p);
        EXPECT_EQ(p, c.point);
        EXPECT_EQ(r->isLivel(c.part), c.living);
    }
    shootAway(r, Robot::kPartLeft);
    Vec2 p;
    r->getPoint(Robot::kPartLeft, p);
    EXPECT_EQ(p, Vec2(172, 426)) << "the mount stays after the turret";
    EXPECT_FALSE(r->isLivel(Robot::kPartLeft));
    // The ship leaves its parent on the next line but is still asked about its parts afterwards.
    RefPtr<Robot> keep = r;
    r->removeFromParent();
    // Off stage even parts that still have life report false, so isLivel depends on the stage as
    // well as on the pools.
    for (int part : {-1, 2, 7}) EXPECT_FALSE(r->isLivel(part)) << "off stage, part " << part;
}

TEST_F(RobotTest, CreationKeepsItsValuesAndNumbersTheShips)
{
    Robot* a = Robot::createRobot("e1t2p0.png", &field, 99, 7, 1, 2);
    // Created directly after the first ship, so its number must be the next one. ROBOTID then
    // holds the number the following ship will get.
    Robot* b = Robot::createRobot("e0t0p0.png", &field, 99, 0, 0, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getMpartent(), &field);
    EXPECT_EQ(a->getBullType(), 7);
    EXPECT_EQ(a->getEnemyType(), 1);
    EXPECT_EQ(a->getSizeType(), 2);
    EXPECT_EQ(b->getRobotID(), a->getRobotID() + 1);
    EXPECT_EQ(Robot::ROBOTID, b->getRobotID() + 1);
    EXPECT_FALSE(a->getIsCanFire());
    EXPECT_FALSE(a->getisNeedAim());
    EXPECT_FALSE(a->getNoContact());
    EXPECT_FALSE(a->getBombArmed());

    // Capture starts only after the two good ships, so the single line counted below comes from
    // the failed creation.
    testing_support::LogCapture log;
    EXPECT_EQ(Robot::createRobot("e9t9p0.png", &field, 0, 0, 9, 9), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_TRUE(log.contains("e9t9p0.png"));
}

TEST_F(RobotTest, AShipOutsideTheTablesHasNoTurretsButKeepsItsSharedBoxes)
{
    testing_support::LogCapture log;
    // The frame exists, so creation succeeds although the tables have no kind 6 in size class 1.
    // The size class passed need not match the one in the frame's name.
    Robot* r = Robot::createRobot("e6t0p0.png", &field, 0, 0, 6, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(log.contains("size class 1 kind 6")) << log.text();
    enter(r);
    EXPECT_EQ(fortsOf(r), "---");
    ASSERT_EQ(r->getCollonRects().size(), 1u) << "kinds 6 to 8 use their boxes in every class";
    EXPECT_EQ(r->getCollonRects()[0], Rect(11, 23, 46, 35));
    // Arguments are kind, size class and part. Lookups beyond the tables, for a class without
    // turrets or for a part past the last one, answer with the zero vector instead of reading out
    // of range.
    EXPECT_EQ(Robot::getAnchor(6, 1, 1), Vec2());
    EXPECT_EQ(Robot::getFortPosition(6, 1, 1), Vec2());
    EXPECT_EQ(Robot::getFortPosition(0, 0, 0), Vec2());
    EXPECT_EQ(Robot::getFortPosition(0, 3, 3), Vec2());
}

TEST_F(RobotTest, ComingBackOnStageKeepsTheShipAsItWas)
{
    RefPtr<Robot> r = ship(2, 0);
    ASSERT_TRUE(r);
    r->setLift(100);
    shootAway(r, Robot::kPartLeft);
    // Counted before the ship leaves, to show that entering a second time does not add its hit
    // boxes again.
    const std::size_t boxes = r->getCollonRects().size();
    r->removeFromParent();
    enter(r);
    EXPECT_EQ(r->getCollonRects().size(), boxes);
    EXPECT_EQ(fortsOf(r), "--R");
    // A single child means that re-entry neither brought back the lost turret nor added a second
    // copy of the right one.
    EXPECT_EQ(r->getChildrenCount(), 1u);
}

// --- the tables against the art --------------------------------------------------------

struct Geometry {
    // Keyed by size class, then kind. The boxes keep the order of the file's lines, and the
    // comparison with the ship's own list depends on that order.
    std::map<std::pair<int, int>, std::vector<Rect>> boxes;
    struct Mount {
        Vec2 at;
        std::string frame;
        Vec2 anchor;
    };
    std::map<std::pair<int, int>, std::vector<Mount>> mounts;
};

Geometry readGeometry()
{
    Geometry g;
    // A file that cannot be opened gives no lines and so an empty result, which the callers turn
    // into a failure of their own.
    std::ifstream in(std::string(WS_TEST_SOURCE_DIR) + "/tests/assets/enemy-geometry.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string what;
        int size = 0, type = 0;
        // Blank lines, lines starting with '#' and lines without two whole numbers after the first
        // word are skipped.
        if (!(w >> what) || what[0] == '#' || !(w >> size >> type)) continue;
        if (what == "box") {
            float x, y, bw, bh;
            // The entry is made only once all four numbers have been read, so an incomplete line
            // leaves no empty key behind to upset the counts.
            if (w >> x >> y >> bw >> bh) g.boxes[{size, type}].push_back(Rect(x, y, bw, bh));
        } else if (what == "mount") {
            Geometry::Mount m;
            if (w >> m.at.x >> m.at.y >> m.frame >> m.anchor.x >> m.anchor.y) g.mounts[{size, type}].push_back(m);
        }
    }
    return g;
}

TEST_F(RobotTest, HitBoxesAreTheOnesMeasuredOnTheArt)
{
    const Geometry g = readGeometry();
    ASSERT_FALSE(g.boxes.empty()) << "enemy-geometry.txt is missing";
    int kinds = 0;
    for (int size = 0; size < RobotTables::kSizeClasses; ++size)
        for (int type = 0; type < RobotTables::kKinds[size]; ++type) {
            SCOPED_TRACE(testing::Message() << "size class " << size << " kind " << type);
            Robot* r = ship(size, type);
            ASSERT_NE(r, nullptr);
            ++kinds;
            // The plain ship is hit over its whole frame, so its box is taken from the sprite's
            // size and not from the file.
            if (size == 0 && type == 0) {
                const Size& s = r->getContentSize();
                EXPECT_EQ(r->getCollonRects(), std::vector<Rect>{Rect(0, 0, s.width, s.height)});
            } else {
                auto it = g.boxes.find({size, type});
                ASSERT_NE(it, g.boxes.end());
                EXPECT_EQ(r->getCollonRects(), it->second);
            }
            r->removeFromParent();
        }
    // The loop catches ships missing from the file; this count catches entries in the file that no
    // ship uses. The extra one is the plain ship, which the file does not list.
    EXPECT_EQ(kinds, static_cast<int>(g.boxes.size()) + 1) << "a kind of ship the art does not measure";
}

TEST_F(RobotTest, TurretsSitOnTheMountsMeasuredOnTheArt)
{
    const Geometry g = readGeometry();
    ASSERT_FALSE(g.mounts.empty()) << "enemy-geometry.txt is missing";
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    int kinds = 0;
    // Class 0 is left out because its ships carry no turrets.
    for (int size = 1; size < RobotTables::kSizeClasses; ++size)
        for (int type = 0; type < RobotTables::kKinds[size]; ++type) {
            SCOPED_TRACE(testing::Message() << "size class " << size << " kind " << type);
            auto it = g.mounts.find({size, type});
            ASSERT_NE(it, g.mounts.end());
            ++kinds;
            Robot* r = ship(size, type);
            ASSERT_NE(r, nullptr);
            std::vector<int> parts;
            // Turrets are collected from left to right and paired by index with the file's mounts,
            // so the mounts of one ship must be listed in that order too.
            for (int part = Robot::kPartLeft; part <= Robot::kPartRight; ++part)
                if (r->getFort(part)) parts.push_back(part);
            // Fatal on purpose: the loop below indexes the mounts by turret and would run past
            // their end if there were fewer of them.
            ASSERT_EQ(parts.size(), it->second.size()) << fortsOf(r);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Geometry::Mount& m = it->second[i];
                SCOPED_TRACE(m.frame);
                Sprite* fort = r->getFort(parts[i]);
                EXPECT_EQ(fort->getParent(), r) << "the turret is on the ship, in the enemy batch";
                EXPECT_TRUE(fort->isFrameDisplayed(frames.getSpriteFrameByName(m.frame)));
                EXPECT_EQ(fort->getPosition(), m.at);
                // The stored mount must agree with the sprite's position: getPoint still reports
                // the mount after the turret itself has gone.
                EXPECT_EQ(r->getFortPos(parts[i]), m.at);
                EXPECT_NEAR(fort->getAnchorPoint().x, m.anchor.x, 1e-6);
                EXPECT_NEAR(fort->getAnchorPoint().y, m.anchor.y, 1e-6);
            }
            r->removeFromParent();
        }
    // Equal counts mean that the file has no mounts for a ship the tables do not know.
    EXPECT_EQ(kinds, static_cast<int>(g.mounts.size()));
}

} // namespace
