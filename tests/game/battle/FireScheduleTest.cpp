/*
 * Plays simulated battles with planes 0, 1 and 2 and checks which hero bullets fly, how hard they
 * hit, and how the slay attack starts and ends. The tests start a battle through the BattleTest
 * fixture, set power or park ships, let time run, and then read the layer's bullets, lock target,
 * wings or lasers. Bullets are told apart by getBtype. Tests that loop over cases end each battle
 * before the next, so nothing in flight carries over.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/Robot.h"
#include "game/battle/BattleFixture.h"
#include "player/Hero.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet3.h"
#include "projectiles/Bull0.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

class FireScheduleTest : public BattleTest {
protected:
    /// The kinds of hero bullets in flight.
    std::set<int> kindsInFlight() const
    {
        std::set<int> kinds;
        // A set drops duplicates, so callers compare which kinds exist, not how many shots. The
        // unchecked cast needs the hero bullet list to hold nothing but BullBase objects.
        for (Node* n : layer->getHeroBullets()) kinds.insert(static_cast<BullBase*>(n)->getBtype());
        return kinds;
    }
};

TEST_F(FireScheduleTest, PlaneZeroAddsGunsWithPower)
{
    // Level 3 appears twice on purpose: the same power gives {0, 1} without a target and adds the
    // missiles once a ship is parked.
    struct Case {
        int level;
        bool target;
        std::set<int> kinds; // 0 weaving gun, 1 side cannons, 3 missiles, 7 forward guns
    } cases[] = {
        {0, false, {0}},       {1, false, {0, 1}},       {3, false, {0, 1}},
        {3, true, {0, 1, 3}},  {4, true, {0, 1, 3, 7}},  {7, true, {0, 1, 3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.target ? " with a target" : ""));
        startBattle(0);
        layer->raisePowerTo(c.level);
        // The large life total keeps the ship standing for the whole run, so a target still exists
        // when the slots are checked.
        if (c.target) parkShip(1, 1, Vec2(240, 600), 100000);
        runSeconds(1.1f);
        EXPECT_EQ(kindsInFlight(), c.kinds);
        EXPECT_EQ(layer->getTargetsInUse() > 0, c.target);
        endBattle();
    }
}

TEST_F(FireScheduleTest, PlaneOneLocksOnlyInsideTheFieldAndBurnsFromTheNextFrame)
{
    startBattle(1);
    Robot* outside = parkShip(1, 1, Vec2(440, 500), 1000);
    runSeconds(0.5f);
    EXPECT_EQ(layer->getLockTarget(), nullptr) << "x = 440 is outside 50..430";
    // The two getters are added because a ship's remaining life is the sum of both parts.
    EXPECT_FLOAT_EQ(outside->getMidLift() + outside->getLift(), 1000);

    Robot* inside = parkShip(1, 1, Vec2(300, 500), 1000);
    runFrames(1);
    ASSERT_EQ(layer->getLockTarget(), inside);
    EXPECT_FLOAT_EQ(inside->getMidLift() + inside->getLift(), 1000) << "no damage in the frame it is acquired";
    runSeconds(1);
    float burnt = 1000 - (inside->getMidLift() + inside->getLift());
    // At 0.05 s a hit, one second allows at most 20 hits. The tolerance accepts 16 to 20 of them,
    // or 24 to 30 damage, because hits can fall only on frame boundaries.
    EXPECT_NEAR(burnt, 1.5f * 18, 1.5f * 2) << "1.5 a hit at level 0, a hit each time 0.05 s have passed";

    // The held ship leaves: another is taken in the same frame, unharmed.
    Robot* next = parkShip(2, 1, Vec2(200, 400), 1000);
    inside->removeFromParent();
    runFrames(1);
    EXPECT_EQ(layer->getLockTarget(), next);
    EXPECT_FLOAT_EQ(next->getMidLift() + next->getLift(), 1000);
}

TEST_F(FireScheduleTest, PlaneTwoWingsFireOncePerSecondByTheirDamage)
{
    startBattle(2);
    // The extra 0.05 s puts the second one-per-second shot safely before the count.
    runSeconds(2.05f);
    auto wingShots = [this](int kind) {
        int n = 0;
        for (Node* b : layer->getHeroBullets()) {
            auto* shot = static_cast<BullBase*>(b);
            if (shot->getBtype() == kind && shot->getNewTag() == 0) ++n;
        }
        return n;
    };
    EXPECT_EQ(wingShots(1), 2) << "the half-strength wing shoots half-size shots, shown as kind 1";
    for (Node* b : layer->getHeroBullets()) {
        auto* shot = static_cast<BullBase*>(b);
        if (shot->getBtype() == 1) {
            EXPECT_FLOAT_EQ(shot->getDeamage(), 1.0f);
        }
        if (shot->getBtype() == 32) {
            EXPECT_FLOAT_EQ(shot->getDeamage(), 2.0f);
        }
    }
    layer->raisePowerTo(1); // wing 0 at full strength
    runSeconds(1.05f);
    // One match is enough, since half-strength shots from before the power change may still be
    // flying.
    bool fullShot = false;
    for (Node* b : layer->getHeroBullets()) {
        auto* shot = static_cast<BullBase*>(b);
        if (shot->getBtype() == 1 && shot->getDeamage() == 2.0f) fullShot = true;
        if (shot->getBtype() == 32) {
            EXPECT_FLOAT_EQ(shot->getDeamage(), 2.2f) << "2 + 0.2 a level";
        }
    }
    EXPECT_TRUE(fullShot);
}

TEST_F(FireScheduleTest, TheSlayAttackNeedsAChargeAndEndsAfterFourSeconds)
{
    startBattle(0);
    runSeconds(5); // the entry shield is gone
    ASSERT_FALSE(layer->getHero()->isInvulnerable());
    layer->gameSlay(0);
    EXPECT_EQ(layer->getHero()->getActionState(), kActionNormal) << "no charge stored";
    hud->chargeAvailable = true;
    layer->gameSlay(0);
    Hero* hero = layer->getHero();
    EXPECT_EQ(hero->getActionState(), kActionSlay);
    ASSERT_NE(layer->getBombBullet(), nullptr);
    EXPECT_EQ(layer->getBombBullet()->getPosition(), hero->getPosition() + Vec2(0, 50));
    EXPECT_EQ(layer->getPlayerBullet()->getType(), 2);
    runSeconds(0.5f);
    EXPECT_TRUE(kindsInFlight().count(31));
    EXPECT_TRUE(kindsInFlight().count(3)) << "the eight-missile fan";
    // Together with the half second above this makes 4.1 s, just past the four-second slay.
    runSeconds(3.6f);
    EXPECT_EQ(hero->getActionState(), kActionNormal);
    EXPECT_EQ(layer->getPlayerBullet3()->getType(), 0);
    EXPECT_FLOAT_EQ(layer->getPlayerBullet()->getInTime(), 0.05f);
    EXPECT_FLOAT_EQ(layer->getPlayerBullet3()->getDeamage(), 2.0f) << "the slay's missile damage stays";
    EXPECT_TRUE(hero->isDeformed()) << "the plane keeps its changed shape";
}

TEST_F(FireScheduleTest, PlaneTwoKeepsOnlyTheWingsItsPowerEarnedAfterTheSlay)
{
    // The expected counts equal level / 2 in whole numbers: level 3 gives 1, level 7 gives 3.
    struct Case {
        int level;
        int wingsAfter; // visible wing planes besides wing 0
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 3}, {7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startBattle(2);
        runSeconds(5);
        layer->raisePowerTo(c.level);
        hud->chargeAvailable = true;
        layer->gameSlay(0);
        runFrames(2);
        ASSERT_EQ(layer->getAttachPlanes().size(), 4u) << "the slay shows all four wings";
        for (Node* w : layer->getAttachPlanes()) EXPECT_TRUE(w->isVisible());
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(layer->getLaser(i)->isVisible());
        runSeconds(4.1f);
        int visible = 0;
        // Starts at 1 to skip wing 0. Wings that were not earned are hidden, not removed, so
        // indexes 1 to 3 must still exist here.
        for (std::size_t k = 1; k < 4; ++k) visible += layer->getAttachPlanes()[k]->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.wingsAfter);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(layer->getLaser(i)->isVisible());
        endBattle();
    }
}

} // namespace
