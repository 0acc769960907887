/*
 * Plays out fights on a real battle layer: shots, bullets, bombs, ramming, aiming and the special
 * attacks. A test calls begin() to get past the entry phase, parks ships at known points, puts
 * bullets straight onto them or the hero, and runs to the next tick, because bullet hits are
 * worked out on tick frames. Damage is read as the change in a ship's total life. Objects that
 * vanish on a hit are retained beforehand, so that they can still be asked about.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/Robot.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/battle/BattleFixture.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"
#include "player/PlayerBullet.h"
#include "player/Hero.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull7.h"
#include "projectiles/BullMenoy.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

// Battles with the entry shield gone and the background at full speed. The
// hero waits at the left edge, so its own guns fire past ships parked
// further right, and nothing it fired while warming up is still in flight.
class CombatTest : public BattleTest {
protected:
    // Has to come first in a test, after any endBattle. The 4.5 s outlast the entry shield and
    // bring the background to its full speed of 300; with a slow background, shots would do no
    // damage.
    void begin(int plane = 0)
    {
        startBattle(plane);
        runSeconds(4.5f);
        hero()->setPosition(kHeroAt);
        // Clears the shots fired during the warm-up. The frame after it may already fire new ones,
        // hence up to two are accepted below.
        for (Node* b : layer->getHeroBullets()) b->removeFromParent();
        runFrames(1);
        ASSERT_TRUE(layer->getHeroBullets().size() <= 2u);
        ASSERT_FALSE(hero()->isInvulnerable());
        ASSERT_EQ(layer->getTileMap()->getMoveSpeed(), 300);
    }
    static constexpr Vec2 kHeroAt{20, 150};
    Hero* hero() const { return layer->getHero(); }
    // Damage goes to the part that was struck, so only the sum over the hull and the three turrets
    // is independent of where a shot landed.
    float life(Robot* r) const { return r->getLift() + r->getLeftLift() + r->getMidLift() + r->getRightLift(); }
    /// A boss bullet of `ship` at `at`, as a boss fires it.
    BullBase* enemyBullet(Robot* ship, Vec2 at, float damage)
    {
        BullBase* b = BullBase::create(4, layer);
        b->setPosition(at);
        b->setDeamage(damage);
        // Both tags tie the bullet to its ship. They let the battle find the bullets of a ship
        // that has been destroyed.
        b->setTag(ship->getRobotID());
        b->setNewTag(ship->getNewTag());
        layer->bulletAdd(b, 0, 1);
        return b;
    }
    /// A hero shot parked at `at` (it would fly up otherwise).
    Bull0* heroShot(int kind, Vec2 at, float damage)
    {
        Bull0* shot = Bull0::create(layer, kind, at.x, at.y);
        // Its flight is an action, so stopping the actions leaves it hanging where it was made.
        shot->stopAllActions();
        shot->setDeamage(damage);
        layer->bulletAdd(shot, 0, 0);
        return shot;
    }
};

TEST_F(CombatTest, AHeroShotHurtsThePartItStrikesAndAKillScoresTheShipsBudget)
{
    begin();
    Robot* ship = parkShip(1, 1, Vec2(240, 500), 10);
    runFrames(1);
    // Differs from the 5 that parkShip sets, so the score of 7 can only come from this ship's
    // current budget.
    ship->setDefit(7);
    Bull0* shot = heroShot(0, ship->getPosition(), 4);
    // The hit takes the shot off the field, which could free it before isAlive is asked.
    shot->retain();
    runToTick();
    EXPECT_FALSE(shot->isAlive()) << "a plain shot vanishes on a hit";
    EXPECT_FLOAT_EQ(life(ship), 6);
    EXPECT_EQ(layer->getHitEffectsShown(0), 1) << "a hit shows the shot's kind";
    EXPECT_EQ(layer->getScore(), 0);
    shot->release();
    // The ship has 10 - 4 = 6 life left, so 10 is more than enough to destroy it.
    heroShot(0, ship->getPosition(), 10);
    runToTick();
    EXPECT_FALSE(ship->isAlive());
    EXPECT_EQ(layer->getScore(), 7);
    EXPECT_EQ(layer->getKills(), 1);
    EXPECT_EQ(hud->getShownScore(), 7);
}

TEST_F(CombatTest, ShotsHitOnlyOnTickFramesAndOneShipEach)
{
    begin();
    Robot* a = parkShip(1, 1, Vec2(240, 500), 100);
    // Both ships sit on the same spot, so the shot touches both at once.
    Robot* b = parkShip(1, 1, Vec2(240, 500), 100);
    runToTick();
    Bull0* big = heroShot(31, a->getPosition(), 1);
    big->setNewTag(11);
    float lostBefore = 0;
    for (int frame = 0; frame < 8; ++frame) {
        runFrames(1);
        // Summed over both ships: a tick must cost 1 in all, not 2, and it does not matter which
        // ship pays.
        float lost = (100 - life(a)) + (100 - life(b));
        EXPECT_FLOAT_EQ(lost - lostBefore, layer->getTickFlag() != 0 ? 1.0f : 0.0f) << "frame " << frame;
        lostBefore = lost;
    }
    EXPECT_TRUE(big->isAlive()) << "the big shots fly on through everything";
}

TEST_F(CombatTest, ShotsDoNoDamageWhileTheBackgroundCrawls)
{
    begin();
    Robot* ship = parkShip(1, 1, Vec2(240, 500), 100);
    // The speed eases down rather than jumping, so the test waits and then makes sure it is really
    // slow.
    layer->getTileMap()->updateSpeed(10);
    runSeconds(3);
    ASSERT_LE(layer->getTileMap()->getMoveSpeed(), 20);
    Bull0* shot = heroShot(0, ship->getPosition(), 5);
    shot->retain();
    runToTick();
    EXPECT_FALSE(shot->isAlive()) << "it still hits";
    EXPECT_FLOAT_EQ(life(ship), 100);
    shot->release();
}

TEST_F(CombatTest, EnemyBulletsHurtTheHeroUnlessShieldedAndAlwaysVanish)
{
    // The hero starts with 110 life: an open hit of 10 leaves 100, a shielded one leaves 110.
    struct Case {
        const char* name;
        bool shielded;
        float lifeAfter;
    } cases[] = {{"open", false, 100}, {"shielded", true, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
            Robot* ship = parkShip(1, 1, Vec2(240, 600));
        hero()->setInvulnerable(c.shielded);
        BullBase* b = enemyBullet(ship, hero()->getPosition(), 10);
        // The bullet goes in both rows, shield or not, and is asked afterwards whether it is still
        // on stage.
        b->retain();
        runToTick();
        EXPECT_FLOAT_EQ(hero()->getLifePoints(), c.lifeAfter);
        EXPECT_FALSE(b->isRunning());
        EXPECT_EQ(layer->getEnemyBullets().size(), 0u);
        EXPECT_EQ(layer->getHitEffectsShown(100), c.shielded ? 0 : 1);
        if (!c.shielded) {
            EXPECT_EQ(hud->getLifeTarget(), 90);
        }
        b->release();
        endBattle();
    }
}

TEST_F(CombatTest, BulletsOfADestroyedShipTurnIntoCoinsOnTheNextTick)
{
    begin();
    Robot* ship = parkShip(1, 1, Vec2(240, 600));
    // At y 500 the bullets are far from the hero at (20, 150), so none is used up by a hit. The
    // first tick shows that they stay while their ship lives.
    for (int i = 0; i < 3; ++i) enemyBullet(ship, Vec2(100 + 50.0f * i, 500), 5);
    runToTick();
    EXPECT_EQ(layer->getEnemyBullets().size(), 3u);
    ship->toDead();
    runToTick();
    EXPECT_EQ(layer->getEnemyBullets().size(), 0u);
    int coins = 0;
    // The explosion's power item is among the pickups as well, so only those of type 0 are
    // counted.
    for (Node* p : layer->getPickups()) coins += static_cast<BullMenoy*>(p)->getBtype() == 0 ? 1 : 0;
    EXPECT_EQ(coins, 3) << "besides the power item its explosion dropped";
}

TEST_F(CombatTest, TheBombHitsEachShipOnceClearsBulletsInItsRingAndStopsRamming)
{
    begin();
    hud->chargeAvailable = true;
    layer->gameSlay(0); // the slay attack starts with a screen bomb over the hero
    ASSERT_NE(layer->getBombBullet(), nullptr);
    hero()->setActionState(kActionNormal); // only the bomb, not the slay's volleys
    // The blast lasts 0.75 s: its ring reaches about 300 points before it is over.
    Robot* ship = parkShip(1, 1, Vec2(150, 350), 1000);
    // Parked right on the hero: without the bomb, contact would cost the hero 15 life.
    Robot* rammer = parkShip(2, 1, hero()->getPosition(), 1000);
    rammer->setEnemyDemage(15);
    // The bullet is about 136 points from the hero and the first ship about 239, so both lie
    // within the ring's reach of 300.
    BullBase* bullet = enemyBullet(ship, Vec2(100, 260), 5);
    bullet->retain();
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(life(ship), 1000) << "the ring has not shown yet";
    // Still armed means that this bomb has not yet struck the ship. That mark is what keeps the
    // blast to a single hit of 100.
    EXPECT_TRUE(ship->getBombArmed());
    EXPECT_FLOAT_EQ(hero()->getLifePoints(), hero()->getLifeTotalPoints()) << "no ramming while a bomb is out";
    runSeconds(0.4f);
    EXPECT_FLOAT_EQ(life(ship), 900);
    EXPECT_FALSE(bullet->isRunning()) << "bullets inside the ring are wiped out";
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(life(ship), 900) << "once per bomb";
    EXPECT_LE(life(rammer), 900) << "the rammer is hit by the ring too, and by the hero's guns";
    bullet->release();
}

TEST_F(CombatTest, TheSuperAttackSweepsItsBoxAndEndsWithABomb)
{
    begin();
    UserInfo::shareUserInfo()->money = 2000;
    // The two ships stand only 20 points apart in x, one on each side of the sweep's right edge.
    Robot* outside = parkShip(1, 1, Vec2(440, 450), 1000);
    Robot* inside = parkShip(1, 1, Vec2(420, 650), 1000);
    layer->simpleDPadTouch(6);
    ASSERT_EQ(hero()->getActionState(), kActionBs);
    EXPECT_TRUE(hero()->isInvulnerable());
    runSeconds(1.0f);
    EXPECT_FLOAT_EQ(life(outside), 1000) << "x = 440 is outside the sweep";
    // One second holds ten hits of 10, so 100; the margin allows one hit more or less at the ends.
    EXPECT_NEAR(1000 - life(inside), 100, 10) << "10 every 0.1 s";
    EXPECT_GT(layer->getBulletLayer()->getChildrenCount(), 5u) << "speed lines race past";
    // Together with the first second this makes 6.1 s, just past the end of the attack at about 6
    // s.
    runSeconds(5.1f);
    EXPECT_EQ(hero()->getActionState(), kActionNormal);
    EXPECT_FALSE(hero()->isInvulnerable());
    ASSERT_NE(layer->getBombBullet(), nullptr) << "the attack ends with a screen bomb";
    // The ring grows over the field: each ship it reaches is hit once, by 100.
    float before = life(outside);
    // Measured from here, since the ship outside the sweep is not outside the bomb.
    runSeconds(1.2f);
    EXPECT_FLOAT_EQ(before - life(outside), 100);
}

// A shield running out in the middle of the super attack (the entry shield,
// a revive's or a shield item's) once let a bullet through, and the hit's
// automatic slay took over the attack, which then never ended: the plane
// hung in the middle of the screen deaf to the finger for the rest of the battle.
TEST_F(CombatTest, AShieldEndingDuringTheSuperAttackLeavesThePlaneGuardedAndItsOwn)
{
    begin();
    UserInfo::shareUserInfo()->money = 2000;
    // With a charge ready, an unguarded hit would start a slay by itself. That makes the bullet
    // below a real trial of the guard.
    hud->chargeAvailable = true;
    Robot* ship = parkShip(1, 1, Vec2(440, 700), 1000);
    hero()->doInvulnerability(); // a shield item: 8 s
    // Uses up 3 s of the shield's 8. It then ends 5 s into the attack, and the check at 5.5 s
    // falls between the two ends.
    runSeconds(3.0f);
    layer->simpleDPadTouch(6);
    ASSERT_EQ(hero()->getActionState(), kActionBs);
    runSeconds(5.5f); // the shield is gone, the attack has half a second left
    ASSERT_EQ(hero()->getActionState(), kActionBs);
    EXPECT_TRUE(hero()->isInvulnerable());
    float lifeBefore = hero()->getLifePoints();
    enemyBullet(ship, hero()->getPosition(), 10);
    runToTick();
    EXPECT_FLOAT_EQ(hero()->getLifePoints(), lifeBefore);
    EXPECT_EQ(hero()->getActionState(), kActionBs) << "no slay takes over the attack";

    runSeconds(0.7f);
    ASSERT_EQ(hero()->getActionState(), kActionNormal);
    EXPECT_FALSE(hero()->getIsMiddle());
    Vec2 from = hero()->getPosition();
    touch(TouchDispatcher::Phase::Began, from.x, from.y);
    // The plane follows the finger's displacement: 40 to the right and 30 down must move it by
    // just that.
    touch(TouchDispatcher::Phase::Moved, from.x + 40, from.y - 30);
    touch(TouchDispatcher::Phase::Ended, from.x + 40, from.y - 30);
    EXPECT_NEAR(hero()->getPositionX(), from.x + 40, 1e-3) << "the finger has the plane again";
    EXPECT_NEAR(hero()->getPositionY(), from.y - 30, 1e-3);
}

TEST_F(CombatTest, RammingHurtsBothUnlessAShieldOrASlayProtectsTheHero)
{
    struct Case {
        const char* name;
        bool shielded;
        bool charge;
        float heroLife;
    } cases[] = {{"open", false, false, 95}, {"shielded", true, false, 110}, {"a charge stored", false, true, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
            Robot* ship = parkShip(1, 1, hero()->getPosition(), 100);
        // An open ram costs the hero 110 - 15 = 95. With a charge stored, the contact sets off a
        // slay instead and the life stays at 110.
        ship->setEnemyDemage(15);
        hero()->setInvulnerable(c.shielded);
        hud->chargeAvailable = c.charge;
        runFrames(1);
        EXPECT_FLOAT_EQ(hero()->getLifePoints(), c.heroLife);
        // The ship loses at least 15 of its 100 in each row. The hero's shots may add to that, so
        // 85 is only an upper limit.
        EXPECT_LE(life(ship), 85) << "the ship always takes its own damage (and the hero's shots)";
        EXPECT_EQ(hero()->getActionState(), c.charge ? kActionSlay : kActionNormal);
        endBattle();
    }
}

TEST_F(CombatTest, ShipsClaimAimingSlotsWithin500Points)
{
    begin();
    Robot* close = parkShip(1, 3, Vec2(200, 450));
    parkShip(1, 1, Vec2(240, 799)); // 649 points away
    runFrames(1);
    EXPECT_EQ(layer->getTargetsInUse(), 4) << "a three-turret ship offers body and turrets to four slots";
    EXPECT_EQ(layer->firstTarget(), close);
    // Now 640 points above the hero, so it is out of range whatever the sideways distance adds.
    close->setPosition(200, 790);
    runFrames(2);
    EXPECT_EQ(layer->getTargetsInUse(), 0) << "slots let go of ships beyond 500 points";
}

TEST_F(CombatTest, PlaneTwoBeamsBurnShipsOnTheirLine)
{
    begin(2);
    // Moved from the left edge to the middle, so that a ship 300 points straight above lies on the
    // beams.
    hero()->setPosition(240, 150);
    hud->chargeAvailable = true;
    layer->gameSlay(0);
    ASSERT_EQ(hero()->getActionState(), kActionSlay);
    runSeconds(0.8f); // the bomb of the slay is over: beams burn only without one
    // The huge life keeps the ship from being destroyed while the damage is measured.
    Robot* ship = parkShip(1, 1, hero()->getPosition() + Vec2(0, 300), 100000);
    float before = life(ship);
    runFrames(10);
    // Ten frames at 2 each make exactly 20, so the strict comparison needs damage beyond that of
    // beam 4.
    EXPECT_GT(before - life(ship), 20) << "beam 4 alone burns 2 a frame";
}

} // namespace
