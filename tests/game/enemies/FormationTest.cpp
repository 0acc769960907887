// Formation waves flown frame by frame at 60 frames a second: which layout
// each kind builds, the order and places the ships start in, checkpoints on
// their paths, the waves that dive together, every flight ending with the
// ship taken off the field, and the random choices of the layouts that make
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/Formation.h"
#include "enemies/Robot.h"
#include "engine/base/Random.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Layer.h"
#include "game/FieldFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr int kShipKind = 3;
constexpr float kLife = 12, kDamage = 7;
constexpr float kLevelSpeed = 3; // what the level script passes
constexpr float kFps = 60;
constexpr float kPointTolerance = 0.05f;
constexpr float kAngleTolerance = 0.05f;
// Less than any dive moves in a frame.
constexpr float kStill = 0.01f;
constexpr float kRadiansPerDegree = 3.14159265f / 180;

/// One ship as seen after a frame.
struct Sample {
    Vec2 position;
    float rotation = 0;
    float scale = 1;
    bool onField = false;
};

Sample sampleOf(const Robot* ship)
{
    return {ship->getPosition(), ship->getRotation(), ship->getScale(), ship->getParent() != nullptr};
}

/// Frame number at flight time `t`: the first frame of a flight sees time 0.
int frameAt(float t) { return static_cast<int>(std::lround(t * kFps)); }
float timeOf(int frame) { return frame / kFps; }

/// Angles compared a whole number of turns apart.
bool sameAngle(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < kAngleTolerance; }

bool samePoint(Vec2 a, Vec2 b)
{
    return std::fabs(a.x - b.x) < kPointTolerance && std::fabs(a.y - b.y) < kPointTolerance;
}

/// The two draws a seed gives first: the ones a random layout uses.
struct FirstDraws {
    float first, second;
};
FirstDraws drawsOf(long seed)
{
    seedRandom(seed);
    float a = randomFraction();
    float b = randomFraction();
    return {a, b};
}

/// The random height of a layout from its first draw: centre + spread x (2r - 1).
float heightFrom(float draw, float centre, float spread) { return centre + (2 * draw - 1) * spread; }

/// Layouts at a random height: tables give their y as an offset from it.
enum Height { kFixed, kVortex, kWaves };
float heightFor(Height h, long seed)
{
    float first = drawsOf(seed).first;
    if (h == kVortex) return heightFrom(first, 600, 50);
    if (h == kWaves) return heightFrom(first, 600, 100);
    return 0;
}

class FormationTest : public FieldTest {
protected:
    void TearDown() override
    {
        clearField();
        FieldTest::TearDown();
    }

    /// Builds a wave of `kind` from random numbers seeded with `seed` and keeps its ships in the order made.
    Formation* build(int kind, long seed = 1, float speed = kLevelSpeed)
    {
        clearField();
        seedRandom(seed);
        Formation* made = Formation::createFormation(kind, kShipKind, kLife, speed, &field, kDamage);
        for (Node* n : field.units->getChildren()) {
            auto* ship = dynamic_cast<Robot*>(n);
            if (ship) wave.pushBack(ship);
            start.push_back(ship ? sampleOf(ship) : Sample{});
        }
        return made;
    }

    /// Flies the wave up to flight time `seconds`, sampling every ship after each frame.
    void fly(float seconds)
    {
        int frames = frameAt(seconds) + 1;
        while (static_cast<int>(track.size()) < frames) {
            runFrames(1, 1 / kFps);
            std::vector<Sample> now;
            now.reserve(wave.size());
            for (Robot* ship : wave) now.push_back(sampleOf(ship));
            track.push_back(std::move(now));
        }
    }

    /// Ship `i` at flight time `t` (flown already).
    const Sample& at(int i, float t) const { return track.at(frameAt(t)).at(i); }

    /// Flight time of the first frame ship `i` was off the field, or -1.
    float removedAt(int i) const
    {
        for (std::size_t f = 0; f < track.size(); ++f)
            if (!track[f][i].onField) return timeOf(static_cast<int>(f));
        return -1;
    }

