/*
 * Asks a paused battle for hit effects, one kind at a time, and compares what the field gained in
 * sprites, bursts, pickups and sound. The request helper counts layer children before and after
 * the call, so time has to pass between requests for a kind that is rate limited or a sound that
 * has its own window. The last test calls slayLogic instead, in a new battle per case, to measure
 * how often kills drop items and of which types.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/SoundManger.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/battle/BattleFixture.h"
#include "projectiles/BullMenoy.h"

using namespace engine;

namespace {

class HitEffectsTest : public BattleTest {
protected:
    struct Shown {
        std::size_t effectSprites, bulletSprites, bursts, pickups;
        bool sound;
    };
    /// What one request adds to the field.
    Shown request(int kind, Vec2 at = Vec2(240, 400))
    {
        // The layers already hold children when a request comes in, so the result is built from
        // differences. They are unsigned: a net loss would show as a huge number and fail the
        // checks.
        std::size_t effects = layer->getEffectLayer()->getChildrenCount();
        std::size_t bullets = layer->getBulletLayer()->getChildrenCount();
        std::size_t player = layer->getPlayerLayer()->getChildrenCount();
        std::size_t pickups = layer->getPickups().size();
        float soundTimer = SoundManger::getShortTimer();
        layer->addHitEffect(at, kind);
        return {layer->getEffectLayer()->getChildrenCount() - effects,
                layer->getBulletLayer()->getChildrenCount() - bullets,
                layer->getPlayerLayer()->getChildrenCount() - player, layer->getPickups().size() - pickups,
                SoundManger::getShortTimer() < soundTimer};
    }
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(0);
        layer->setGameStatus(kGamePaused); // nothing else adds to the field
    }
};

TEST_F(HitEffectsTest, EachKindDrawsItsPieces)
{
    struct Case {
        int kind;
        std::size_t effectSprites, bulletSprites, bursts;
        bool sound;
        std::size_t mostDrops; // the first turret-ship explosion of a battle always drops
    } cases[] = {
        {0, 1, 0, 1, false, 0},   {31, 1, 0, 1, false, 0}, {32, 1, 0, 1, false, 0}, {1, 1, 0, 1, false, 0},
        {2, 1, 0, 1, false, 0},   {3, 1, 0, 1, false, 0},  {4, 1, 0, 1, false, 0},  {7, 0, 0, 1, false, 0},
        {8, 0, 1, 1, false, 0},   {12, 3, 0, 1, true, 1},  {13, 1, 0, 1, true, 0},  {14, 1, 0, 1, true, 0},
        {15, 4, 0, 1, true, 1},   {100, 1, 0, 0, false, 0}, {101, 7, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        runSeconds(0.2f); // every rate limit and sound window has run out
        Shown s = request(c.kind);
        EXPECT_EQ(s.effectSprites, c.effectSprites);
        EXPECT_EQ(s.bulletSprites, c.bulletSprites);
        // Bursts are counted as children of the player layer, and a drop adds one more there: kind
        // 12 drops one item, so 1 + 1 = 2 are expected.
        EXPECT_EQ(s.bursts, c.bursts + s.pickups) << "a dropped item brings its own trail";
        EXPECT_EQ(s.sound, c.sound);
        EXPECT_LE(s.pickups, c.mostDrops);
        // Kind 12 stands before kind 15 in the table, so it is the battle's first chance to drop
        // and must take it; for kind 15 either 0 or 1 passes.
        if (c.kind == 12) {
            EXPECT_EQ(s.pickups, 1u);
        }
        EXPECT_EQ(layer->getHitEffectsShown(c.kind), 1);
    }
}

TEST_F(HitEffectsTest, UnknownKindsAndTheOriginShowNothing)
{
    for (int kind : {-1, 5, 6, 9, 10, 11, 16, 20, 30, 33, 50, 99, 102, 500}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Shown s = request(kind);
        EXPECT_EQ(s.effectSprites + s.bulletSprites + s.bursts, 0u);
    }
    runSeconds(0.2f);
    // The match with the origin has a tolerance: 0.005 off on both axes still draws nothing, while
    // 0.02 off on one axis draws.
    Shown s = request(2, Vec2(0.005f, -0.005f));
    EXPECT_EQ(s.effectSprites + s.bursts, 0u) << "callers with no point pass the origin";
    s = request(2, Vec2(0.02f, 0));
    EXPECT_EQ(s.effectSprites, 1u);
}

TEST_F(HitEffectsTest, RateLimitedKindsShowOncePerWindow)
{
    struct Case {
        int kind;
        int power;
        float window;
    } cases[] = {{0, 0, 0.05f}, {7, 0, 0.05f}, {100, 0, 0.05f}, {8, 0, 0.08f}, {8, 3, 0.05f}, {8, 7, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at power " + std::to_string(c.power));
        layer->setPowerLevel(c.power);
        runSeconds(0.2f);
        // Kind 8 comes up three times and its count runs on through the battle, so the checks are
        // relative to this reading.
        int before = layer->getHitEffectsShown(c.kind);
        request(c.kind);
        request(c.kind);
        EXPECT_EQ(layer->getHitEffectsShown(c.kind), before + 1);
        // Short of the window, then past it.
        runFrames(1, 0.9f * c.window);
        request(c.kind);
        EXPECT_EQ(layer->getHitEffectsShown(c.kind), before + 1);
        // 0.9 + 0.2 makes 1.1 windows since the effect last showed; for 0.08 s that is 0.072 +
        // 0.016 = 0.088 s. The refused request in between must not restart the window, or this one
        // would be refused too.
        runFrames(1, 0.2f * c.window);
        request(c.kind);
        EXPECT_EQ(layer->getHitEffectsShown(c.kind), before + 2);
    }
}

TEST_F(HitEffectsTest, BurstsAreCappedByThePlayerLayerExceptForTheLoudest)
{
    for (int i = 0; i < 9; ++i) layer->getPlayerLayer()->addChild(Node::create());
    ASSERT_GT(layer->getPlayerLayer()->getChildrenCount(), 9u);
    struct Case {
        int kind;
        std::size_t bursts;
    } cases[] = {{0, 0}, {2, 0}, {13, 0}, {7, 1}, {8, 1}, {101, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        runSeconds(0.2f);
        std::size_t before = layer->getPlayerLayer()->getChildrenCount();
        layer->addHitEffect(Vec2(100, 100), c.kind);
        EXPECT_EQ(layer->getPlayerLayer()->getChildrenCount() - before, c.bursts);
    }
}

TEST_F(HitEffectsTest, ASmallShipDownCountsAgainstTheWaveUnlessAReleaseIsPending)
{
    layer->setWaveLeft(5);
    layer->setFormationPending(false);
    request(14);
    EXPECT_EQ(layer->getWaveLeft(), 4);
    layer->setFormationPending(true);
    request(14);
    EXPECT_EQ(layer->getWaveLeft(), 4);
}

TEST_F(HitEffectsTest, TheFirstDropIsPowerAndLaterOnesAreRare)
{
    struct Case {
        const char* name;
        int betterDrops;
        float chance;
    } cases[] = {{"plain", 0, 0.125f}, {"better drops", 1, 0.225f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endBattle();
        GameLayer::propStatus[4] = c.betterDrops;
        startBattle(0);
        // Seeded after startBattle, so random numbers drawn during start-up cannot shift the
        // sequence measured below.
        seedRandom(7);
        layer->slayLogic(Vec2(200, 300), 1);
        ASSERT_EQ(layer->getPickups().size(), 1u);
        EXPECT_EQ(static_cast<BullMenoy*>(layer->getPickups()[0])->getBtype(), 1);
        EXPECT_EQ(layer->getLastDropType(), 1);
        int counts[6] = {};
        const int tries = 4000;
        for (int i = 0; i < tries; ++i) {
            std::size_t before = layer->getPickups().size();
            layer->slayLogic(Vec2(200, 300), 1);
            // No frames run in this loop, so pickups pile up and a longer list has the new one at
            // its back. The type indexes counts directly and has to stay within 0 to 5.
            if (layer->getPickups().size() > before) ++counts[static_cast<BullMenoy*>(layer->getPickups().back())->getBtype()];
        }
        int drops = counts[1] + counts[3] + counts[4] + counts[5];
        // For the plain case 4000 tries at 0.125 give about 500 drops, and 420 to 580 pass. The
        // shares below are taken of the drops, not of the tries, and add up to 1.
        EXPECT_NEAR(drops / static_cast<float>(tries), c.chance, 0.02f);
        EXPECT_EQ(counts[0] + counts[2], 0) << "no coins or record notices are dropped";
        EXPECT_NEAR(counts[1] / static_cast<float>(drops), 0.60f, 0.06f);
        EXPECT_NEAR(counts[3] / static_cast<float>(drops), 0.15f, 0.05f);
        EXPECT_NEAR(counts[5] / static_cast<float>(drops), 0.15f, 0.05f);
        EXPECT_NEAR(counts[4] / static_cast<float>(drops), 0.10f, 0.04f);
    }
}

} // namespace
