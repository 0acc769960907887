/*
 * Plays battles in which the hero is lost and checks what follows: the revive offer, its
 * countdown, the result panel, the recorded score and the textures held or dropped. Other cases
 * check pickups, item effects and the new record notice. The tests drive the layer directly, press
 * panel buttons by tag through real touches, then read the game status, labels and saved user
 * data. In the revive tests a loss takes the status from kGameDying to kGameRevive, and from there
 * to kGamePlaying or kGameFailed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/MapLayer.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleFixture.h"
#include "game/persistence/SaveDir.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "projectiles/BullMenoy.h"
#include "shell/LateAtlases.h"

using namespace engine;

namespace {

// The tests share a running battle with plane 0. The panel tags they use are 61 for the countdown
// digit, 58 for the picture of revives left, 60 to revive, 59 to give up, and on the result panel
// 114 to play again.
class OutcomesTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(0);
        runSeconds(4.5f); // past the entry shield
    }
    /// The hero is lost and its two seconds of wreck are over.
    void loseHero()
    {
        // Invulnerability has to go first, so that no shield keeps the plane alive; 10000 is far
        // beyond the full life of 110.
        layer->getHero()->setInvulnerable(false);
        layer->getHero()->beDamage(10000);
        // Slightly more than the two seconds, so on return the status has already moved on from
        // kGameDying.
        runSeconds(2.1f);
    }
    /// Presses a panel button the way a finger would.
    void press(Node* panel, int tag)
    {
        ui::Widget* button = ui::helper::seekWidgetByTag(panel, tag);
        // A failed ASSERT leaves only this helper: the calling test goes on, with the button not
        // pressed.
        ASSERT_NE(button, nullptr) << "button " << tag;
        // The centre of the button in its own coordinates, turned into the world position that
        // touch() takes.
        Vec2 at = button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        touch(TouchDispatcher::Phase::Began, at.x, at.y);
        touch(TouchDispatcher::Phase::Ended, at.x, at.y);
    }
    // A missing label, or a widget of another type, reads as "?", so the comparison fails with a
    // visible value instead of dereferencing null.
    std::string digits(Node* panel, int tag)
    {
        auto* label = dynamic_cast<ui::DigitLabel*>(ui::helper::seekWidgetByTag(panel, tag));
        return label ? label->getStringValue() : "?";
    }
    // Counts entries equal to the score, so a score recorded twice gives 2. Callers pick scores
    // that are not in the table beforehand, such as 4321 and 777.
    int timesRecorded(int score) const
    {
        const auto& best = UserInfo::shareUserInfo()->highScores;
        return static_cast<int>(std::count(std::begin(best), std::end(best), score));
    }
};

TEST_F(OutcomesTest, ALostHeroIsOfferedARevive)
{
    loseHero();
    ASSERT_EQ(layer->getGameStatus(), kGameRevive);
    Node* panel = layer->getRevivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), static_cast<Node*>(hud));
    EXPECT_EQ(digits(panel, 61), "9");
    auto* left = dynamic_cast<ui::ImageView*>(ui::helper::seekWidgetByTag(panel, 58));
    ASSERT_NE(left, nullptr);
    // The picture still shows three revives, as none is spent until the button is pressed;
    // afterwards getRevivesLeft() gives 2.
    EXPECT_EQ(left->getTextureName(), "rlv3.png");
    press(panel, 60);
    EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
    EXPECT_EQ(layer->getRevivesLeft(), 2);
    EXPECT_TRUE(layer->getHero()->isAlive());
    EXPECT_EQ(layer->getRevivePanel(), nullptr);
}

// The battle opens without the revive offer's pictures: they are decoded in
// the background while the wreck burns, shown with the offer, and let go when
// the revived plane flies again.
TEST_F(OutcomesTest, TheOfferPicturesAreHeldOnlyFromTheLossUntilTheRevive)
{
    late_atlases::drop(late_atlases::kOutcomes); // as the battle's preloader leaves them out
    TextureCache& textures = TextureCache::getInstance();
    ASSERT_EQ(textures.textureForKey(late_atlases::kOutcomes.image), nullptr);
    layer->getHero()->setInvulnerable(false);
    layer->getHero()->beDamage(10000);
    // loseHero() would run past the whole wreck. Two frames stop while the plane is still dying,
    // which is when the pictures must already be in.
    runFrames(2);
    ASSERT_EQ(layer->getGameStatus(), kGameDying);
    EXPECT_NE(textures.textureForKey(late_atlases::kOutcomes.image), nullptr) << "in before the offer shows";
    EXPECT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame("rlv_panel.png"));
    runSeconds(2.1f);
    ASSERT_EQ(layer->getGameStatus(), kGameRevive);
    press(layer->getRevivePanel(), 60);
    ASSERT_EQ(layer->getGameStatus(), kGamePlaying);
    // Checked with no frame run after the press, so the revive itself has to release both the
    // texture and its sprite frames.
    EXPECT_EQ(textures.textureForKey(late_atlases::kOutcomes.image), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasSpriteFrame("rlv_panel.png"));
}

TEST_F(OutcomesTest, AfterTheThirdReviveTheNextLossEndsTheBattle)
{
    // Each pass spends one revive, 3 to 0, and plays on for 4.5 s before the next loss.
    for (int revive = 0; revive < 3; ++revive) {
        SCOPED_TRACE(revive);
        loseHero();
        ASSERT_EQ(layer->getGameStatus(), kGameRevive);
        press(layer->getRevivePanel(), 60);
        runSeconds(4.5f);
    }
    EXPECT_EQ(layer->getRevivesLeft(), 0);
    loseHero();
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    // With no revive left the offer is skipped: the wreck leads straight to kGameFailed and the
    // result panel.
    EXPECT_EQ(layer->getRevivePanel(), nullptr);
    ASSERT_NE(layer->getResultPanel(), nullptr);
    EXPECT_TRUE(layer->getResultPanel()->isVisible());
}

TEST_F(OutcomesTest, TheCountdownEndsTheBattleThirtySecondsLaterAndRecordsItFirst)
{
    layer->setScore(4321);
    loseHero();
    Node* panel = layer->getRevivePanel();
    ASSERT_NE(panel, nullptr);
    // Keeps the panel alive for the digit reads below, even if the layer lets go of it meanwhile.
    RefPtr<Node> held(panel);
    // A step once more than 3 s have passed: 193 frames of 1/64 s.
    constexpr float kExactFrame = 1.0f / 64;
    // 192 frames make exactly 3 s, which is not yet more than 3, hence 193. As 1/64 is exact in
    // binary, the frame times add up without rounding. Nine steps take the digit from 8 to 0, and
    // the tenth, after the loop, ends the battle about 30 s after the offer.
    for (int shown = 8; shown >= 0; --shown) {
        runFrames(193, kExactFrame);
        EXPECT_EQ(digits(panel, 61), std::to_string(shown));
        EXPECT_EQ(layer->getGameStatus(), kGameRevive);
    }
    // A shown 0 is still an open offer, so nothing may be recorded yet.
    EXPECT_EQ(timesRecorded(4321), 0);
    runFrames(193, kExactFrame);
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    EXPECT_EQ(timesRecorded(4321), 1) << "recorded when the battle is lost";
    Node* result = layer->getResultPanel();
    ASSERT_NE(result, nullptr);
    // Both labels can show the score only if it was recorded before the panel was filled.
    EXPECT_EQ(digits(result, 100), "4321") << "the result panel already lists it";
    EXPECT_EQ(digits(result, 109), "4321");
    // Saved, so closing the game on the result panel keeps it.
    restartSaveState();
    EXPECT_EQ(UserInfo::shareUserInfo()->highScores[0], 4321);
}

TEST_F(OutcomesTest, GivingUpThenPlayingAgainRecordsTheScoreOnce)
{
    layer->setScore(777);
    loseHero();
    // Giving up ends the battle at once, without waiting for the countdown.
    press(layer->getRevivePanel(), 59);
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    EXPECT_EQ(timesRecorded(777), 1);
    press(layer->getResultPanel(), 114);
    checkLeaks_ = false; // asking for the menu makes the loading scene, which lives for the whole process
    EXPECT_TRUE(GameLayer::isShowPlay);
    EXPECT_EQ(timesRecorded(777), 1) << "play again does not record it a second time";
    // The flag is static and would otherwise carry over into later tests.
    GameLayer::isShowPlay = false;
}

TEST_F(OutcomesTest, PickupsAreCollectedStrictlyWithinFiftyPoints)
{
    struct Case {
        const char* name;
        float distance;
        bool collected;
    } cases[] = {{"49.9 points away", 49.9f, true}, {"exactly 50", 50, false}, {"51", 51, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is along x only, so the distance to the hero is exactly the case's number.
        Vec2 at = layer->getHero()->getPosition() + Vec2(c.distance, 0);
        BullMenoy* coin = BullMenoy::create(0, at, nullptr, layer);
        RefPtr<BullMenoy> keep(coin); // a collected coin leaves the stage and would be gone
        layer->addPickup(coin); // parked where it was dropped: it has no hero to fly to
        int money = UserInfo::shareUserInfo()->money;
        runToTick();
        // A collected coin of kind 0 adds 1 to the money. The sum is compared with the one before
        // the tick because it carries over between cases.
        EXPECT_EQ(UserInfo::shareUserInfo()->money - money, c.collected ? 1 : 0);
        // The coins at 50 and 51 were not collected and still lie there; they are taken away so
        // that they can't affect the next case.
        coin->removeFromParent();
        runToTick();
    }
}

TEST_F(OutcomesTest, ItemEffects)
{
    // A best score out of reach: a new best would add the record notice's pieces too.
    UserInfo::shareUserInfo()->highScores[0] = 1000000;
    Hero* hero = layer->getHero();
    // Power goes up by one, 3 to 4, but at the top level of 7 it pays 10 points instead. Repair
    // gives a quarter of the full life, 40 + 27.5 = 67.5, and stops at 110. The combo bonus
    // changes none of the measured values and shows only its notice; the shield shows none.
    struct Case {
        const char* name;
        int kind;
        int powerBefore;
        float lifeBefore;
        int scoreGain;
        int powerAfter;
        float lifeAfter;
        bool notice;
    } cases[] = {
        {"power", 1, 3, 110, 0, 4, 110, true},
        {"power at the top", 1, 7, 110, 10, 7, 110, true},
        {"repair", 4, 0, 40, 0, 0, 67.5f, true},
        {"repair at full life", 4, 0, 110, 0, 0, 110, true},
        {"combo bonus", 3, 0, 110, 0, 0, 110, true},
        {"shield", 5, 0, 110, 0, 0, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->setPowerLevel(c.powerBefore);
        hero->setLifePoints(c.lifeBefore);
        int score = layer->getScore();
        // Taken anew for each case, since no frames run in between and the notices of earlier
        // cases may still be on the layer.
        std::size_t pieces = layer->getEnemyLayer()->getChildrenCount();
        layer->gameSlay(c.kind);
        EXPECT_EQ(layer->getScore() - score, c.scoreGain);
        EXPECT_EQ(layer->getPowerLevel(), c.powerAfter);
        EXPECT_FLOAT_EQ(hero->getLifePoints(), c.lifeAfter);
        EXPECT_EQ(layer->getEnemyLayer()->getChildrenCount() - pieces, c.notice ? 4u : 0u) << "the notice pieces";
    }
    // Means something only because SetUp ran past the entry shield and no other item here grants
    // one.
    EXPECT_TRUE(hero->isInvulnerable()) << "the shield";
}

TEST_F(OutcomesTest, TheNewRecordNoticeShowsOncePerBattle)
{
    std::size_t pieces = layer->getEnemyLayer()->getChildrenCount();
    layer->simpleDPadTouch(8);
    EXPECT_TRUE(layer->isRecordShown());
    EXPECT_EQ(layer->getEnemyLayer()->getChildrenCount() - pieces, 4u);
    layer->simpleDPadTouch(8);
    // Still compared with the count from before the first call: a second notice would make it 8.
    EXPECT_EQ(layer->getEnemyLayer()->getChildrenCount() - pieces, 4u) << "not again";
}

TEST_F(OutcomesTest, ALostBattleDropsTheSceneryTexturesRoundItsMap)
{
    TextureCache& textures = TextureCache::getInstance();
    // Loaded by hand so that the texture is surely in the cache before the loss; otherwise the
    // null check at the end would prove nothing.
    ASSERT_NE(textures.addImage("map/m1.jpg"), nullptr);
    layer->getTileMap()->setMapIndex(0);
    for (int i = 0; i < 3; ++i) {
        layer->getHero()->setInvulnerable(false);
        loseHero();
        // Giving up the offer makes the loss final without spending revives. Passes that find no
        // offer press nothing.
        if (layer->getRevivePanel()) press(layer->getRevivePanel(), 59);
    }
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    EXPECT_EQ(textures.textureForKey("map/m1.jpg"), nullptr);
}

} // namespace
