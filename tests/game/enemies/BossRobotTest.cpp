// The boss on the generated art: its schedule (entry, slides between the
// screen halves, the turns through its pattern list and the fire permission),
// the turret stream between patterns, and every fire pattern's steps,
// bullets and geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "effects/Particles.h"
#include "enemies/BossRobot.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/FieldFixture.h"
#include "support/LogCapture.h"
#include "projectiles/Bull2.h"
#include "projectiles/Bull4.h"
#include "projectiles/Bull5.h"
#include "projectiles/Bull9.h"

using namespace engine;
using testing_support::kFrame;

namespace {

constexpr float kDamage = 7;
constexpr int kGroupTag = 42;

/// Direction of a motion in degrees, 0 up, clockwise (the patterns' angles).
float headingOf(Vec2 d)
{
    float a = std::atan2(d.x, d.y) * 180.0f / kPi;
    return a < 0 ? a + 360 : a;
}

/// Class and kind of a bullet, as "Bull2:4".
std::string kindOf(Node* n)
{
    auto* b = dynamic_cast<BullBase*>(n);
    if (!b) return "node";
    const char* cls = dynamic_cast<Bull2*>(n) ? "Bull2" : dynamic_cast<Bull3*>(n) ? "Bull3"
                    : dynamic_cast<Bull9*>(n) ? "Bull9" : "BullBase";
    return std::string(cls) + ":" + std::to_string(b->getBtype());
}

/// Bullets [from, to) of a list, as runs of equal kinds: "2xBullBase:5 2xBull3:5".
std::string volleyOf(const RefVector<Node>& list, std::size_t from, std::size_t to)
{
    std::ostringstream out;
    for (std::size_t i = from; i < to;) {
        std::string k = kindOf(list[i]);
        std::size_t j = i;
        while (j < to && kindOf(list[j]) == k) ++j;
        out << (i > from ? " " : "") << (j - i) << "x" << k;
        i = j;
    }
    return out.str();
}

class BossTest : public FieldTest {
protected:
    /// A boss of size class and kind on its own frame, on stage at `at`, allowed to fire.
    /// A manual boss does not run its own step: the test calls toFire (or update) itself.
    BossRobot* boss(int size, int type, Vec2 at, std::vector<int> codes, bool manual = false)
    {
        char name[32];
        std::snprintf(name, sizeof name, "e%dt%dp0.png", type, size);
        BossRobot* b = BossRobot::createRobot(name, &field, 0, codes.empty() ? 0 : codes[0], type, size);
        if (!b) return nullptr;
        for (int c : codes) b->addNewBullet(c);
        b->setPosition(at);
        b->setIsCanFire(true);
        b->setEnemyDemage(kDamage);
        b->setNewTag(kGroupTag);
        b->setLift(1e6f);
        place(b, 10);
        if (manual) b->unscheduleUpdate();
        return b;
    }

    std::size_t handed() const { return field.bullets[1].size(); }

    /// Takes every bullet off the field and out of the record.
    void clearBullets()
    {
        for (Node* n : field.bullets[1]) n->removeFromParent();
        field.bullets[1].clear();
    }