    /// Flight time at which ship `i` last sat still (before it was removed): where its dive began.
    float lastStillAt(int i) const
    {
        float still = -1;
        for (std::size_t f = 1; f < track.size() && track[f][i].onField; ++f) {
            Vec2 step = track[f][i].position - track[f - 1][i].position;
            if (std::fabs(step.x) < kStill && std::fabs(step.y) < kStill) still = timeOf(static_cast<int>(f));
        }
        return still;
    }

    void clearField()
    {
        field.units->removeAllChildren();
        wave.clear();
        start.clear();
        track.clear();
    }

    RefVector<Robot> wave;
    std::vector<Sample> start;             // as made, before the first frame
    std::vector<std::vector<Sample>> track; // track[frame][ship]
};

template <class T>
bool isA(Formation* f)
{
    return dynamic_cast<T*>(f) != nullptr;
}

// --- dispatch and set-up ----------------------------------------------------

TEST_F(FormationTest, EveryKindBuildsItsLayoutAndUnlistedKindsTheFallingColumns)
{
    struct Case {
        int kind;
        const char* layout;
        std::function<bool(Formation*)> is;
        int ships;
    } cases[] = {
        {0, "Formation1", isA<Formation1>, 10},  {1, "Formation1", isA<Formation1>, 10},
        {2, "Formation2", isA<Formation2>, 10},  {3, "Formation3", isA<Formation3>, 20},
        {4, "Formation4", isA<Formation4>, 20},  {5, "Formation5", isA<Formation5>, 10},
        {6, "Formation6", isA<Formation6>, -1},  {7, "Formation6", isA<Formation6>, -1},
        {8, "Formation8", isA<Formation8>, 32},  {9, "Formation9", isA<Formation9>, 48},
        {10, "Formation9", isA<Formation9>, 48}, {11, "Formation8", isA<Formation8>, 32},
        {12, "Formation5", isA<Formation5>, 10}, {13, "Formation4", isA<Formation4>, 20},
        {14, "Formation3", isA<Formation3>, 20}, {-1, "Formation3", isA<Formation3>, 20},
        {1000, "Formation3", isA<Formation3>, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " should build " << c.layout);
        Formation* f = build(c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(c.is(f));
        EXPECT_EQ(f->getDelegate(), &field);
        if (c.ships > 0) {
            EXPECT_EQ(static_cast<int>(wave.size()), c.ships);
        } else {
            EXPECT_TRUE(wave.size() == 12 || wave.size() == 24) << wave.size() << " ships";
        }
        for (Robot* ship : wave) {
            EXPECT_FLOAT_EQ(ship->getLift(), kLife);
            EXPECT_FLOAT_EQ(ship->getEnemyDemage(), kDamage);
            EXPECT_EQ(ship->getSizeType(), 0);
            EXPECT_EQ(ship->getEnemyType(), 0);
            EXPECT_EQ(ship->getBullType(), 0);
            EXPECT_EQ(ship->getZOrder(), Formation::kShipZ);
            EXPECT_EQ(ship->getMpartent(), &field);
            ASSERT_EQ(ship->getCollonRects().size(), 1u) << "one hit box over the whole frame";
            EXPECT_EQ(ship->getCollonRects()[0].size, ship->getContentSize());
        }
    }
}

TEST_F(FormationTest, BadInputIsLoggedAndBuildsNoWave)
{
    testing_support::LogCapture log;
    EXPECT_EQ(Formation::createFormation(0, kShipKind, kLife, kLevelSpeed, nullptr, kDamage), nullptr);
    EXPECT_TRUE(log.contains("no battle")) << log.text();
    EXPECT_EQ(Formation::createFormation(8, 99, kLife, kLevelSpeed, &field, kDamage), nullptr);
    EXPECT_TRUE(log.contains("e99t0p0.png")) << log.text();
    EXPECT_EQ(field.units->getChildrenCount(), 0u);
}

// --- where the ships start, in the order they are made -------------------------

TEST_F(FormationTest, ShipsAreMadeInOrderAtTheirStartPlaces)
{
    struct Check {
        int ship;
        Vec2 at;
        float rotation, scale;
    };
    struct Case {
        const char* name;
        int kind;
        Height height;
        std::vector<Check> checks;
    } cases[] = {
        {"formation 1: left and right entries by turns", 0, kFixed,
         {{0, {0, 400}, 0, 1}, {1, {480, 400}, 0, 1}, {8, {0, 400}, 0, 1}, {9, {480, 400}, 0, 1}}},
        {"formation 2: half size, lower left then right", 2, kFixed,
         {{0, {-40, 100}, 0, 0.5f}, {1, {520, 400}, 0, 0.5f}, {9, {520, 400}, 0, 0.5f}}},
        {"formation 3: two columns stacked above the screen", 3, kFixed,
         {{0, {150, 850}, 0, 0.5f}, {1, {330, 885}, 0, 0.5f}, {2, {150, 920}, 0, 0.5f},
          {19, {330, 1515}, 0, 0.5f}}},
        {"formation 4: low from the right facing left, from the left facing right", 4, kFixed,
         {{0, {520, 150}, 90, 1}, {1, {-40, 150}, -90, 1}, {19, {-40, 150}, -90, 1}}},
        {"formation 8: group by group, rings inside out", 8, kVortex,
         {{0, {-210, 0}, -90, 1}, {3, {-90, 0}, -90, 1}, {4, {-310, 0}, -90, 1}, {7, {-430, 0}, -90, 1},
          {8, {-50, 50}, -90, 1}, {11, {-50, 170}, -90, 1}, {12, {-50, -50}, -90, 1}, {16, {530, 0}, 90, 1},
          {19, {650, 0}, 90, 1}, {20, {430, 0}, 90, 1}, {24, {530, 50}, 90, 1}, {28, {530, -50}, 90, 1},
          {31, {530, -170}, 90, 1}}},
        {"formation 9: wave by wave, row by row, right then left", 9, kWaves,
         {{0, {530, 0}, 90, 1}, {1, {530, -50}, 90, 1}, {2, {-50, 0}, -90, 1}, {3, {-50, -50}, -90, 1},
          {4, {530, 50}, 90, 1}, {11, {-50, -150}, -90, 1}, {12, {530, 0}, 90, 1}, {47, {-50, -150}, -90, 1}}},
    };
    constexpr long kSeed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(build(c.kind, kSeed), nullptr);
        float d = heightFor(c.height, kSeed);
        for (const Check& k : c.checks) {
            SCOPED_TRACE(testing::Message() << "ship " << k.ship);
            ASSERT_LT(k.ship, static_cast<int>(start.size()));
            const Sample& s = start[k.ship];
            EXPECT_TRUE(samePoint(s.position, k.at + Vec2(0, d))) << testing::PrintToString(s.position);
            EXPECT_TRUE(sameAngle(s.rotation, k.rotation)) << s.rotation;
            EXPECT_FLOAT_EQ(s.scale, k.scale);
        }
    }
}

