/*
 * Checks the battle layer as a whole: how it is built, which parts of a frame run in each game
 * status, and how pausing, dying, reviving, equipping, buying the super attack and leaving behave.
 * Most tests start a battle through the BattleTest fixture, drive the layer by direct calls or
 * numbered simpleDPadTouch commands, run a set number of frames, and read the state back. The
 * static prop table and the shared user info live outside the layer, so tests set them explicitly.
 * Timing tests count frames of 1/64 s to hit limits exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/Layout.h"
#include "game/battle/BattleFixture.h"
#include "game/persistence/SaveDir.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

// The step names in the order one world frame must report them. Tests compare whole vectors
// against this list, so adding or reordering a step in the layer means changing it here too.
const std::vector<std::string> kWorldStep = {"otherLogic", "mapLogic", "enemyUpdate", "leaestUpdate",
                                             "heroUpdate", "enemyBulletUpdate", "heroBulletUpdate", "menoyLogic"};

// Power-of-two frame time: 2 s and 3 s are whole numbers of frames with no rounding.
constexpr float kExactFrame = 1.0f / 64.0f;

class GameLayerTest : public BattleTest {
protected:
    /// Records the world steps each frame runs.
    void watchSteps()
    {
        // The listener is set on the current layer, so it must be installed again after each
        // startBattle. Names are appended to steps, which the tests clear themselves.
        layer->setStepListener([this](const char* s) { steps.emplace_back(s); });
    }
    std::vector<std::string> steps;
};

TEST_F(GameLayerTest, EnteringBuildsTheLayersInDrawingOrder)
{
    startBattle(0);
    const auto& children = layer->getChildren();
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[0], static_cast<Node*>(layer->getTileMap()));
    // The map is lowest through its z-order, while the other five share z-order 0 and are drawn in
    // the order they were added. That is why their positions in the child list matter.
    EXPECT_EQ(layer->getTileMap()->getZOrder(), -6);
    std::vector<Node*> expected = {layer->getDownLayer(), layer->getEnemyLayer(), layer->getEffectLayer(),
                                   layer->getPlayerLayer(), layer->getBulletLayer()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i + 1], expected[i]);
        EXPECT_EQ(children[i + 1]->getZOrder(), 0);
    }
    EXPECT_EQ(layer->getBulletLayer()->getCapacity(), 200u);
    EXPECT_EQ(layer->getEffectLayer()->getCapacity(), 50u);
    EXPECT_EQ(layer->getEnemyLayer()->getCapacity(), 150u);
    EXPECT_EQ(layer->getEffectLayer()->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(layer->getBulletLayer()->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    ASSERT_EQ(layer->getTargets().size(), 6u);
    for (ActObj* slot : layer->getTargets()) {
        EXPECT_EQ(slot->getTarget(), nullptr);
        EXPECT_EQ(slot->getPart(), -2);
        EXPECT_EQ(slot->getDistanceSq(), 9999999) << "a slot never used is farther than any free one";
    }
}

TEST_F(GameLayerTest, TheFirstBattleWaitsForTheTutorial)
{
    struct Case {
        bool helpDone;
        _GameStatus status;
    } cases[] = {{true, kGamePlaying}, {false, kGameHelp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helpDone ? "tutorial done" : "first battle");
        startBattle(0, c.helpDone);
        EXPECT_EQ(layer->getGameStatus(), c.status);
        // Drops the names recorded in the previous case, which would otherwise make the tutorial
        // case look as if the world had run.
        steps.clear();
        watchSteps();
        runFrames(3);
        EXPECT_EQ(steps.empty(), !c.helpDone) << steps.size() << " steps, status " << layer->getGameStatus();
        endBattle();
    }
}

TEST_F(GameLayerTest, OnlyPlayingAndDyingRunTheWorldButEveryStateRunsHudAndSound)
{
    struct Case {
        _GameStatus status;
        bool worldRuns;
    } cases[] = {{kGamePlaying, true}, {kGamePaused, false}, {kGameBsOffer, false}, {kGameBsNoMoney, false},
                 {kGameOver, false},   {kGameFailed, false}, {kGameHelp, false},    {kGameDying, true}};
    startBattle(0);
    watchSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Sets the status directly, so each state is tested without playing through the events
        // that lead to it.
        layer->setGameStatus(c.status);
        steps.clear();
        int hudBefore = hud->updates;
        runFrames(1);
        // Read between the two frames: the sound timer is measured over the second frame alone and
        // must grow by one frame time, while the HUD counter covers both frames and must grow by
        // 2.
        float soundBefore = SoundManger::getShortTimer();
        runFrames(1);
        EXPECT_EQ(hud->updates - hudBefore, 2);
        EXPECT_NEAR(SoundManger::getShortTimer() - soundBefore, testing_support::kFrame, 1e-5);
        if (c.worldRuns) {
            // Two frames must give the eight names twice over, 16 entries in the same order, with
            // no step skipped, repeated or moved.
            std::vector<std::string> twoFrames = kWorldStep;
            twoFrames.insert(twoFrames.end(), kWorldStep.begin(), kWorldStep.end());
            EXPECT_EQ(steps, twoFrames);
        } else {
            EXPECT_TRUE(steps.empty());
        }
    }
}

TEST_F(GameLayerTest, DyingRunsTheWorldForTwoSecondsThenOffersTheRevive)
{
    startBattle(0);
    watchSteps();
    layer->gameFinish();
    EXPECT_EQ(layer->getGameStatus(), kGameDying);
    // 128 / 64 is exactly 2 s, and dying ends only when the timer exceeds 2 s. Those frames still
    // report 128 * 8 = 1024 steps.
    runFrames(128, kExactFrame); // exactly 2 s: not yet over
    EXPECT_EQ(layer->getGameStatus(), kGameDying);
    EXPECT_EQ(steps.size(), 128 * kWorldStep.size());
    steps.clear();
    runFrames(1, kExactFrame);
    EXPECT_EQ(layer->getGameStatus(), kGameRevive);
    EXPECT_TRUE(steps.empty()) << "the frame that ends dying runs no world step";
    EXPECT_EQ(layer->getReviveCountdown(), 9);
    // The timer has to restart with the new status, or the two seconds spent dying would shorten
    // the first step of the revive countdown.
    EXPECT_FLOAT_EQ(layer->getStateTimer(), 0);
}

TEST_F(GameLayerTest, TheReviveCountdownStepsEveryThreeSecondsAndEndsBelowZero)
{
    startBattle(0);
    watchSteps();
    layer->gameOver();
    ASSERT_EQ(layer->getGameStatus(), kGameRevive);
    // The panel's countdown label, as the revive layout carries it.
    ui::Layout* panel = ui::Layout::create();
    ui::DigitLabel* label = ui::DigitLabel::create();
    // The layer is handed just the panel, so the label inside it carries a tag by which it can be
    // found.
    label->setTag(61);
    label->setStringValue("9");
    panel->addChild(label);
    hud->addChild(panel);
    layer->setRevivePanel(panel);
    RefPtr<ui::DigitLabel> keep(label); // read after the lost battle has removed the panel
    // Ten rounds, from 9 down to 0, of 193 frames each. The timer must restart from zero at each
    // step: if the extra 1/64 s were carried over, the next round's 192 frames would already
    // exceed 3 s and the number would change too early.
    for (int shown = 9; shown >= 0; --shown) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(layer->getReviveCountdown(), shown);
        EXPECT_EQ(label->getStringValue(), std::to_string(shown));
        runFrames(192, kExactFrame); // exactly 3 s: no step yet
        EXPECT_EQ(layer->getReviveCountdown(), shown);
        EXPECT_EQ(label->getStringValue(), std::to_string(shown));
        EXPECT_EQ(layer->getGameStatus(), kGameRevive);
        runFrames(1, kExactFrame);
    }
    EXPECT_EQ(label->getStringValue(), "0") << "the step after 0 ends the battle instead of showing -1";
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    EXPECT_TRUE(steps.empty()) << "the revive state freezes the battlefield";
}

TEST_F(GameLayerTest, AHeldCountdownWaitsUntilReleased)
{
    startBattle(0);
    layer->gameOver();
    // These 100 frames must survive the hold. Had the timer been reset instead of stopped, the 92
    // frames after the release would bring it only to 92 / 64 s, and the one frame after them
    // would not step the countdown.
    runFrames(100, kExactFrame);
    layer->simpleDPadTouch(3);
    EXPECT_TRUE(layer->isCountdownHeld());
    // About 15.6 s, enough for five steps if the hold did not stop the timer.
    runFrames(1000, kExactFrame);
    EXPECT_EQ(layer->getReviveCountdown(), 9);
    layer->simpleDPadTouch(4);
    runFrames(92, kExactFrame); // 100 + 92 frames = 3 s, not more
    EXPECT_EQ(layer->getReviveCountdown(), 9);
    runFrames(1, kExactFrame);
    EXPECT_EQ(layer->getReviveCountdown(), 8);
}

TEST_F(GameLayerTest, GameOverAndGameFailIgnoreRepeats)
{
    startBattle(0);
    layer->gameOver();
    EXPECT_EQ(layer->getGameStatus(), kGameRevive);
    // From kGameOver, a repeated call that was not ignored would show up as a change back to
    // kGameRevive.
    layer->setGameStatus(kGameOver);
    layer->gameOver();
    EXPECT_EQ(layer->getGameStatus(), kGameOver);
    layer->gameFail();
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
    layer->gameFail();
    EXPECT_EQ(layer->getGameStatus(), kGameFailed);
}

TEST_F(GameLayerTest, TheTickFlagRisesWhenMoreThanTwoHundredthsHavePiledUp)
{
    // The flag rises when the summed time exceeds 0.02 s, and the sum then restarts from zero. At
    // 60 fps the sums are 0.0167 (0) and 0.0333 (1). If the 0.0133 left over were kept, the third
    // frame would reach 0.03 and raise the flag, but the table expects 0 there.
    struct Case {
        const char* name;
        float dt;
        std::vector<float> flags;
    } cases[] = {
        {"60 fps: every second frame", 1.0f / 60, {0, 1, 0, 1, 0, 1}},
        {"100 fps: every third frame", 0.01f, {0, 0, 1, 0, 0, 1}},
        {"20 fps: every frame", 0.05f, {1, 1, 1, 1}},
        {"exactly 0.02 is not more", 0.02f, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new battle per case starts the sum at zero, so the first flag depends on this case's
        // frame time alone.
        startBattle(0);
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            runFrames(1, c.dt);
            seen.push_back(layer->getTickFlag());
        }
        EXPECT_EQ(seen, c.flags);
        endBattle();
    }
}

// A unit with its own frame, for putting things on the battlefield.
const char* const kBulletFrame = "b0.png";

// The smallest enemy sprite the layer accepts. Units come out of create autoreleased, so one that
// is neither added to the field nor retained does not outlive the frame.
class Unit : public EnemySpriteBase {
public:
    /// An enemy-atlas unit; pass kBulletFrame for one that belongs in the bullet batch.
    static Unit* create(BulletDelegate* d, const char* frame = "e0t0p0.png")
    {
        auto* u = new Unit(d);
        u->initWithSpriteFrameName(frame);
        u->autorelease();
        return u;
    }

private:
    explicit Unit(BulletDelegate* d) : EnemySpriteBase(d) {}
};

TEST_F(GameLayerTest, PauseFreezesUnitsAndResumeLetsThemGo)
{
    startBattle(0);
    Unit* enemy = Unit::create(layer);
    enemy->setPosition(100, 400);
    layer->addEnemy(enemy, 0);
    // The move lasts 10 s, far longer than the few frames run here, so a unit that stands still
    // has been frozen and has not simply arrived.
    enemy->runAction(MoveBy::create(10, Vec2(0, -100)));
    runFrames(2);
    // The cases form one sequence on the same battle. Command 0 pauses and 1 resumes. Command 5
    // freezes the units while the status stays kGamePlaying, so the status alone does not tell
    // whether units move.
    struct Case {
        int command;
        _GameStatus status;
        bool moves;
    } cases[] = {{0, kGamePaused, false}, {1, kGamePlaying, true}, {5, kGamePlaying, false}, {1, kGamePlaying, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        layer->simpleDPadTouch(c.command);
        EXPECT_EQ(layer->getGameStatus(), c.status);
        float y = enemy->getPositionY();
        runFrames(5);
        EXPECT_EQ(enemy->getPositionY() != y, c.moves);
    }
}

TEST_F(GameLayerTest, PauseDropsUnitsThatLeftOrDied)
{
    startBattle(0);
    Unit* gone = Unit::create(layer);
    Unit* dead = Unit::create(layer);
    Unit* alive = Unit::create(layer);
    for (Unit* u : {gone, dead, alive}) layer->addEnemy(u, 0);
    Unit* bullet = Unit::create(layer, kBulletFrame);
    layer->bulletAdd(bullet, 0, 1);
    // Leaving the parent does not take a unit out of the layer's lists. No frame runs before the
    // pause command, so the pause itself has to drop the stale entries.
    gone->removeFromParent();
    // This unit is still attached to its layer, so the pause must both forget it and remove it
    // from the scene.
    dead->setAlive(false);
    bullet->removeFromParent();
    layer->simpleDPadTouch(0);
    ASSERT_EQ(layer->getEnemies().size(), 1u);
    EXPECT_EQ(layer->getEnemies()[0], static_cast<Node*>(alive));
    EXPECT_EQ(dead->getParent(), nullptr) << "a dead enemy is taken off the field";
    EXPECT_TRUE(layer->getEnemyBullets().empty());
}

TEST_F(GameLayerTest, DelegatesPutNodesInTheirLayersAndLists)
{
    startBattle(0);
    struct Case {
        const char* name;
        int kind;
        bool inHeroList, inEnemyList, added;
    } cases[] = {{"hero bullet", 0, true, false, true},
                 {"enemy bullet", 1, false, true, true},
                 {"unknown kind", 2, false, false, false},
                 {"negative kind", -1, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* b = Unit::create(layer, kBulletFrame);
        // A refused kind gives the unit neither a parent nor a list entry, so the test holds its
        // own reference while it checks and gives it back at the end of the loop.
        b->retain();
        layer->bulletAdd(b, 3, c.kind);
        EXPECT_EQ(layer->getHeroBullets().contains(b), c.inHeroList);
        EXPECT_EQ(layer->getEnemyBullets().contains(b), c.inEnemyList);
        EXPECT_EQ(b->getParent() == layer->getBulletLayer(), c.added);
        // Together with the line before, this shows that a refused bullet was attached nowhere at
        // all, not merely kept out of the bullet layer.
        EXPECT_EQ(b->getParent() != nullptr, c.added);
        b->release();
    }
    Unit* e = Unit::create(layer);
    layer->addEnemy(e, 2);
    EXPECT_EQ(e->getParent(), layer->getEnemyLayer());
    EXPECT_TRUE(layer->getEnemies().contains(e));
    Node* low = Node::create();
    layer->downLayerAdd(low, -1);
    EXPECT_EQ(low->getParent(), layer->getDownLayer());
    Node* high = Node::create();
    layer->upLayerAdd(high, 5);
    EXPECT_EQ(high->getParent(), layer->getPlayerLayer());
    EXPECT_EQ(high->getZOrder(), 5);
}

TEST_F(GameLayerTest, ClearingTheFieldKeepsOnlyTheHeroAndItsShadow)
{
    // Plane 2 is used because it carries a wing plane and lasers, which gives the clearing more to
    // remove.
    startBattle(2);
    layer->addEnemy(Unit::create(layer), 0);
    layer->bulletAdd(Unit::create(layer, kBulletFrame), 0, 0);
    layer->bulletAdd(Unit::create(layer, kBulletFrame), 0, 1);
    layer->upLayerAdd(Node::create(), 0);
    layer->downLayerAdd(Node::create(), 0);
    layer->clearData();
    EXPECT_TRUE(layer->getEnemies().empty());
    EXPECT_TRUE(layer->getHeroBullets().empty());
    EXPECT_TRUE(layer->getEnemyBullets().empty());
    EXPECT_TRUE(layer->getAttachPlanes().empty());
    EXPECT_TRUE(layer->getTargets().empty());
    EXPECT_EQ(layer->getEnemyLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getBulletLayer()->getChildrenCount(), 0u);
    // The lasers were children of this layer too, so a count of one shows that they were detached
    // along with the added node.
    ASSERT_EQ(layer->getPlayerLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getPlayerLayer()->getChildren()[0], static_cast<Node*>(layer->getHero()));
    ASSERT_EQ(layer->getDownLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getDownLayer()->getChildren()[0], static_cast<Node*>(layer->getHero()->getShadow()));
    runFrames(2); // the cleared lasers are kept alive for the battle's end
    EXPECT_NE(layer->getLaser(0), nullptr);
}

TEST_F(GameLayerTest, ThePlanesAreEquippedByTheirTable)
{
    // Props act as yes or no: an armour count of 2 or an extra-life count of 3 gives no more than
    // 1 does. Extra life multiplies the base by 1.5, so 110 becomes 165 and 130 becomes 195.
    // Armour then gives a fifth of that total, 165 * 0.2 = 33 and 195 * 0.2 = 39. Energy raises
    // the HUD factor to 1.3.
    struct Case {
        int plane;
        int armour, extraLife, energy;
        float life, defense, eneryAdd;
    } cases[] = {
        {0, 0, 0, 0, 110, 0, 1.0f},   {1, 0, 0, 0, 130, 0, 1.0f},    {2, 0, 0, 0, 130, 0, 1.0f},
        {0, 1, 1, 1, 165, 33, 1.3f},  {1, 2, 1, 0, 195, 39, 1.0f},   {2, 0, 3, 2, 195, 0, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane " << c.plane << " props " << c.armour << c.extraLife << c.energy);
        // The prop table is static and outlives a battle, so each case writes all three entries,
        // and does so before startBattle because the hero is equipped on entry.
        GameLayer::propStatus[0] = c.armour;
        GameLayer::propStatus[1] = c.extraLife;
        GameLayer::propStatus[2] = c.energy;
        startBattle(c.plane);
        Hero* hero = layer->getHero();
        ASSERT_NE(hero, nullptr);
        EXPECT_FLOAT_EQ(hero->getLifeTotalPoints(), c.life);
        EXPECT_FLOAT_EQ(hero->getLifePoints(), c.life);
        EXPECT_NEAR(hero->getDefense(), c.defense, 1e-4);
        EXPECT_FLOAT_EQ(hud->getEneryAdd(), c.eneryAdd);
        EXPECT_EQ(hero->getParent(), layer->getPlayerLayer());
        EXPECT_EQ(hero->getTag(), 321);
        EXPECT_EQ(hero->getZOrder(), 1000);
        EXPECT_EQ(hero->getPosition(), Vec2(240, 200));
        EXPECT_EQ(hero->getActionState(), kActionNormal);
        EXPECT_EQ(hero->getAnimations()->size(), 10u);
        EXPECT_EQ(layer->getPowerLevel(), 0);
        EXPECT_NE(layer->getPlayerBullet(), nullptr);
        EXPECT_NE(layer->getPlayerBullet3(), nullptr);
        endBattle();
    }
}

// The frame numbers of one hero animation: row 0 or 1, from..to (either way), maybe ending on row 0 frame 0.
struct HeroAnimationRow {
    int row, from, to;
    bool endsLevel;
    float delay;
};

TEST_F(GameLayerTest, TheHeroAnimationsPlayTheirFramesInTableOrder)
{
    const HeroAnimationRow table[10] = {
        {0, 0, 60, false, 0.02f}, {0, 60, 0, false, 0.02f}, {1, 1, 8, false, 0.01f},  {1, 8, 1, true, 0.01f},
        {1, 44, 37, false, 0.01f}, {1, 37, 44, true, 0.01f}, {0, 16, 23, false, 0.01f}, {0, 23, 15, false, 0.01f},
        {0, 59, 52, false, 0.01f}, {0, 52, 60, false, 0.01f},
    };
    const int plane = 1;
    startBattle(plane);
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    auto frame = [&](int row, int n) {
        // Builds names such as p_1_0_60.png for plane 1, row 0, frame 60.
        return cache.getSpriteFrameByName("p_" + std::to_string(plane) + "_" + std::to_string(row) + "_" +
                                          std::to_string(n) + ".png");
    };
    AnimationList* list = layer->getHero()->getAnimations();
    ASSERT_EQ(list->size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "animation " << i);
        const HeroAnimationRow& r = table[i];
        std::vector<SpriteFrame*> expected;
        int step = r.to >= r.from ? 1 : -1;
        // The end test sits inside the loop so that the last frame is included in both directions.
        // Row {1, 8, 1, true} gives frames 8 down to 1 of row 1 and then frame 0 of row 0, nine in
        // all.
        for (int n = r.from;; n += step) {
            expected.push_back(frame(r.row, n));
            if (n == r.to) break;
        }
        if (r.endsLevel) expected.push_back(frame(0, 0));
        Animation* a = list->at(static_cast<std::size_t>(i));
        ASSERT_NE(a, nullptr);
        std::vector<SpriteFrame*> seen(a->getFrames().begin(), a->getFrames().end());
        // Compares pointers, not pictures: both sides must hold the very frame objects kept in the
        // shared cache.
        EXPECT_EQ(seen, expected);
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), r.delay);
    }
}

TEST_F(GameLayerTest, TwoEngineFlamesBurnUnderTheHero)
{
    startBattle(0);
    Hero* hero = layer->getHero();
    const Vec2 where[2] = {Vec2(36, 8), Vec2(63, 8)};
    // The particle file may be absent where the tests run. The hero must then have no flame nodes
    // at all, rather than empty ones.
    const bool haveFlames = FileUtils::getInstance().isFileExist("particle/p0.plist");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Node* flame = hero->getChildByTag(1000 + i);
        if (!haveFlames) {
            EXPECT_EQ(flame, nullptr);
            continue;
        }
        ASSERT_NE(flame, nullptr);
        EXPECT_NE(dynamic_cast<JoniyNode*>(flame), nullptr);
        EXPECT_EQ(flame->getPosition(), where[i]);
        // The negative z-order draws the flame behind the hero, although it is the hero's child.
        EXPECT_EQ(flame->getZOrder(), -100);
    }
}

TEST_F(GameLayerTest, OnlyPlaneTwoCarriesAWingPlaneAndLasers)
{
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE(plane);
        startBattle(plane);
        Hero* hero = layer->getHero();
        int lasers = 0;
        // Adds one for each laser slot that is filled. The count is taken before any time runs, so
        // it describes the battle as it was entered.
        for (int i = 0; i < 5; ++i) lasers += layer->getLaser(i) != nullptr;
        if (plane < 2) {
            EXPECT_TRUE(layer->getAttachPlanes().empty());
            EXPECT_EQ(lasers, 0);
            EXPECT_EQ(hero->getChildByTag(300), nullptr);
        } else {
            ASSERT_EQ(layer->getAttachPlanes().size(), 1u);
            auto* wing = dynamic_cast<Hero*>(layer->getAttachPlanes()[0]);
            ASSERT_NE(wing, nullptr);
            EXPECT_EQ(wing->getParent(), hero);
            EXPECT_EQ(wing->getTag(), 300);
            EXPECT_FLOAT_EQ(wing->getScale(), 0.5f);
            EXPECT_FALSE(wing->getIsTouch());
            EXPECT_FLOAT_EQ(wing->getDamage(), 0.5f);
            float w = wing->getContentSize().width;
            // These offsets describe the wing's starting place. After 0.6 s it must have reached x
            // = w + 20, y = 0 in the hero's coordinates, as checked below.
            EXPECT_FLOAT_EQ(wing->getXOff(), w * 0.5f + 20);
            EXPECT_FLOAT_EQ(wing->getYOff(), -60);
            EXPECT_EQ(wing->getAnimations(), hero->getAnimations());
            // Compares addresses: the hero points at the layer's own wing list, so wings added to
            // it later are visible to the hero, and the list must stay where it is while the hero
            // uses it.
            EXPECT_EQ(hero->getSlayList(), &layer->getAttachPlanes());
            EXPECT_EQ(wing->getShadow()->getParent(), hero) << "a rider's shadow rides on the hero";
            runSeconds(0.6f);
            EXPECT_NEAR(wing->getPositionX(), w + 20, 1e-3);
            EXPECT_NEAR(wing->getPositionY(), 0, 1e-3);
            EXPECT_EQ(lasers, 5);
            for (int i = 0; i < 5; ++i) {
                Laser* l = layer->getLaser(i);
                // All five lasers exist from the start but hidden, ready for the slay attack to
                // show them.
                EXPECT_FALSE(l->isVisible());
                EXPECT_EQ(l->getParent(), layer->getPlayerLayer());
                EXPECT_EQ(l->getZOrder(), -100);
            }
        }
        endBattle();
    }
}

TEST_F(GameLayerTest, TheSuperAttackCostsFifteenHundredCoins)
{
    // 1500 and 1499 sit on either side of the price: an exact balance is enough, and one coin less
    // leaves the money untouched and opens the no-money state.
    struct Case {
        int money;
        bool bought;
        int moneyAfter;
        _GameStatus statusAfter;
    } cases[] = {{1500, true, 0, kGamePlaying}, {1499, false, 1499, kGameBsNoMoney}, {4000, true, 2500, kGamePlaying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        startBattle(0);
        UserInfo::shareUserInfo()->money = c.money;
        layer->setGameStatus(kGameBsOffer); // the offer dialog is open
        layer->simpleDPadTouch(6);
        Hero* hero = layer->getHero();
        EXPECT_EQ(UserInfo::shareUserInfo()->money, c.moneyAfter);
        EXPECT_EQ(layer->getGameStatus(), c.statusAfter);
        EXPECT_EQ(hero->getActionState(), c.bought ? kActionBs : kActionNormal);
        EXPECT_EQ(hero->getIsMiddle(), c.bought);
        EXPECT_EQ(layer->getBsFrontSprite() != nullptr, c.bought);
        EXPECT_EQ(layer->getBsBackSprite() != nullptr, c.bought);
        // A battle begins with five super attacks, and a refused purchase must not use one up.
        EXPECT_EQ(hud->getBsLeft(), c.bought ? 4 : 5);
        // The purchase is saved at once: a fresh start reads the new balance back.
        restartSaveState();
        // When the purchase is refused nothing is saved. The 1499 coins were set in memory alone,
        // so the fresh start reads 0.
        EXPECT_EQ(UserInfo::shareUserInfo()->money, c.bought ? c.moneyAfter : 0);
        if (c.bought) {
            EXPECT_EQ(hud->getShownMoney(), c.moneyAfter);
            EXPECT_TRUE(hero->isInvulnerable());
            EXPECT_EQ(layer->getTileMap()->getTargetSpeed(), 900);
            Sprite* front = layer->getBsFrontSprite();
            Sprite* back = layer->getBsBackSprite();
            EXPECT_EQ(front->getParent(), hero);
            EXPECT_EQ(front->getZOrder(), 100);
            EXPECT_EQ(back->getZOrder(), -100);
            for (Sprite* s : {front, back}) {
                EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 1.0f));
                EXPECT_EQ(s->getPosition(), Vec2(40, 170));
            }
            // The hero moves to the middle of the screen over time, so its position is read only
            // after the move has had time to finish.
            runSeconds(1.1f);
            EXPECT_NEAR(hero->getPositionX(), 240, 1e-3);
            EXPECT_NEAR(hero->getPositionY(), 500, 1e-3);
        }
        endBattle();
    }
}

TEST_F(GameLayerTest, ASecondSuperAttackShowsTheSameAura)
{
    startBattle(0);
    // Exactly the price of two attacks, so the final balance of 0 shows that both were charged.
    UserInfo::shareUserInfo()->money = 3000;
    layer->simpleDPadTouch(6);
    Sprite* front = layer->getBsFrontSprite();
    // Hides the aura by hand to see that the second purchase shows the existing sprites again and
    // does not create another pair.
    front->setVisible(false);
    layer->getBsBackSprite()->setVisible(false);
    layer->simpleDPadTouch(6);
    EXPECT_EQ(layer->getBsFrontSprite(), front);
    EXPECT_TRUE(front->isVisible());
    EXPECT_TRUE(layer->getBsBackSprite()->isVisible());
    EXPECT_EQ(UserInfo::shareUserInfo()->money, 0);
}

TEST_F(GameLayerTest, MissingAtlasesLeaveEmptyLayersInsteadOfNone)
{
    std::string empty = makeTempDir();
    // Must come before startBattle, since the atlases are loaded while the layer is being built.
    // The log capture also has to be in place by then to see the three atlas messages, one for
    // each batch layer.
    FileUtils::getInstance().setResourceRoot(empty);
    testing_support::LogCapture log;
    startBattle(0);
    for (SpriteBatchNode* batch : {layer->getBulletLayer(), layer->getEnemyLayer(), layer->getEffectLayer()})
        ASSERT_NE(batch, nullptr);
    EXPECT_EQ(log.count("GameLayer: atlas"), 3) << log.text();
    layer->addEnemy(Unit::create(layer), 0);
    layer->bulletAdd(Unit::create(layer, kBulletFrame), 0, 0);
    runFrames(3);
    // The units take their frames from the real atlas, which does not match the empty batch's
    // texture, so the batch must turn them away and the following frames must run without them.
    EXPECT_EQ(layer->getEnemyLayer()->getChildrenCount(), 0u) << "sprites of the real atlas are refused";
    endBattle();
    std::filesystem::remove_all(empty);
}

TEST_F(GameLayerTest, LeavingTheStageForgetsTheLayer)
{
    startBattle(0);
    GameLayer* first = layer;
    EXPECT_EQ(GameLayer::shareGameLayer(), first);
    // Keeps the old layer's memory in use. Without this reference a new layer could be given the
    // same address, and the pointer comparison below would prove nothing.
    layer->retain();
    layer->removeFromParent();
    GameLayer* next = GameLayer::shareGameLayer();
    EXPECT_NE(next, first) << "the next battle builds a fresh layer";
    // Read while the first layer is still alive, to show that the record was there before and that
    // its absence later comes from the layer's end.
    bool flamesCached = ParticleManger::shareManger()->getInfo("particle/p0.plist") != nullptr;
    if (FileUtils::getInstance().isFileExist("particle/p0.plist")) {
        EXPECT_TRUE(flamesCached);
    }
    first->release();
    runFrames(1); // the creation reference goes with the frame, and the layer with it
    EXPECT_EQ(ParticleManger::shareManger()->getInfo("particle/p0.plist"), nullptr)
        << "the particle records go with the battle (cached before: " << flamesCached << ")";
}

} // namespace
