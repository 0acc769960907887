/*
 * Flies the player's plane through a running battle with made-up touches and stepped time, and
 * checks dragging, banking, changing shape, damage, shields and touch priority. Setup starts a
 * battle and drops the shield the plane enters with, so that hits count at once; tests about that
 * shield start the battle again to get it back. The plane belongs to the current battle, so after
 * ending one and starting another the hero pointer has to be fetched again before use. Most timing
 * checks look just before and just after a limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "engine/app/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/battle/BattleFixture.h"
#include "player/Hero.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

SpriteFrame* frame(const std::string& name) { return SpriteFrameCache::getInstance().getSpriteFrameByName(name); }

// A flame configured in code, for when the art has no flame definition.
class Flame : public JoniyNode {
public:
    static Flame* create()
    {
        auto* f = new Flame();
        f->initWithTotalParticles(10);
        // The nonzero rate lets the deforming test see it fall to 0 and come back to 500.
        f->setEmissionRate(500);
        f->autorelease();
        return f;
    }
};

class HeroTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(0);
        hero = layer->getHero();
        ASSERT_NE(hero, nullptr);
        // A starting battle leaves the plane invulnerable, and without this the damage tests would
        // see no loss of life.
        hero->setInvulnerable(false);
    }

    /// Runs a little script: "tap", "down X Y", "move X Y", "up", "wait SECONDS".
    void play(const std::vector<std::string>& script)
    {
        // Lines run in order against the same battle, so touches and waits add up as they would in
        // play. A word that matches none of the branches does nothing.
        for (const std::string& line : script) {
            std::istringstream in(line);
            std::string word;
            // Words without numbers leave both values at 0, so a bare "up" lifts the finger at (0,
            // 0). Scripts that use it therefore depend on the finger lifting, not on where it
            // does.
            float a = 0, b = 0;
            in >> word >> a >> b;
            if (word == "tap") {
                // No time passes between the two halves of a tap, so the gap between taps comes
                // entirely from the "wait" lines.
                touch(Phase::Began, 240, 300);
                touch(Phase::Ended, 240, 300);
            } else if (word == "down") {
                touch(Phase::Began, a, b);
            } else if (word == "move") {
                touch(Phase::Moved, a, b);
            } else if (word == "up") {
                touch(Phase::Ended, a, b);
            } else if (word == "wait") {
                runSeconds(a);
            }
        }
    }

    Hero* hero = nullptr;
};

TEST_F(HeroTest, ADoubleTapWithinOneSecondAsksForTheSlayAttackOnce)
{
    // Two taps within a second make a pair, and a completed pair is used up: three taps give one
    // request and four give two. A drag of 10 points spoils the first tap, while a wiggle of 1
    // point stays below the drag threshold and leaves it valid.
    struct Case {
        const char* name;
        std::vector<std::string> script;
        int slayRequests;
    } cases[] = {
        {"two taps 0.8 s apart", {"tap", "wait 0.8", "tap"}, 1},
        {"a third tap starts afresh", {"tap", "wait 0.8", "tap", "wait 0.3", "tap"}, 1},
        {"and a fourth completes it", {"tap", "wait 0.8", "tap", "wait 0.3", "tap", "wait 0.3", "tap"}, 2},
        {"taps too far apart", {"tap", "wait 1.1", "tap"}, 0},
        {"a drag between the taps", {"down 240 300", "move 250 300", "up", "wait 0.2", "tap"}, 0},
        {"a small wiggle does not count as a drag", {"down 240 300", "move 241 300", "up", "wait 0.2", "tap"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new battle for each row keeps a pending tap or an earlier request from reaching the
        // next count.
        endBattle();
        startBattle(0);
        hero = layer->getHero();
        hero->setInvulnerable(false);
        play(c.script);
        EXPECT_EQ(hud->chargeRequests, c.slayRequests);
    }
}

TEST_F(HeroTest, TouchesAreIgnoredWhileFlyingItselfOrOutOfPlay)
{
    struct Case {
        const char* name;
        bool isMiddle;
        _GameStatus status;
        bool alive;
    } cases[] = {{"super attack flight", true, kGamePlaying, true},
                 {"paused", false, kGamePaused, true},
                 {"dead", false, kGamePlaying, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same plane serves all three rows, so its place and the three conditions are set
        // afresh each time, leaving just one reason for the touch to be ignored.
        hero->setPosition(240, 200);
        hero->setIsMiddle(c.isMiddle);
        hero->setAlive(c.alive);
        layer->setGameStatus(c.status);
        // An accepted drag would add 20 on both axes and end at (260, 220).
        play({"down 240 300", "move 260 320", "up"});
        EXPECT_EQ(hero->getPosition(), Vec2(240, 200));
    }
}

TEST_F(HeroTest, SmallStepsAddUpUntilOneAxisPassesTwoPoints)
{
    hero->setPosition(240, 200);
    touch(Phase::Began, 100, 100);
    // A step of 1.5 points is too small to move the plane, but it is remembered and not dropped.
    touch(Phase::Moved, 101.5f, 100);
    EXPECT_EQ(hero->getPosition(), Vec2(240, 200));
    // The distance is now 103 - 100 = 3, more than 2, and the plane moves by the full 3 points,
    // not just by the latest 1.5.
    touch(Phase::Moved, 103, 100);
    EXPECT_EQ(hero->getPosition(), Vec2(243, 200));
    touch(Phase::Moved, 103, 98);
    EXPECT_EQ(hero->getPosition(), Vec2(243, 200)) << "exactly 2 points is not more than 2";
    // The 2 points held back a moment ago count here as well: 100 - 97.5 = 2.5 passes the limit,
    // so y goes from 200 to 197.5.
    touch(Phase::Moved, 103, 97.5f);
    EXPECT_EQ(hero->getPosition(), Vec2(243, 197.5f));
}

TEST_F(HeroTest, ACancelledTouchEndsTheDragSoTheNextOneWorks)
{
    hero->setPosition(240, 200);
    touch(Phase::Began, 100, 100);
    touch(Phase::Cancelled, 100, 100);
    EXPECT_FALSE(hero->isDragging());
    // The pause is longer than the one-second double-tap window, so the next touch cannot be taken
    // for the second half of a double tap.
    runSeconds(1.2f);
    play({"down 100 100", "move 110 100", "up"});
    EXPECT_EQ(hero->getPosition(), Vec2(250, 200));
}

TEST_F(HeroTest, ThePlaneStaysOnTheBattlefield)
{
    // The plane's position is held to 0..480 across and 0..800 up, each axis by itself: 470 + 30
    // would be 500 and stops at 480. The last row stays inside and moves by the full drag.
    struct Case {
        Vec2 start, drag, end;
    } cases[] = {
        {{470, 200}, {30, 0}, {480, 200}}, {{10, 200}, {-30, 0}, {0, 200}},  {{240, 790}, {0, 30}, {240, 800}},
        {{240, 10}, {0, -30}, {240, 0}},   {{470, 790}, {30, 30}, {480, 800}}, {{240, 400}, {20, -20}, {260, 380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " by " << c.drag.x << "," << c.drag.y);
        hero->setPosition(c.start);
        // The finger goes down in the same spot wherever the plane is, because a drag moves the
        // plane by the finger's travel and not to the finger.
        touch(Phase::Began, 200, 400);
        touch(Phase::Moved, 200 + c.drag.x, 400 + c.drag.y);
        // Lifting the finger ends the drag, so the next row begins a new one measured from its own
        // starting point.
        touch(Phase::Ended, 200 + c.drag.x, 400 + c.drag.y);
        EXPECT_EQ(hero->getPosition(), c.end);
    }
}

TEST_F(HeroTest, ThePlaneBanksIntoItsMovesAndLevelsOutAfterwards)
{
    // The bank numbers are 4 for right and 2 for left, with 4 more when the plane is deformed,
    // giving 8 and 6. A deformed plane also levels out on a different frame for each side.
    struct Case {
        const char* name;
        bool deformed;
        float dx;
        int bank;
        const char* levelFrame;
    } cases[] = {
        {"right", false, 10, 4, "p_0_0_0.png"},
        {"left", false, -10, 2, "p_0_0_0.png"},
        {"right, deformed", true, 10, 8, "p_0_0_60.png"},
        {"left, deformed", true, -10, 6, "p_0_0_15.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shape carries over within a battle, so each row starts a new one in the plain shape.
        endBattle();
        startBattle(0);
        hero = layer->getHero();
        if (c.deformed) {
            hero->toDeform();
            // The change takes 61 x 0.02 = 1.22 s, and 1.4 s leaves room for it to finish. Banking
            // is tested only once that animation is over.
            runSeconds(1.4f); // 61 frames of 0.02 s
            ASSERT_TRUE(hero->isDeformed());
            ASSERT_FALSE(hero->isAnimPlaying());
        }
        touch(Phase::Began, 200, 400);
        // Ten points in one step is past the 2-point threshold, so the bank begins within this
        // call and can be checked without running any time.
        touch(Phase::Moved, 200 + c.dx, 400);
        EXPECT_EQ(hero->getTurnAnim(), c.bank);
        EXPECT_TRUE(hero->isAnimPlaying());
        // The finger is still down here: it is the lack of further drag steps that levels the
        // plane, not the end of the touch.
        runSeconds(0.5f); // the bank ends, 0.1 s pass with no drag step, the level-out plays
        EXPECT_EQ(hero->getTurnAnim(), -1);
        EXPECT_FALSE(hero->isAnimPlaying());
        EXPECT_EQ(hero->getDisplayFrame(), frame(c.levelFrame));
        EXPECT_EQ(hero->getShadow()->getDisplayFrame(), frame(c.levelFrame));
    }
}

TEST_F(HeroTest, BankingTheSameWayAgainDoesNotRestartTheAnimation)
{
    hero->toRight();
    unsigned running = hero->numberOfRunningActions();
    // The repeated call must leave the running animation alone. A second one stacked on top would
    // show in the action count.
    hero->toRight();
    EXPECT_EQ(hero->numberOfRunningActions(), running);
    EXPECT_EQ(hero->getTurnAnim(), 4);
    // The opposite direction takes over at once, without waiting for the right bank to end.
    hero->toLeft();
    EXPECT_EQ(hero->getTurnAnim(), 2);
}

TEST_F(HeroTest, DeformingTogglesTheShapeAndDimsTheFlames)
{
    // A flame is added just for a tag that has none, so the test works whether or not the art
    // already supplied one.
    for (int tag : Hero::kFlameTags)
        if (!hero->getChildByTag(tag)) hero->addChild(Flame::create(), -100, tag);
    // Both flames must be in place before this is called, because the result of the cast is used
    // directly.
    auto rate = [&](int i) {
        return dynamic_cast<ParticleSystem*>(hero->getChildByTag(Hero::kFlameTags[i]))->getEmissionRate();
    };
    hero->toDeform();
    // The shape flag flips at the start of the change, while the flames stay at rate 0 until the
    // animation has run its course.
    EXPECT_TRUE(hero->isDeformed());
    EXPECT_FLOAT_EQ(rate(0), 0);
    EXPECT_FLOAT_EQ(rate(1), 0);
    runSeconds(1.4f);
    EXPECT_FLOAT_EQ(rate(0), 500);
    EXPECT_FLOAT_EQ(rate(1), 500);
    EXPECT_EQ(hero->getDisplayFrame(), frame("p_0_0_60.png"));
    // The second call runs the change the other way, so the plane ends on p_0_0_0.png where it
    // began.
    hero->toDeform(); // deformed already: changes back
    EXPECT_FALSE(hero->isDeformed());
    runSeconds(1.4f);
    EXPECT_EQ(hero->getDisplayFrame(), frame("p_0_0_0.png"));
}

TEST_F(HeroTest, DamageCountsOnlyInNormalFlightWithoutAShield)
{
    // Each of the first four rows has a single reason to block the hit, so life stays at 130. An
    // ordinary hit gives 130 - 30 = 100, and a hit of 200 stops at 0 instead of going to -70.
    struct Case {
        const char* name;
        bool shielded;
        _GameStatus status;
        _ActionState action;
        float amount;
        float lifeAfter;
        bool sound;
    } cases[] = {
        {"shielded", true, kGamePlaying, kActionNormal, 30, 130, false},
        {"paused", false, kGamePaused, kActionNormal, 30, 130, false},
        {"super attack", false, kGamePlaying, kActionBs, 30, 130, false},
        {"slay attack", false, kGamePlaying, kActionSlay, 30, 130, false},
        {"a hit", false, kGamePlaying, kActionNormal, 30, 100, true},
        // No hurt sound, but the explosion's sound shares the same window.
        {"a fatal hit", false, kGamePlaying, kActionNormal, 200, 0, true},
    };
    // Life, shield, action and status are set again for each row, but a dead plane is not brought
    // back. The fatal row therefore has to stay last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setLifeTotalPoints(130);
        hero->setLifePoints(130);
        hero->setInvulnerable(c.shielded);
        hero->setActionState(c.action);
        layer->setGameStatus(c.status);
        runSeconds(0.2f); // the hit-sound window is open again
        // A played sound shows itself by setting the short timer back below this reading, so the
        // reading must be taken after the wait and right before the hit.
        float soundTimer = SoundManger::getShortTimer();
        hero->beDamage(c.amount);
        EXPECT_FLOAT_EQ(hero->getLifePoints(), c.lifeAfter);
        EXPECT_EQ(SoundManger::getShortTimer() < soundTimer, c.sound);
        bool fatal = c.lifeAfter == 0;
        EXPECT_EQ(hero->isAlive(), !fatal);
        EXPECT_EQ(hero->isVisible(), !fatal);
        if (fatal) {
            EXPECT_EQ(layer->getGameStatus(), kGameDying);
            hero->beDamage(10); // the wreck takes no more
            EXPECT_FLOAT_EQ(hero->getLifePoints(), 0);
        }
    }
}

TEST_F(HeroTest, TheEnteringShieldHoldsForFourSeconds)
{
    // Setup has already cleared the shield flag, so a new battle is needed to see the shield as
    // the game raises it.
    endBattle();
    startBattle(0);
    hero = layer->getHero();
    EXPECT_TRUE(hero->isInvulnerable());
    // Counted while the shield is up, so that its end can be seen as exactly one child fewer. The
    // checks at 3.9 s and 4.1 s fall on either side of the four seconds.
    std::size_t withShield = hero->getChildrenCount();
    runSeconds(3.9f);
    EXPECT_TRUE(hero->isInvulnerable());
    runSeconds(0.2f);
    EXPECT_FALSE(hero->isInvulnerable());
    EXPECT_EQ(hero->getChildrenCount(), withShield - 1) << "the shield sprite is gone";
}

TEST_F(HeroTest, ARevivedHeroIsWholeAndShieldedAtTheStart)
{
    // Moving away from the starting place first makes the return to (240, 200) visible.
    hero->setPosition(100, 600);
    hero->beDamage(1000);
    ASSERT_FALSE(hero->isAlive());
    // The fatal hit changed the game status to dying, and damage counts only while playing.
    // Without this line the later hits would be ignored for the wrong reason and the last check
    // would fail.
    layer->setGameStatus(kGamePlaying);
    hero->reLive();
    EXPECT_TRUE(hero->isAlive());
    EXPECT_FLOAT_EQ(hero->getLifePoints(), hero->getLifeTotalPoints());
    EXPECT_EQ(hero->getPosition(), Vec2(240, 200));
    runSeconds(1.1f);
    EXPECT_TRUE(hero->isVisible()) << "visible again once the blinking is over";
    hero->beDamage(50);
    EXPECT_FLOAT_EQ(hero->getLifePoints(), hero->getLifeTotalPoints());
    runSeconds(2.8f);
    hero->beDamage(50);
    EXPECT_FLOAT_EQ(hero->getLifePoints(), hero->getLifeTotalPoints()) << "3.9 s after revival";
    // 1.1 + 2.8 + 0.2 = 4.1 s since revival, just past the shield's end, so this time the 50
    // points come off.
    runSeconds(0.2f);
    hero->beDamage(50);
    EXPECT_FLOAT_EQ(hero->getLifePoints(), hero->getLifeTotalPoints() - 50);
}

// The shields and the glow sit on the plane's centre; the shields glow
// additively and are drawn upside down, the glow is drawn normally.
TEST_F(HeroTest, ShieldsAndGlowSitOnThePlanesCentre)
{
    struct Case {
        const char* name;
        bool afterEntry; // wait for the entering shield to go first
        // The actions capture by reference, so they reach the plane of the battle started inside
        // the loop, not the one that was current when the table was built.
        std::function<void()> raise;
    } cases[] = {
        {"entering the stage", false, [] {}},
        {"revival", true, [&] { hero->reLive(); }},
        {"shield pickup", true, [&] { hero->doInvulnerability(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endBattle();
        startBattle(0);
        hero = layer->getHero();
        if (c.afterEntry) {
            // Waiting past the four seconds removes the entering shield, so the shield found below
            // is the one the row raised.
            runSeconds(4.2f);
            ASSERT_FALSE(hero->isInvulnerable());
        }
        c.raise();
        ASSERT_TRUE(hero->isInvulnerable());
        Size s = hero->getContentSize();
        Vec2 centre(s.width * 0.5f, s.height * 0.5f);
        Sprite* shield = nullptr;
        Sprite* glow = nullptr;
        for (Node* n : hero->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(n);
            // Children that are no sprites, and ActionSprites, are passed over. The rest are told
            // apart by looks: the shield shows e15.png, and the glow is another sprite with an
            // action running.
            if (!sprite || dynamic_cast<ActionSprite*>(n)) continue;
            if (sprite->getDisplayFrame() == frame("e15.png")) shield = sprite;
            else if (sprite->numberOfRunningActions() > 0) glow = sprite;
        }
        ASSERT_NE(shield, nullptr);
        EXPECT_TRUE(shield->isFlipY());
        EXPECT_EQ(shield->getBlendFunc(), BlendFunc::additive());
        EXPECT_EQ(shield->getPosition(), centre);
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->isFlipY());
        EXPECT_EQ(glow->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
        EXPECT_EQ(glow->getPosition(), centre);
    }
}

// The plane is ahead of ordinary handlers (priority 50) and keeps what it claims.
TEST_F(HeroTest, ThePlaneTakesTouchesBeforeLaterHandlers)
{
    // The counter claims what it is offered, just as the plane does, and records whether a touch
    // got that far.
    struct Counter : TargetedTouchHandler {
        int began = 0;
        bool onTouchBegan(Touch*) override
        {
            ++began;
            return true;
        }
    };
    // Lower numbers are served first: at 49 the counter comes before the plane's 50 and sees the
    // touch, at 51 the plane has already claimed it.
    struct Case {
        const char* name;
        int priority;
        int seen;
    } cases[] = {{"a handler ahead of the plane", 49, 1}, {"a handler behind the plane", 51, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counter counter;
        TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
        touches.addTargetedDelegate(&counter, c.priority, false);
        touch(Phase::Began, 240, 300);
        touch(Phase::Ended, 240, 300);
        // The counter lives on the stack of this pass, so it must leave the dispatcher before the
        // pass ends or the dispatcher would keep a dangling pointer.
        touches.removeDelegate(&counter);
        EXPECT_EQ(counter.began, c.seen);
        EXPECT_FALSE(hero->isDragging());
    }
}

TEST_F(HeroTest, TheShieldPickupLastsEightSeconds)
{
    runSeconds(4.2f); // the entering shield is over
    hero->doInvulnerability();
    // The eight seconds run from the pickup: at 7.9 s the shield still holds, at 8.1 s it is gone.
    runSeconds(7.9f);
    EXPECT_TRUE(hero->isInvulnerable());
    runSeconds(0.2f);
    EXPECT_FALSE(hero->isInvulnerable());
}

TEST_F(HeroTest, AnEarlierShieldStillEndsOnItsOwnTimer)
{
    endBattle();
    startBattle(0);
    hero = layer->getHero();
    // Picked up at 3 s, the second shield would by itself last until 11 s. Both shields share one
    // flag, though, and the entering one clears it at 4 s, so at 4.1 s the plane can be hit.
    runSeconds(3);
    hero->doInvulnerability();
    runSeconds(1.1f);
    EXPECT_FALSE(hero->isInvulnerable()) << "the entering shield's end drops the flag";
}

TEST_F(HeroTest, TheWingPlaneTakesNoTouches)
{
    endBattle();
    // Starting with 2 gives a battle with an attached plane, which is a Hero as well. That is why
    // the tests must tell it from the main plane in what it registers and carries.
    startBattle(2);
    Hero* wing = dynamic_cast<Hero*>(layer->getAttachPlanes()[0]);
    ASSERT_NE(wing, nullptr);
    EXPECT_FALSE(Director::getInstance().getTouchDispatcher().hasDelegate(wing));
    EXPECT_TRUE(Director::getInstance().getTouchDispatcher().hasDelegate(layer->getHero()));
    EXPECT_EQ(wing->getChildrenCount(), 0u) << "no shield, glow or flames of its own";
}

TEST_F(HeroTest, TheWingPlaneMirrorsTheHerosAnimations)
{
    endBattle();
    startBattle(2);
    hero = layer->getHero();
    Hero* wing = dynamic_cast<Hero*>(layer->getAttachPlanes()[0]);
    // Just the main plane is told to change shape, and the wing plane starts its own animation
    // within the same call.
    hero->toDeform();
    EXPECT_TRUE(wing->isAnimPlaying());
    runSeconds(1.4f);
    // The wing plane plays the same step with its own art, ending on number 60 of the p_2_0 frames
    // where the main plane uses p_0_0.
    EXPECT_EQ(wing->getDisplayFrame(), frame("p_2_0_60.png"));
    EXPECT_EQ(wing->getShadow()->getDisplayFrame(), frame("p_2_0_60.png"));
}

TEST_F(HeroTest, TheHitSquareIsThirtyPointsAtTheCentre)
{
    Size s = hero->getContentSize();
    // The square reaches 15 points from the centre on each side, whatever the size of the picture.
    EXPECT_EQ(hero->getLocalRect(), Rect(s.width * 0.5f - 15, s.height * 0.5f - 15, 30, 30));
    hero->setPosition(240, 200);
    // A bullet box of at most 10 points centred near the hero's centre.
    EXPECT_TRUE(hero->isCollon(Rect(0, 0, 40, 40), Vec2(259, 200), 1, 1, 0, true));
    // The square's 15 points and half the bullet's box, 5, make 20: at x 259 the centres are 19
    // apart and overlap, at 261 they are 21 apart and miss.
    EXPECT_FALSE(hero->isCollon(Rect(0, 0, 40, 40), Vec2(261, 200), 1, 1, 0, true));
}

} // namespace