// --- the paths ------------------------------------------------------------------

TEST_F(FormationTest, ShipsPassTheCheckpointsOfTheirPaths)
{
    // Points at the start, part way along curves and circles, and where one
    // move hands over to the next; a rotation of NAN is not checked.
    struct Check {
        int ship;
        float t;
        Vec2 at;
        float rotation;
    };
    const float any = NAN;
    struct Case {
        const char* name;
        int kind;
        Height height;
        std::vector<Check> checks;
    } cases[] = {
        {"formation 1: first pair in its slots at 1 s, last pair at 2 s", 0, kFixed,
         {{0, 0, {0, 400}, any}, {0, 1, {340, 700}, any}, {1, 1, {120, 700}, any},
          {9, 1, {480, 400}, any}, {9, 2, {120, 460}, any}, {9, 3, {120, 460}, any}, {9, 4, {120, -50}, any}}},
        {"formation 2: along the curves to the rows, then across to the columns", 2, kFixed,
         {{0, 0.5f, {6.1875f, 422.34375f}, 0}, {0, 2, {180, 480}, 0}, {0, 3, {400, 480}, 0},
          {1, 2, {180, 380}, 0}, {1, 2.5f, {400, 380}, 0},
          {9, 4.0f / 3 + 2, {180, 380}, any}, {9, 5, {112, 380}, 0}}},
        {"formation 3: the left column starts on the cosine, the right on the sine", 3, kFixed,
         {{0, 0, {210, 850}, any}, {0, 1, {117.762f, 612.5f}, any}, {1, 0, {330, 885}, any}}},
        {"formation 4: into the loop, round it, out to the fan", 4, kFixed,
         {{0, 1, {300, 150}, 90}, {0, 4, {300, 280}, 90}, {0, 4.8f, {25, 550}, 180 - 41.0353f},
          {0, 5, {25, 550}, 0}, {0, 10, {25, 550}, 0},
          {1, 1, {100, 150}, -90}, {1, 4, {100, 280}, -90}, {1, 4.8f, {455, 500}, 180 + 58.2127f},
          {19, 4.5f, {-40, 150}, -90}, {19, 5.5f, {100, 150}, -90}, {19, 6.5f, {192.376f, 353.333f}, -210},
          {19, 10, {5, 500}, 0}}},
        {"formation 8: the join points, a quarter of the first circle, the dive line", 8, kVortex,
         {{0, 1, {290, 0}, -90}, {0, 1.5f, {290, 0}, 0}, {0, 1.5f + 5.0f / 12, {240, -50}, 90},
          {0, 6.5f, {290, 0}, 0}, {0, 8, {290, 0}, 0},
          {4, 1.5f, {190, 0}, 180}, {4, 1.5f + 5.0f / 12, {240, 50}, -90},
          {8, 1.5f, {240, 50}, -90}, {8, 7.5f, {290, 50}, 0},
          {16, 1.5f, {290, 0}, 180}, {16, 1.5f + 5.0f / 12, {240, 50}, 90},
          {24, 7, {215, 50}, 45}, {24, 7.5f, {190, 50}, 0},
          {31, 1.5f, {240, -170}, -90}, {31, 7.5f, {410, -50}, 0}, {31, 8, {410, -50}, 0}}},
        {"formation 9: run in, a quarter circle towards the middle, out", 9, kWaves,
         {{0, 0.5f, {410, 0}, 90}, {0, 1.5f, {285, 125}, 180}, {1, 1.5f, {285, -175}, 0},
          {2, 1.5f, {195, 125}, -180}, {3, 1.5f, {195, -175}, 0},
          {47, 3.5f, {70, -150}, -90}, {47, 4.5f, {95, -175}, 0}}},
    };
    constexpr long kSeed = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(build(c.kind, kSeed), nullptr);
        float d = heightFor(c.height, kSeed);
        float last = 0;
        for (const Check& k : c.checks) last = std::max(last, k.t);
        fly(last);
        for (const Check& k : c.checks) {
            SCOPED_TRACE(testing::Message() << "ship " << k.ship << " at " << k.t << " s");
            const Sample& s = at(k.ship, k.t);
            EXPECT_TRUE(samePoint(s.position, k.at + Vec2(0, d))) << testing::PrintToString(s.position);
            if (!std::isnan(k.rotation)) {
                EXPECT_TRUE(sameAngle(s.rotation, k.rotation)) << s.rotation;
            }
        }
    }
}