    /// Frames until `done` holds (at most `limit`); the number of frames run.
    template <class Done>
    int runUntil(Done done, int limit)
    {
        int n = 0;
        while (!done() && n < limit) {
            runFrames(1);
            ++n;
        }
        return n;
    }
};

// --- the schedule -------------------------------------------------------------

TEST_F(BossTest, AMissingBodyFrameMakesNoBoss)
{
    testing_support::LogCapture logs;
    EXPECT_EQ(BossRobot::createRobot("e9t9p0.png", &field, 0, 0, 9, 3), nullptr);
    EXPECT_FALSE(logs.text().empty());
}

TEST_F(BossTest, TheFirstPatternBoughtIsTheFirstToRunAndTheBattleSkipsItsHullInContactTests)
{
    BossRobot* b = BossRobot::createRobot("e1t2p0.png", &field, 0, 16, 1, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getNoContact());
    EXPECT_EQ(b->getBullType(), 16) << "until a pattern is bought";
    for (int code : {4, 12, 9}) b->addNewBullet(code);
    EXPECT_EQ(b->getBullType(), 4);
    EXPECT_EQ(b->getBulletList(), (std::vector<int>{4, 12, 9}));
    EXPECT_EQ(b->getBulletIndex(), 0);
    EXPECT_EQ(b->getDelayTimeo(), 0);
}

TEST_F(BossTest, DamageIsIgnoredUntilTheEntryStep)
{
    BossRobot* b = boss(2, 1, {240, 900}, {5});
    ASSERT_NE(b, nullptr);
    b->setDelayTimeo(0.5f); // the level script holds this one back
    b->setLift(100);
    runFrames(10);
    for (int part : {Robot::kPartBody, Robot::kPartLeft, Robot::kPartRight}) {
        SCOPED_TRACE(testing::Message() << "part " << part);
        b->beDamage(15, part);
        EXPECT_FLOAT_EQ(b->getLift(), 20);
        EXPECT_FLOAT_EQ(b->getLeftLift(), 40);
        EXPECT_FLOAT_EQ(b->getRightLift(), 40);
    }
    EXPECT_EQ(b->getBossStatus(), BossRobot::kEntering);
    int frames = runUntil([&] { return b->getBossStatus() != BossRobot::kEntering; }, 120);
    EXPECT_NEAR((frames + 10) * kFrame, 0.5f, 1.5f * kFrame) << "the entry step comes after the script's delay";
    EXPECT_EQ(b->getBossStatus(), BossRobot::kFiring);
    b->beDamage(15, Robot::kPartBody);
    EXPECT_FLOAT_EQ(b->getLift(), 5);
    // It glides down over a second to somewhere between 550 and 700, keeping its x.
    runFrames(62);
    EXPECT_FLOAT_EQ(b->getPositionX(), 240);
    EXPECT_GE(b->getPositionY(), 550);
    EXPECT_LE(b->getPositionY(), 700);
}

TEST_F(BossTest, EachRoundOfThePatternListEndsWithTheFirePermissionCleared)
{
    struct Case {
        const char* name;
        std::vector<int> codes;
        // After each of the first passes between patterns: the code up next and whether it may fire.
        std::vector<std::pair<int, bool>> passes;
    } cases[] = {
        {"one entry: every pass wraps", {13}, {{13, false}, {13, false}}},
        {"two entries: every second pass wraps", {13, 14}, {{14, true}, {13, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBullets();
        BossRobot* b = boss(1, 2, {240, 650}, c.codes);
        ASSERT_NE(b, nullptr);
        for (std::size_t pass = 0; pass < c.passes.size(); ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            runUntil([&] { return b->getBossStatus() == BossRobot::kBetween; }, 1200);
            runUntil([&] { return b->getBossStatus() != BossRobot::kBetween; }, 1200);
            EXPECT_EQ(b->getBullType(), c.passes[pass].first);
            EXPECT_EQ(b->getIsCanFire(), c.passes[pass].second);
            EXPECT_EQ(b->getBulletIndex(), c.passes[pass].first == c.codes[0] ? 0 : 1);
            // Whatever happens in the first pass, the script's list stays as bought.
            EXPECT_EQ(b->getBulletList(), c.codes);
            b->setIsCanFire(true);
        }
        b->removeFromParent();
    }
}

TEST_F(BossTest, WithoutFirePermissionABossOnlySlidesUntilTheBattleGivesItBack)
{
    BossRobot* b = boss(1, 2, {240, 650}, {13});
    ASSERT_NE(b, nullptr);
    auto fans = [&] {
        int n = 0;
        for (Node* x : field.bullets[1]) n += kindOf(x) == "BullBase:5";
        return n;
    };
    runUntil([&] { return fans() > 0; }, 300);
    ASSERT_EQ(fans(), 5);
    runUntil([&] { return !b->getIsCanFire(); }, 60);
    runFrames(600);
    EXPECT_EQ(fans(), 5) << "ten seconds without permission: no second fan";
    EXPECT_TRUE(b->getIsMoving() || b->getBossStatus() == BossRobot::kBetween);
    b->setIsCanFire(true); // the battle has seen none of its bullets left
    runUntil([&] { return fans() > 5; }, 900);
    EXPECT_EQ(fans(), 10);
}

TEST_F(BossTest, ChainLightningRecentresABossStandingOffCentreFirst)
{
    BossRobot* b = boss(2, 3, {239, 640}, {9});
    ASSERT_NE(b, nullptr);
    bool sawRecentring = false;
    Vec2 slideFrom;
    int slideFrames = 0;
    auto mines = [&] { return b->getChainLightning() ? b->getChainLightning()->getSpawnCount() : 0; };
    for (int f = 0; f < 1200 && mines() == 0; ++f) {
        if (b->getBossStatus() == BossRobot::kRecentring) sawRecentring = true;
        bool wasMoving = b->getIsMoving();
        Vec2 before = b->getPosition();
        runFrames(1);
        if (!wasMoving && b->getIsMoving()) slideFrom = before;
        if (b->getIsMoving()) ++slideFrames;
        EXPECT_TRUE(b->getPositionX() == 239 || b->getIsMoving() || b->getPositionX() == 240);
    }
    ASSERT_GT(mines(), 0) << "the chain lightning never started";
    EXPECT_TRUE(sawRecentring);
    EXPECT_EQ(b->getPositionX(), 240) << "mines are laid only from the exact centre";
    ASSERT_GT(slideFrames, 0);
    float speed = slideFrom.distance(b->getPosition()) / (static_cast<float>(slideFrames) * kFrame);
    EXPECT_NEAR(speed, BossRobot::kSlideSpeed, 3) << "recentring slides at 60 points a second";
    EXPECT_FALSE(b->getMoveAfterStep()) << "the boss stays put while the mines are laid";
}

TEST_F(BossTest, AnAimedPatternKeepsTheBossSlidingWhileAStillPatternHoldsIt)
{
    struct Case {
        int code;
        bool slides;
    } cases[] = {{1, true}, {7, true}, {5, false}, {17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        clearBullets();
        BossRobot* b = boss(3, 2, {360, 650}, {c.code, c.code});
        ASSERT_NE(b, nullptr);
        b->setTargetPosition(Vec2(240, 100));
        runUntil([&] { return b->getStepCount() > 0; }, 300);
        float x = b->getPositionX();
        int movingFrames = 0;
        for (int f = 0; f < 120 && b->getBullType() == c.code && b->getBulletIndex() == 0; ++f) {
            runFrames(1);
            movingFrames += b->getIsMoving();
        }
        if (c.slides) {
            EXPECT_GT(movingFrames, 30);
            EXPECT_LT(b->getPositionX(), x) << "towards the other half";
        } else {
            EXPECT_EQ(movingFrames, 0);
            EXPECT_EQ(b->getPositionX(), x);
        }
        b->removeFromParent();
    }
}

TEST_F(BossTest, PatternsThatNeedStillnessMakeNoProgressWhileTheBossSlides)
{
    for (int code = 0; code <= BossRobot::kLastPattern; ++code) {
        if (code == 9) continue; // chain lightning has a recentring of its own
        const bool waits = code == 5 || code == 6 || code == 11 || (code >= 13 && code <= 17);
        SCOPED_TRACE(testing::Message() << "code " << code << (waits ? " waits" : " fires"));
        clearBullets();
        BossRobot* b = boss(3, 0, {240, 600}, {code}, true);
        ASSERT_NE(b, nullptr);
        b->setTargetPosition(Vec2(200, 100));
        b->setisNeedAim(true); // past the aiming step of the aimed patterns
        b->toMoveTo(60);
        runFrames(2);
        ASSERT_TRUE(b->getIsMoving());
        for (int step = 0; step < 3; ++step) {
            b->toFire(kFrame);
            runFrames(6);
        }
        bool progressed = handed() > 0 || b->getStepCount() > 0 || b->getBossStatus() == BossRobot::kBetween ||
                          b->getLightning();
        EXPECT_EQ(progressed, !waits);
        // The aimed patterns, the burst and the spark field ask for a slide after their steps.
        if (code <= 1 || code == 3 || code == 4 || code == 7) {
            EXPECT_TRUE(b->getMoveAfterStep());
        }
        b->removeFromParent();
    }
}

TEST_F(BossTest, ABossWithoutTurretsNeverFiresAndOnlySlides)
{
    BossRobot* b = boss(2, 0, {240, 650}, {12, 8});
    ASSERT_NE(b, nullptr);
    b->setLift(100);
    runFrames(1); // the entry step: from now on it can be hurt
    b->beDamage(40, Robot::kPartLeft);
    b->beDamage(40, Robot::kPartRight);
    ASSERT_EQ(b->getFort(Robot::kPartLeft), nullptr);
    ASSERT_EQ(b->getFort(Robot::kPartRight), nullptr);
    ASSERT_TRUE(b->isAlive());
    bool left = false, right = false;
    for (int f = 0; f < 900; ++f) {
        runFrames(1);
        left = left || b->getPositionX() < 240;
        right = right || b->getPositionX() > 240;
    }
    EXPECT_EQ(handed(), 0u);
    EXPECT_EQ(b->getEmitter(), nullptr) << "no pattern ever ran";
    EXPECT_TRUE(left && right) << "it went on sliding from half to half";
}

// --- the turret stream ----------------------------------------------------------

TEST_F(BossTest, BetweenPatternsTheTurretsTurnBackThenStreamShotsStraightDown)
{
    BossRobot* b = boss(3, 0, {240, 600}, {15}, true);
    ASSERT_NE(b, nullptr);
    b->setisNeedAim(true);
    b->getFort(Robot::kPartLeft)->setRotation(30);
    b->toMoveTo(60); // a slide with nothing after it keeps the boss between patterns
    b->changeStatus();
    auto step = [&] {
        b->update(kFrame);
        runFrames(1);
    };
    for (int f = 0; f < 7; ++f) step();
    EXPECT_FALSE(b->getisNeedAim());
    EXPECT_EQ(handed(), 0u) << "the first tick only turns the turrets back";
    for (int f = 0; f < 7; ++f) step();
    EXPECT_FLOAT_EQ(b->getFort(Robot::kPartLeft)->getRotation(), 0);
    ASSERT_EQ(handed(), 3u);
    EXPECT_EQ(volleyOf(field.bullets[1], 0, 3), "3xBullBase:4");
    // Left, right, then middle.
    EXPECT_LT(field.bullets[1][0]->getPositionX(), field.bullets[1][2]->getPositionX());
    EXPECT_LT(field.bullets[1][2]->getPositionX(), field.bullets[1][1]->getPositionX());
    std::vector<Vec2> from;
    for (Node* n : field.bullets[1]) from.push_back(n->getPosition());
    for (int f = 0; f < 30; ++f) runFrames(1);
    for (std::size_t i = 0; i < from.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shot " << i);
        EXPECT_FLOAT_EQ(field.bullets[1][i]->getPositionX(), from[i].x);
        EXPECT_LT(field.bullets[1][i]->getPositionY(), from[i].y);
    }
    EXPECT_EQ(b->getBossStatus(), BossRobot::kBetween);
}

// --- the patterns ------------------------------------------------------------------

struct PatternCase {
    int code;
    int steps;                         // toFire calls until the pattern ends
    std::optional<std::string> volley; // the first step that fires anything
    std::optional<float> heading;      // where the first bullet of it goes (degrees, 0 up, clockwise)
    float tolerance;
    int total;                         // bullets of the whole pattern (-1: not counted)
    bool emitter;                      // the pattern shows the emitter (hidden again at its end)
};

// A class-3 boss at (240, 600) aiming at (240, 100), straight below it. A
// turret's kick-back lasts 0.2 s and it cannot fire again before it is over,
// so the aimed volleys 0.1 s apart come from each turret every third step.
const PatternCase kPatterns[] = {
    {0, 3, "3xBull2:4", 180, 0.5f, 3, false},
    {1, 11, "3xBull2:4", 180, 0.5f, 12, false},
    {2, 1, "12xBull2:6", 180, 0.5f, 12, false},
    {3, 2, "6xBull2:6", 180, 30, 6, false},
    {4, 1, "40xBullBase:9", 180, 60, 40, false},
    {5, 61, "4xBull3:5", 191.31f, 0.5f, 244, false},
    {6, 45, "1xBull9:6 1xBull9:7", std::nullopt, 0, 90, false},
    {7, 51, std::nullopt, std::nullopt, 0, -1, false},
    {8, 6, "20xBull3:4", 0, 0.5f, 120, true},
    {10, 61, "8xBull3:4", 5.73f, 0.5f, 488, true},
    {11, 21, "1xBull3:10", 90, 0.5f, 21, false},
    {12, 11, "10xBull2:10", 0, 0.5f, 110, true},
    {13, 1, "5xBullBase:5", 210, 0.5f, 5, false},
    {14, 1, "7xBullBase:5", 195, 0.5f, 7, false},
    {15, 31, "2xBullBase:4", 180, 0.5f, 62, false},
    {16, 31, "4xBullBase:4", 180, 0.5f, 124, false},
    {17, 61, "2xBullBase:5 2xBull3:5", 180, 0.5f, 244, false},
    {18, 1, std::nullopt, std::nullopt, 0, 0, false},
};

TEST_F(BossTest, EveryPatternFiresItsBulletsStepByStep)
{
    for (const PatternCase& c : kPatterns) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        clearBullets();
        BossRobot* b = boss(3, 0, {240, 600}, {c.code}, true);
        ASSERT_NE(b, nullptr);
        b->setTargetPosition(Vec2(240, 100));
        int steps = 0;
        std::optional<std::string> volley;
        std::optional<float> heading;
        RefPtr<Node> first;
        Vec2 firstFrom;
        while (b->getBossStatus() != BossRobot::kBetween && steps < 200) {
            std::size_t before = handed();
            b->toFire(kFrame);
            ++steps;
            if (!volley && handed() > before) {
                volley = volleyOf(field.bullets[1], before, handed());
                first = field.bullets[1][before];
                firstFrom = first->getPosition();
            }
            if (c.code == 7 && b->getBossStatus() != BossRobot::kBetween) {
                ASSERT_TRUE(b->getLightning());
                EXPECT_TRUE(b->getLightning()->isVisible());
            }
            bool ended = b->getBossStatus() == BossRobot::kBetween;
            int frames = ended ? 3 : std::max(1, static_cast<int>(std::ceil(b->getDelayTimeo() / kFrame - 0.01f)));
            runFrames(frames);
            if (first && !heading && first->getPosition() != firstFrom)
                heading = headingOf(first->getPosition() - firstFrom);
        }
        EXPECT_EQ(steps, c.steps);
        if (c.code != 7) {
            EXPECT_EQ(volley, c.volley);
        }
        if (c.heading) {
            ASSERT_TRUE(heading);
            EXPECT_NEAR(*heading, *c.heading, c.tolerance);
        }
        if (c.total >= 0) {
            EXPECT_EQ(static_cast<int>(handed()), c.total);
        }
        for (Node* n : field.bullets[1]) {
            auto* bullet = static_cast<BullBase*>(n);
            ASSERT_EQ(bullet->getTag(), b->getRobotID()) << "every bullet names its boss";
            ASSERT_EQ(bullet->getNewTag(), kGroupTag);
            ASSERT_FLOAT_EQ(bullet->getDeamage(), kDamage);
        }
        EXPECT_EQ(b->getEmitter() != nullptr, c.emitter);
        if (b->getEmitter()) {
            EXPECT_FALSE(b->getEmitter()->isVisible());
        }
        if (c.code == 7) {
            EXPECT_FALSE(b->getLightning()->isVisible()) << "the spark field goes out with the pattern";
        }
        b->removeFromParent();
    }
}

TEST_F(BossTest, TheRingOfCodeTwoShowsItselfPointByPointWhileItFalls)
{
    struct Point {
        Vec2 offset;
        float delay;
    } ring[] = {
        {{0, 0}, 0},        {{0, 120}, 0.3f},   {{-10, 20}, 0.05f}, {{-10, 100}, 0.25f},
        {{10, 20}, 0.05f},  {{10, 100}, 0.25f}, {{-20, 40}, 0.1f},  {{-20, 80}, 0.2f},
        {{20, 40}, 0.1f},   {{20, 80}, 0.2f},   {{-30, 60}, 0.15f}, {{30, 60}, 0.15f},
    };
    BossRobot* b = boss(1, 0, {240, 600}, {2}, true);
    ASSERT_NE(b, nullptr);
    Vec2 m;
    b->getPoint(Robot::kPartMiddle, m); // the only turret of a class-1 ship
    b->toFire(kFrame);
    ASSERT_EQ(handed(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_EQ(field.bullets[1][i]->getPosition(), m + ring[i].offset);
    }
    for (int f = 1; f <= 21; ++f) {
        runFrames(1);
        float t = (f - 1) * kFrame; // the first frame starts the actions
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(testing::Message() << "point " << i << " at " << t << " s");
            Node* n = field.bullets[1][i];
            if (std::fabs(t - ring[i].delay) > 0.5f * kFrame) {
                EXPECT_EQ(n->isVisible(), t > ring[i].delay);
            }
            if (f > 2) {
                EXPECT_FLOAT_EQ(n->getPositionX(), (m + ring[i].offset).x);
                EXPECT_LT(n->getPositionY(), (m + ring[i].offset).y) << "all of them fall from the start";
            }
        }
    }
}

TEST_F(BossTest, GatherAndBurstCollectsEachTurretsShotsBelowTheBossThenBurstsThemOutwards)
{
    BossRobot* b = boss(3, 1, {240, 650}, {4}, true);
    ASSERT_NE(b, nullptr);
    Vec2 mid, right;
    b->getPoint(Robot::kPartMiddle, mid);
    b->getPoint(Robot::kPartRight, right);
    b->toFire(kFrame);
    ASSERT_EQ(handed(), 40u);
    for (int turret = 0; turret < 2; ++turret) {
        SCOPED_TRACE(turret == 0 ? "middle turret" : "right turret");
        Vec2 m = turret == 0 ? mid : right;
        for (int i = 0; i < 20; ++i) {
            Vec2 ring = field.bullets[1][20 * turret + i]->getPosition() - Vec2(m.x, m.y - 100);
            EXPECT_NEAR(ring.length(), 25, 1e-3) << "shot " << i;
            EXPECT_NEAR(headingOf(ring), i * 0.314f * 180 / kPi, 1e-2) << "shot " << i;
        }
    }
    // Once gathered (its shots start turning), each turret's group is a ring
    // of radius 25 round a centre of its own right below the boss, at least
    // 100 points under its hull and at most 300 under its hull's height again.
    const float hullBottom = 650 - b->getContentSize().height * 0.5f;
    std::vector<Vec2> centres;
    int frames = 0;
    for (int turret = 0; turret < 2; ++turret) {
        frames += runUntil([&] { return field.bullets[1][20 * turret + 1]->getRotation() != 0; }, 300);
        Vec2 c = field.bullets[1][20 * turret]->getPosition() - Vec2(0, 25);
        centres.push_back(c);
        SCOPED_TRACE(testing::Message() << "group " << turret << " round " << c.x << ", " << c.y);
        EXPECT_NEAR(c.x, 240, 1e-2);
        EXPECT_LT(c.y, hullBottom - 100);
        EXPECT_GT(c.y, 650 - b->getContentSize().height - 300 - 1);
        // At 300 points a second for the way from the boss to the centre.
        EXPECT_NEAR(frames * kFrame, Vec2(240, 650).distance(c) / 300, 2 * kFrame);
        for (int i = 0; i < 20; ++i) {
            Node* n = field.bullets[1][20 * turret + i];
            EXPECT_NEAR(n->getPosition().distance(c), 25, 0.05f) << "shot " << i;
        }
    }
    // Then each shot turns to point along its spoke and flies out along it.
    runFrames(20);
    for (int turret = 0; turret < 2; ++turret) {
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(testing::Message() << "group " << turret << " shot " << i);
            Node* n = field.bullets[1][20 * turret + i];
            EXPECT_NEAR(std::remainder(n->getRotation() - i * 0.314f * 57.29578f, 360.0f), 0, 1e-2);
            Vec2 spoke = n->getPosition() - centres[turret];
            EXPECT_GT(spoke.length(), 25.5f);
            EXPECT_NEAR(headingOf(spoke), i * 0.314f * 180 / kPi, 0.05f);
        }
    }
}

TEST_F(BossTest, FansOpenTowardsTheHeroWithTheMiddleShotsFlyingFarthest)
{
    struct Case {
        const char* name;
        int code, count;
        float spread;
        Vec2 target;
    } cases[] = {
        {"wide fan straight down", 13, 5, 1.0471976f, {240, 100}},
        {"wide fan down and left", 13, 5, 1.0471976f, {40, 200}},
        {"narrow fan to the right", 14, 7, 0.5235988f, {470, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBullets();
        BossRobot* b = boss(1, 1, {240, 600}, {c.code}, true);
        ASSERT_NE(b, nullptr);
        b->setTargetPosition(c.target);
        const Vec2 p = b->bottomCentre();
        const float aim = headingOf(c.target - p);
        b->toFire(kFrame);
        ASSERT_EQ(static_cast<int>(handed()), c.count);
        runFrames(46); // 0.75 s of the 3 s flight
        std::vector<float> reach;
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(testing::Message() << "shot " << i);
            Node* n = field.bullets[1][i];
            Vec2 d = n->getPosition() - p;
            // Shot i leaves at aim + spread/2 - i * spread/count (counter-clockwise from the first).
            float want = aim + (c.spread / 2 - c.spread / c.count * i) * 180 / kPi;
            EXPECT_NEAR(std::remainder(headingOf(d) - want, 360.0f), 0, 0.05f);
            EXPECT_NEAR(std::remainder(n->getRotation() - (headingOf(d) - 180), 360.0f), 0, 0.05f)
                << "pointing along its flight";
            reach.push_back(d.length());
        }
        // The arrow: farther and farther towards the middle, then nearer again.
        const int mid = c.count / 2;
        for (int i = 1; i <= mid; ++i) EXPECT_GT(reach[i], reach[i - 1]) << "shot " << i;
        for (int i = mid + 1; i < c.count; ++i) EXPECT_LT(reach[i], reach[i - 1]) << "shot " << i;
        b->removeFromParent();
    }
}

TEST_F(BossTest, ABossGoingTakesItsLightningOffTheStage)
{
    RefPtr<Bull4> field4;
    RefPtr<Bull5> chain;
    {
        BossRobot* b = boss(2, 1, {240, 600}, {7}, true);
        ASSERT_NE(b, nullptr);
        b->toFire(kFrame);
        b->setBullType(9);
        b->toFire(kFrame);
        field4 = b->getLightning();
        chain = b->getChainLightning();
        ASSERT_TRUE(field4 && chain);
        ASSERT_TRUE(field4->isRunning() && chain->isRunning());
        b->removeFromParent();
        placed.clear();
        runFrames(1); // the end of the frame lets the boss go
    }
    EXPECT_FALSE(field4->isRunning());
    EXPECT_FALSE(chain->isRunning());
}

} // namespace
