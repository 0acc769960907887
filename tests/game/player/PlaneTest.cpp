#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleFixture.h"
#include "player/Hero.h"
#include "player/Plane.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet4.h"

using namespace engine;

namespace {

// What the battle asked of the test's plane.
struct Calls {
    int equipped = 0;
    int fired = 0;
    std::vector<int> powerLevels;
    int slaysStarted = 0;
    int slayFrames = 0;
    int slaysEnded = 0;
};

// A fourth plane that exists only here: it borrows plane 0's art, has a life
// of its own, fires the plain guns (and the forward guns from power 2) and
// turns its guns to their slay type for the slay. Nothing in the battle knows
// of it; it works the battle through the battle layer's public operations.
class ScoutPlane : public Plane {
public:
    static constexpr float kLife = 90;
    explicit ScoutPlane(Calls& calls) : calls_(calls) {}

    int artIndex() const override { return 0; }
    float baseLife() const override { return kLife; }
    void equip(GameLayer&) override { ++calls_.equipped; }
    void fire(GameLayer& battle, float dt) override
    {
        ++calls_.fired;
        const Vec2& at = battle.getHero()->getPosition();
        battle.getPlayerBullet()->newBullet(dt, at, 0);
        if (battle.getPowerLevel() >= 2) battle.getPlayerBullet4()->newBullet(dt, at, 0);
    }
    void powerRaised(GameLayer&, int level) override { calls_.powerLevels.push_back(level); }
    void startSlay(GameLayer& battle) override
    {
        ++calls_.slaysStarted;
        battle.getPlayerBullet()->setType(2);
    }
    void slayFire(GameLayer& battle, float dt) override
    {
        ++calls_.slayFrames;
        battle.getPlayerBullet()->newBullet(dt, battle.getHero()->getPosition(), 0);
    }
    void endSlay(GameLayer&) override { ++calls_.slaysEnded; }

private:
    Calls& calls_;
};

constexpr int kScout = 3;

class PlaneTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        Plane::define(kScout, [this] { return std::unique_ptr<Plane>(new ScoutPlane(calls)); });
    }
    void TearDown() override
    {
        Plane::undefine(kScout);
        BattleTest::TearDown();
    }
    Calls calls;
};

TEST_F(PlaneTest, AFourthPlaneDefinedOutsideTheBattleFlies)
{
    GameLayer::propStatus[1] = 1; // the extra-life prop counts for it as for the others
    startBattle(kScout);
    ASSERT_NE(layer->getHero(), nullptr);
    ASSERT_NE(layer->getPlane(), nullptr);
    EXPECT_EQ(calls.equipped, 1);
    EXPECT_FLOAT_EQ(layer->getHero()->getLifeTotalPoints(), ScoutPlane::kLife * 1.5f);
    // It carries nothing of plane 2's.
    EXPECT_TRUE(layer->getAttachPlanes().empty());
    EXPECT_EQ(layer->getLaser(0), nullptr);

    runSeconds(0.5f);
    EXPECT_GT(calls.fired, 0);
    EXPECT_FALSE(layer->getHeroBullets().empty()) << "the battle took the plane's shots";

    layer->raisePowerTo(3);
    EXPECT_EQ(calls.powerLevels, (std::vector<int>{1, 2, 3}));
    std::size_t before = layer->getHeroBullets().size();
    runSeconds(0.5f);
    EXPECT_GT(layer->getHeroBullets().size(), before) << "the forward guns joined at power 2";
}

TEST_F(PlaneTest, TheBattleRunsAFourthPlanesSlayFromStartToEnd)
{
    startBattle(kScout);
    ASSERT_NE(layer->getHero(), nullptr);
    runSeconds(4.5f); // the shield the plane enters with is over
    ASSERT_FALSE(layer->getHero()->isInvulnerable());
    hud->chargeAvailable = true;
    layer->gameSlay(0);
    EXPECT_EQ(calls.slaysStarted, 1);
    EXPECT_EQ(layer->getHeroStatus(), kActionSlay);
    const int firedBefore = calls.fired;
    runSeconds(1);
    EXPECT_GT(calls.slayFrames, 0);
    EXPECT_EQ(calls.fired, firedBefore) << "plain fire waits while the slay runs";
    runSeconds(3.5f);
    EXPECT_EQ(calls.slaysEnded, 1);
    EXPECT_EQ(layer->getHeroStatus(), kActionNormal);
    EXPECT_GT(calls.fired, firedBefore);
}

TEST_F(PlaneTest, AChoiceWithNoPlaneLeavesTheBattleWithoutAHero)
{
    startBattle(7);
    EXPECT_EQ(layer->getHero(), nullptr);
    EXPECT_EQ(layer->getPlane(), nullptr);
    runSeconds(0.2f); // the battle still steps
    EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
}

TEST_F(PlaneTest, TheMenusThreePlanesAreThere)
{
    const float lives[3] = {110, 130, 130};
    for (int index = 0; index < 3; ++index) {
        std::unique_ptr<Plane> plane = Plane::make(index);
        ASSERT_NE(plane, nullptr) << index;
        EXPECT_EQ(plane->artIndex(), index);
        EXPECT_FLOAT_EQ(plane->baseLife(), lives[index]);
    }
}

} // namespace