TEST_F(FormationTest, Formation5DrawsEachShipsEntryThenItsCurveAndGathersInAGrid)
{
    constexpr long kSeed = 23;
    ASSERT_NE(build(5, kSeed), nullptr);
    // Eight draws a ship: its entry (x, y), then the curve's controls and end.
    seedRandom(kSeed);
    std::vector<float> r(10);
    for (float& x : r) x = randomFraction();
    EXPECT_TRUE(samePoint(start[0].position, {r[0] * 600 - 120, r[1] * 600 + 800}));
    EXPECT_TRUE(samePoint(start[1].position, {r[8] * 600 - 120, r[9] * 600 + 800}));
    fly(5.3f);
    Vec2 entry = start[0].position, c1(100 + r[2] * 200, 500 + r[3] * 100), c2(100 + r[4] * 200, 350 + r[5] * 100);
    Vec2 curveEnd(240 + (2 * r[6] - 1) * 200, 400 + r[7] * 100);
    // A quarter of the way along, where the first control point pulls harder than the second.
    Vec2 quarter = entry * (27 / 64.0f) + c1 * (27 / 64.0f) + c2 * (9 / 64.0f) + curveEnd * (1 / 64.0f);
    EXPECT_TRUE(samePoint(at(0, 0.75f).position, quarter)) << testing::PrintToString(at(0, 0.75f).position);
    EXPECT_TRUE(samePoint(at(0, 3).position, curveEnd));
    struct Cell {
        int ship;
        Vec2 at;
        float goneY;
    } cells[] = {{0, {80, 500}, -100}, {4, {400, 500}, -100}, {5, {80, 580}, -20}, {9, {400, 580}, -20}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship);
        EXPECT_TRUE(samePoint(at(c.ship, 4).position, c.at));
        EXPECT_TRUE(sameAngle(at(c.ship, 4).rotation, 0));
        EXPECT_TRUE(samePoint(at(c.ship, 4.5f).position, c.at));
        // Taken off the field where its dive ends.
        const Sample& end = at(c.ship, 5.3f);
        EXPECT_TRUE(samePoint(end.position, {c.at.x, c.goneY})) << testing::PrintToString(end.position);
        EXPECT_FALSE(end.onField);
    }
}

