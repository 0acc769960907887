// What the pilot sees of a real battle: the plane, enemy bullets with how far
// they moved, ships, items and coins, but not the plane's own shots; HUD
// buttons only while a finger could press them, the labels' numbers and the
// charge icons shown.
#include <algorithm>

#include "HostFixture.h"
#include "PilotSight.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "hud/HudLayer.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "projectiles/BullBase.h"
#include "projectiles/BullMenoy.h"

using namespace engine;

namespace {
constexpr int kEnemyBulletKind = 4;
constexpr int kPauseTag = 15, kResumeTag = 25, kCoinsTag = 114, kFirstCharge = 9, kLastCharge = 11;
constexpr int kPowerItem = 1;
} // namespace

class PilotSightTest : public HostTest {
public:
    Scene* scene() { return Director::getInstance().getRunningScene(); }
};

TEST_F(PilotSightTest, SeesTheBattlefieldAndTheHudAsAPlayerWould)
{
    ASSERT_NE(startBattle(), nullptr);
    GameLayer* layer = battleLayer();
    layer->holdLevelScript(true);
    Hero* hero = layer->getHero();
    hero->setPosition(240, 200);
    hero->setInvulnerable(true);
    frames(30); // the plane's guns have shots in the air

    BullBase* shot = BullBase::create(kEnemyBulletKind, layer);
    ASSERT_NE(shot, nullptr);
    shot->setPosition(300, 500);
    layer->bulletAdd(shot, 0, 1);
    BullMenoy* coin = BullMenoy::create(BullMenoy::kCoin, Vec2(100, 600), nullptr, layer);
    BullMenoy* item = BullMenoy::create(kPowerItem, Vec2(380, 600), nullptr, layer);
    ASSERT_TRUE(coin && item);
    layer->addPickup(coin);
    layer->addPickup(item);
    ASSERT_NE(layer->spawnTurretShip(1, 1, 10), nullptr);
    ASSERT_FALSE(layer->getHeroBullets().empty()) << "the plane fires on its own";

    PilotSight sight;
    sight.look(scene());
    ASSERT_TRUE(sight.inBattle());
    ASSERT_TRUE(sight.planeShown());
    const PilotView& view = sight.view();
    Vec2 plane = hero->getParent()->convertToWorldSpace(hero->getPosition());
    EXPECT_VEC2_NEAR(view.plane, plane, 0.5f);
    ASSERT_EQ(view.bullets.size(), 1u) << "only the enemy bullet: the plane's own shots are no threat";
    EXPECT_VEC2_NEAR(view.bullets[0].at, Vec2(300, 500), 0.5f);
    EXPECT_GT(view.bullets[0].radius, 0);
    EXPECT_EQ(view.ships.size(), layer->getEnemies().size()) << "the new ship and any the script sent before it was held";
    ASSERT_EQ(view.items.size(), 1u);
    ASSERT_EQ(view.coins.size(), 1u);

    // The next look knows how far each threat came since the last.
    shot->setPosition(297, 494);
    sight.look(scene());
    ASSERT_EQ(sight.view().bullets.size(), 1u);
    EXPECT_VEC2_NEAR(sight.view().bullets[0].velocity, Vec2(-3, -6), 0.01f);

    // Buttons: pressable where a finger would land, gone when hidden or not built.
    EXPECT_NE(sight.button(kPauseTag), nullptr);
    EXPECT_EQ(sight.button(kResumeTag), nullptr) << "the pause panel is not on screen";
    EXPECT_EQ(sight.button(kCoinsTag), nullptr) << "the coin count is a label, not a button";
    EXPECT_EQ(sight.number(kCoinsTag), UserInfo::shareUserInfo()->money);
    EXPECT_EQ(sight.countShown(kFirstCharge, kLastCharge), 0);
    layer->getHud()->setCellsFull(2);
    ui::helper::seekWidgetByTag(layer->getHud(), kPauseTag)->setVisible(false);
    sight.look(scene());
    EXPECT_EQ(sight.countShown(kFirstCharge, kLastCharge), 2);
    EXPECT_EQ(sight.button(kPauseTag), nullptr);

    // A plane going down is hidden: still a battle, nothing to steer.
    hero->setVisible(false);
    sight.look(scene());
    EXPECT_TRUE(sight.inBattle());
    EXPECT_FALSE(sight.planeShown());
}