// --- leaving ------------------------------------------------------------------------

TEST_F(FormationTest, WavesDiveTogetherAndEveryFlightEndsWithTheShipRemoved)
{
    struct Case {
        const char* name;
        int kind;
        int ships;       // -1: the random layout's 12 or 24
        float diveAt;    // NAN: the ships leave one by one
        float lastGone;  // when the last flight ends
        float firstGone; // when the first flight ends
    } cases[] = {
        {"formation 1", 0, 10, 3, 5, 4},
        {"formation 2", 2, 10, 5, 5.8f, 5.5f},
        {"formation 3", 3, 20, NAN, 4 + 9.0f / 3, 4},
        {"formation 4", 4, 20, 10, 10.8f, 10.8f},
        {"formation 5", 5, 10, 4.5f, 5.3f, 5.3f},
        {"formation 6", 6, -1, NAN, 4 + 5.0f / 3, 4},
        {"formation 8", 8, 32, 8, 9, 9},
        {"formation 9", 9, 48, NAN, 5.5f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(build(c.kind, 3), nullptr);
        if (c.ships > 0) {
            ASSERT_EQ(static_cast<int>(wave.size()), c.ships);
        }
        fly(c.lastGone + 0.5f);
        float first = 1e9f, last = -1;
        for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
            SCOPED_TRACE(testing::Message() << "ship " << i);
            float gone = removedAt(i);
            ASSERT_GE(gone, 0) << "still on the field at " << c.lastGone + 0.5f << " s";
            EXPECT_TRUE(wave.at(i)->isAlive()) << "taken off, not destroyed";
            first = std::min(first, gone);
            last = std::max(last, gone);
            if (!std::isnan(c.diveAt)) {
                EXPECT_NEAR(lastStillAt(i), c.diveAt, 0.5f / kFps);
            }
        }
        EXPECT_NEAR(first, c.firstGone, 0.5f / kFps);
        EXPECT_NEAR(last, c.lastGone, 0.5f / kFps);
    }
}

TEST_F(FormationTest, TheSpeedArgumentChangesNothing)
{
    constexpr float kSeconds = 2.5f;
    for (int kind : {0, 2, 3, 4, 5, 6, 8, 9}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        std::vector<Sample> asTheLevelAsks;
        for (float speed : {kLevelSpeed, 0.0f, 40.0f}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed);
            ASSERT_NE(build(kind, 9, speed), nullptr);
            fly(kSeconds);
            const std::vector<Sample>& now = track.back();
            if (speed == kLevelSpeed) {
                asTheLevelAsks = now;
                continue;
            }
            ASSERT_EQ(now.size(), asTheLevelAsks.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_EQ(now[i].position, asTheLevelAsks[i].position) << "ship " << i;
                EXPECT_EQ(now[i].rotation, asTheLevelAsks[i].rotation) << "ship " << i;
            }
        }
    }
}

// --- formation 6's layouts ----------------------------------------------------

/// The layout a Formation6 wave shows: ship count and how many come from the left.
const char* layoutOf(const std::vector<Sample>& ships)
{
    int fromLeft = 0;
    for (const Sample& s : ships) fromLeft += s.position.x < 240;
    if (ships.size() == 12 && fromLeft == 0) return "braid";
    if (ships.size() == 12 && fromLeft == 6) return "crossing";
    if (ships.size() == 24 && fromLeft == 12) return "double braid";
    return "unknown";
}

/// A seed whose second draw lies in [lo, hi).
long seedWithSecondDraw(float lo, float hi)
{
    for (long seed = 1; seed < 1000000; ++seed) {
        float second = drawsOf(seed).second;
        if (second >= lo && second < hi) return seed;
    }
    return -1;
}

TEST_F(FormationTest, Formation6PicksItsLayoutWithTheSecondDraw)
{
    // Ships weaving on the cosine start 60 points above the stream: the
    // braid has one such ship per step, the double braid two.
    struct Case {
        float lo, hi;
        const char* layout;
        int onTheCosine;
    } cases[] = {
        {0.0f, 0.01f, "braid", 6},          {0.29f, 0.3f, "braid", 6},
        {0.3f, 0.305f, "crossing", 0},      {0.59f, 0.6f, "crossing", 0},
        {0.6f, 0.605f, "double braid", 12}, {0.99f, 1.0f, "double braid", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "second draw in [" << c.lo << ", " << c.hi << ")");
        long seed = seedWithSecondDraw(c.lo, c.hi);
        ASSERT_GT(seed, 0);
        ASSERT_NE(build(6, seed), nullptr);
        EXPECT_STREQ(layoutOf(start), c.layout);
        // The first draw set the height every stream flies at.
        float f = heightFrom(drawsOf(seed).first, 500, 100);
        for (const Sample& s : start) EXPECT_NEAR(s.position.y, f, kPointTolerance);
        // Six loop steps a third of a second apart; each ship seen as it sets off.
        fly(5.0f / 3);
        const int perStep = static_cast<int>(wave.size()) / 6;
        int high = 0;
        for (int i = 0; i < static_cast<int>(wave.size()); ++i)
            high += std::fabs(at(i, (i / perStep) / 3.0f).position.y - (f + 60)) < kPointTolerance;
        EXPECT_EQ(high, c.onTheCosine);
    }
}

TEST_F(FormationTest, Formation6StreamsBraidAndCrossAsLaidOut)
{
    // A double braid: per step a +60 and a -60 ship from each side, the
    // negative weave starting 60 points high.
    long seed = seedWithSecondDraw(0.7f, 0.8f);
    ASSERT_NE(build(6, seed), nullptr);
    ASSERT_EQ(wave.size(), 24u);
    float f = heightFrom(drawsOf(seed).first, 500, 100);
    fly(4 + 5.0f / 3);
    struct Check {
        int ship;
        float t;
        Vec2 at;
    } checks[] = {
        {0, 0, {530, f}},      {1, 0, {530, f + 60}},   {2, 0, {-50, f}},       {3, 0, {-50, f + 60}},
        {0, 2, {240, f + 60 * std::sin(-290 * kRadiansPerDegree)}},
        {0, 4 - 1 / kFps, {-50 + 580.0f / 240, f + 60 * std::sin((-580 + 580.0f / 240) * kRadiansPerDegree)}},
        {20, 5.0f / 3, {880, f}}, {23, 5.0f / 3, {-400, f + 60}},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship << " at " << c.t << " s");
        EXPECT_TRUE(samePoint(at(c.ship, c.t).position, c.at)) << testing::PrintToString(at(c.ship, c.t).position);
    }
}

TEST_F(FormationTest, Formation6LayoutsComeUpThreeThreeAndFourInTen)
{
    // Waves one after another on one stream of random numbers, as in a battle.
    constexpr int kWaves = 400;
    seedRandom(2024);
    int braid = 0, crossing = 0, doubleBraid = 0;
    for (int i = 0; i < kWaves; ++i) {
        field.units->removeAllChildren();
        ASSERT_NE(Formation6::createFormation(kShipKind, kLife, kLevelSpeed, &field, kDamage), nullptr);
        std::vector<Sample> ships;
        for (Node* n : field.units->getChildren()) ships.push_back(sampleOf(static_cast<Robot*>(n)));
        std::string layout = layoutOf(ships);
        braid += layout == "braid";
        crossing += layout == "crossing";
        doubleBraid += layout == "double braid";
    }
    EXPECT_EQ(braid + crossing + doubleBraid, kWaves);
    // Within about three standard deviations of 400 draws.
    EXPECT_NEAR(braid / float(kWaves), 0.3, 0.07);
    EXPECT_NEAR(crossing / float(kWaves), 0.3, 0.07);
    EXPECT_NEAR(doubleBraid / float(kWaves), 0.4, 0.075);
}

} // namespace
