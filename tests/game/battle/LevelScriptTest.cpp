/*
 * Checks the level script that sends out boss rows and formation waves, mostly by choosing a stage
 * row, emptying the field and calling mapLogic by hand. A release from a row marks a formation as
 * pending, and a later step on an empty field sends that wave instead of the next row. The helpers
 * therefore reset the pending flag along with the field, so that the next step releases a row.
 * Other tests compare the compiled tables with a design text file, check how port budgets are
 * spent and follow the bonus for a wiped formation.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "battle/StageTables.h"
#include "battle/WaningLayer.h"
#include "enemies/BossRobot.h"
#include "engine/base/Random.h"
#include "game/battle/BattleFixture.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"

using namespace engine;

namespace {

class LevelScriptTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        startBattle(0);
        layer->holdLevelScript(false);
    }
    /// The bosses in the order they were released.
    std::vector<BossRobot*> bosses() const
    {
        // Null entries keep their place, so the size of the result counts parked ships as well and
        // indexes match the layer's own list.
        std::vector<BossRobot*> out;
        // A ship parked by the fixture is a plain Robot: null here.
        for (Node* n : layer->getBosses()) out.push_back(dynamic_cast<BossRobot*>(n));
        return out;
    }
    /// One step of the level script with the field as it is.
    void step(float dt = testing_support::kFrame) { layer->mapLogic(dt); }
    /// Releases from `row` (the field is taken as clear).
    std::vector<BossRobot*> releaseFrom(int row)
    {
        // The field is cleared first because that also drops a pending formation; otherwise the
        // step would deal with the wave and not with this row. As nothing else is out, the
        // returned ships are those of this one release.
        clearField();
        layer->setStageIndex(row);
        step();
        return bosses();
    }
    /// Takes every ship off the field, as if the encounter were over.
    void clearField()
    {
        // Leaving the parent does not take a ship out of the layer's lists; the frozen frame after
        // the loop does that.
        for (Node* n : layer->getEnemies()) n->removeFromParent();
        runFramesFrozen();
        layer->setFormationPending(false);
    }
    /// Runs a frame without the level script, so the lists drop what left.
    void runFramesFrozen()
    {
        // The battle ends up playing whatever its status was before, so a test that wants it
        // paused has to pause it again after this call.
        layer->setGameStatus(kGamePaused);
        layer->simpleDPadTouch(0); // the pause walk drops what left the stage
        layer->setGameStatus(kGamePlaying);
        layer->otherLogic();
    }
    float costOf(const BossRobot* ship) const
    {
        // The bullet list holds indexes into portDT, and a port listed twice is paid for twice.
        float sum = 0;
        for (int p : ship->getBulletList()) sum += portDT[p].cost;
        return sum;
    }
};

TEST_F(LevelScriptTest, CompiledTablesAreTheDesignTables)
{
    std::ifstream in(std::string(WS_TEST_SOURCE_DIR) + "/tests/game/battle/stage-tables.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0, ports = 0, tunings = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped. The others hold a word, an index and
        // the values, and the index goes straight into the compiled table, so it has to be in
        // range there.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string what;
        int i = 0;
        f >> what >> i;
        SCOPED_TRACE(line);
        if (what == "row") {
            StageRow r{};
            f >> r.sizeType >> r.count >> r.enemyType >> r.groupKind >> r.points;
            const StageRow& c = bossForamt[i];
            // Comparing the five fields as vectors makes a failure print the whole row on both
            // sides.
            EXPECT_EQ(std::vector<int>({c.sizeType, c.count, c.enemyType, c.groupKind, c.points}),
                      std::vector<int>({r.sizeType, r.count, r.enemyType, r.groupKind, r.points}));
            ++rows;
        } else if (what == "port") {
            float cost = 0, mount = 0;
            f >> cost >> mount;
            EXPECT_EQ(portDT[i].cost, cost);
            EXPECT_EQ(portDT[i].mountKind, mount);
            ++ports;
        } else if (what == "tuning") {
            float expected[8], data[8];
            for (float& v : expected) f >> v;
            ASSERT_TRUE(fillRobotData(i, data));
            for (int k = 0; k < 8; ++k) EXPECT_EQ(data[k], expected[k]) << "value " << k;
            ++tunings;
        }
    }
    // The loop checks only the lines it finds, so without these counts a file that stops early
    // would still pass.
    EXPECT_EQ(rows, kStageRows);
    EXPECT_EQ(ports, kPorts);
    EXPECT_EQ(tunings, kDifficultyLevels);
    // Filled with a value the call would have to overwrite, so that a refused difficulty can be
    // seen to leave the array alone.
    float unchanged[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(fillRobotData(4, unchanged));
    EXPECT_EQ(unchanged[0], 9) << "a difficulty past 3 keeps the tuning";
}

TEST_F(LevelScriptTest, TheFirstReleaseIsRowZeroWithPatternZero)
{
    step();
    std::vector<BossRobot*> ships = bosses();
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0]->getSizeType(), 1);
    EXPECT_EQ(ships[0]->getEnemyType(), 1);
    EXPECT_EQ(ships[0]->getBulletList(), std::vector<int>({0}));
    EXPECT_EQ(ships[0]->getBullType(), 0);
    // A ship's life is split over two values, and it is their sum that has to be 30.
    EXPECT_FLOAT_EQ(ships[0]->getLift() + ships[0]->getMidLift(), 30) << "size-1 life at difficulty 0";
    EXPECT_FLOAT_EQ(ships[0]->getEnemyDemage(), 8);
    EXPECT_GE(ships[0]->getPositionY(), 850) << "released above the screen";
    EXPECT_EQ(layer->getStageIndex(), 1);
    EXPECT_TRUE(layer->isFormationPending());
    // A boss is listed among the enemies as well as among the bosses.
    EXPECT_EQ(layer->getEnemies().size(), 1u);
}

TEST_F(LevelScriptTest, JoinedRowsUseTheFirstRowsCountBudgetAndPorts)
{
    struct Case {
        const char* name;
        int first;
        std::vector<std::pair<int, int>> ships; // (sizeType, enemyType) in release order
        std::vector<float> holds;               // delayTimeo of each ship
        int nextRow;
        int budget;
    } cases[] = {
        {"rows 17 and 18", 17, {{1, 3}, {2, 3}}, {0, 0}, 19, 5},
        {"rows 27 to 31",
         27,
         {{2, 3}, {2, 3}, {2, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {1, 3}, {1, 3}, {1, 3}, {2, 3}, {2, 3}, {2, 3}},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4},
         32,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One step releases all the joined rows together: rows 27 to 31 give 15 ships, the first
        // nine without a hold and the last six with 4, and the index moves on to 32.
        std::vector<BossRobot*> ships = releaseFrom(c.first);
        ASSERT_EQ(ships.size(), c.ships.size());
        for (std::size_t i = 0; i < ships.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ships[i]->getSizeType(), c.ships[i].first);
            EXPECT_EQ(ships[i]->getEnemyType(), c.ships[i].second);
            EXPECT_EQ(ships[i]->getDelayTimeo(), c.holds[i]);
            EXPECT_EQ(ships[i]->getDefit(), c.budget);
            EXPECT_FLOAT_EQ(costOf(ships[i]), static_cast<float>(c.budget));
            // The fit is checked against the size of the first row, not that of the ship, so a
            // ship of another size in the same release carries ports chosen for the first row.
            for (int p : ships[i]->getBulletList()) EXPECT_TRUE(portFits(portDT[p], bossForamt[c.first].sizeType)) << p;
            EXPECT_EQ(ships[i]->getNewTag(), ships[0]->getNewTag()) << "one tag per release";
        }
        EXPECT_EQ(layer->getStageIndex(), c.nextRow);
        EXPECT_EQ(layer->getChildByTag(0), nullptr);
        for (Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<WaningLayer*>(child), nullptr) << "no banner";
    }
}

TEST_F(LevelScriptTest, ABossRowWarnsSlowsTheFieldHoldsFireAndStepsTheDifficultyAfter)
{
    runSeconds(3); // the background at full speed
    releaseFrom(6);
    std::vector<BossRobot*> ships = bosses();
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0]->getDelayTimeo(), 4);
    WaningLayer* banner = nullptr;
    for (Node* child : layer->getChildren())
        if (auto* w = dynamic_cast<WaningLayer*>(child)) banner = w;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(layer->getTileMap()->getTargetSpeed(), 30);
    // The boss row itself leaves the difficulty alone; it goes up with the next release, checked
    // at the end of this test.
    EXPECT_EQ(layer->getDifficulty(), 0);
    // The banner folds after its 4 s and the field speeds up again.
    banner->retain();
    // 4.1 s is just past the banner's 4 s, and the 0.6 s further down give it time to fold and
    // leave the stage. The reference taken above keeps it readable after that, since isRunning()
    // is still asked once it has gone.
    runSeconds(4.1f);
    EXPECT_TRUE(banner->isClosing());
    EXPECT_EQ(layer->getTileMap()->getTargetSpeed(), 500);
    runSeconds(0.6f);
    EXPECT_FALSE(banner->isRunning());
    banner->release();
    // The release after the boss row.
    releaseFrom(7);
    EXPECT_EQ(layer->getDifficulty(), 1);
    EXPECT_FLOAT_EQ(layer->getRobotData()[0], 2);
    EXPECT_TRUE(layer->getTileMap()->isChangeSceneIng());
}

TEST_F(LevelScriptTest, TheWholeTableStepsTheDifficultyAfterRows6And15AndTheJoined30And31)
{
    // Every release of the table in turn, each on a cleared field, waiting
    // out the scenery changes as the script does.
    std::vector<std::pair<int, int>> releases; // (first row, difficulty after releasing it)
    int changes = 0;
    // The limit of 60 releases keeps the loop finite if the last row is never reached; the
    // assertion after the loop then fails.
    while (releases.size() < 60) {
        layer->setGameStatus(kGamePaused); // the field waits while the scenery changes
        for (int i = 0; i < 2000 && layer->getTileMap()->isChangeSceneIng(); ++i) runFrames(1);
        layer->setGameStatus(kGamePlaying);
        // Read before the step, because the step moves the index on to the next release.
        int first = layer->getStageIndex();
        clearField();
        step();
        // The previous change was waited out at the top of the loop, so a change seen here was
        // started by this release and is counted once.
        if (layer->getTileMap()->isChangeSceneIng()) ++changes;
        releases.emplace_back(first, layer->getDifficulty());
        // The last row repeats without end, so the walk stops after its first release.
        if (first == kLastStageRow) break;
    }
    ASSERT_EQ(releases.back().first, kLastStageRow);
    for (const auto& [first, difficulty] : releases) {
        SCOPED_TRACE("release from row " + std::to_string(first));
        // The step shows one release late: row 6 still runs at 0 and row 7 at 1, row 15 at 1 and
        // row 16 at 2. The joined release from row 27 runs at 2, and the next one, from row 32, at
        // 3.
        int expected = first >= 32 ? 3 : first >= 16 ? 2 : first >= 7 ? 1 : 0;
        EXPECT_EQ(difficulty, expected);
    }
    EXPECT_EQ(changes, 3) << "the scenery changes three times";
    EXPECT_FLOAT_EQ(layer->getRobotData()[0], 4) << "difficulty 3's tuning";
}

TEST_F(LevelScriptTest, AFormationWaveFollowsEachReleaseOnceTheFieldIsClear)
{
    // Fifteen waves are one more than the 14 kinds, so the index is seen to wrap: it is 0 after
    // wave 13 and 1 after wave 14.
    for (int wave = 0; wave < 15; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        clearField();
        layer->setStageIndex(1);
        step();
        ASSERT_TRUE(layer->isFormationPending());
        step();
        EXPECT_TRUE(layer->isFormationPending()) << "not while the release's ships are out";
        // clearField would not do here, because it also drops the pending flag and the wave under
        // test would never come.
        for (Node* n : layer->getEnemies()) n->removeFromParent();
        runFramesFrozen();
        step();
        EXPECT_FALSE(layer->isFormationPending());
        EXPECT_GT(layer->getEnemies().size(), 5u);
        EXPECT_EQ(layer->getWaveLeft(), static_cast<int>(layer->getEnemies().size()));
        EXPECT_EQ(layer->getFormationIndex(), (wave + 1) % 14) << "the kinds cycle 0..13";
        EXPECT_EQ(bosses().size(), 0u) << "formation ships are no bosses";
    }
}

TEST_F(LevelScriptTest, TheLastRowRepeatsAfterEveryWave)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<BossRobot*> ships = releaseFrom(47);
        ASSERT_EQ(ships.size(), 2u);
        for (BossRobot* s : ships) EXPECT_EQ(s->getSizeType(), 2);
        // Other rows move the index past themselves, as row 0 moves it to 1; this one has to leave
        // it where it is.
        EXPECT_EQ(layer->getStageIndex(), 47);
    }
}

TEST_F(LevelScriptTest, ALoneBigShipBringsBackTheRespawnRun)
{
    struct Case {
        const char* name;
        int stageIndex;
        std::vector<int> sizes; // of the ships the run brings, in order
    } cases[] = {{"after rows 27 to 31", 32, {1, 1, 1, 2, 2}}, {"at the endless end", 47, {1, 1, 1, 2, 2}},
                 {"after a plain row", 20, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearField();
        layer->setStageIndex(c.stageIndex);
        // The parked ship is a plain Robot, so it takes index 0 of bosses() as a null entry and
        // the ships of the run start at index 1.
        parkShip(1, 3, Vec2(240, 600));
        int before = layer->getStageIndex();
        runFramesFrozen();
        step(0.05f);
        EXPECT_EQ(bosses().size(), 1u) << "checked every 0.1 s";
        // 0.05 + 0.06 = 0.11 s, just past the 0.1 s check that the first step fell short of.
        step(0.06f);
        std::vector<BossRobot*> ships = bosses();
        ASSERT_EQ(ships.size(), 1 + c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(ships[i + 1]->getSizeType(), c.sizes[i]);
            EXPECT_EQ(ships[i + 1]->getDelayTimeo(), 0) << "no hold on a respawn";
        }
        EXPECT_EQ(layer->getStageIndex(), before);
        step(0.11f);
        EXPECT_EQ(bosses().size(), 1 + c.sizes.size()) << "not while others are out";
    }
}

TEST_F(LevelScriptTest, PatternBudgetsAddUpToTheirBudget)
{
    for (int size = 1; size <= 3; ++size) {
        for (int budget = 1; budget <= 30; ++budget) {
            for (long seed : {1L, 2L, 3L}) {
                SCOPED_TRACE("size " + std::to_string(size) + " budget " + std::to_string(budget) + " seed " +
                             std::to_string(seed));
                // Seeding for every combination makes a failing one repeatable without the ones
                // before it.
                seedRandom(seed);
                auto* ship = static_cast<BossRobot*>(layer->spawnTurretShip(1, size, budget));
                ASSERT_NE(ship, nullptr);
                EXPECT_FLOAT_EQ(costOf(ship), static_cast<float>(budget));
                // Has to hold before the next line reads the first entry.
                ASSERT_FALSE(ship->getBulletList().empty());
                EXPECT_EQ(ship->getBullType(), ship->getBulletList()[0]) << "the first bought runs first";
                for (int p : ship->getBulletList()) {
                    EXPECT_LE(portDT[p].cost, static_cast<float>(budget));
                    EXPECT_TRUE(portFits(portDT[p], size));
                }
                ship->removeFromParent();
            }
        }
    }
}

TEST_F(LevelScriptTest, AWipedFormationPaysTwentyCoinsOnceAndAnEscapeNothing)
{
    struct Case {
        const char* name;
        bool oneEscapes;
        int bonus;
    } cases[] = {{"all shot down", false, 20}, {"one escapes", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearField();
        layer->setFormationPending(false);
        std::vector<Robot*> ships;
        for (int i = 0; i < 4; ++i) {
            Robot* r = Robot::createRobot("e1t0p0.png", layer, 0, 0, 0, 0);
            r->setPosition(100 + 60.0f * i, 500);
            r->setLift(1);
            layer->addEnemy(r, 1000);
            ships.push_back(r);
        }
        // The ships were added by hand and not by the script, so the number left in the wave has
        // to be set to match.
        layer->setWaveLeft(4);
        int money = UserInfo::shareUserInfo()->money;
        for (std::size_t i = 0; i < ships.size(); ++i) {
            // An escape is a ship that leaves the stage without being shot down, so it does not
            // lower the count: 4 - 3 = 1 remains and no bonus is due.
            if (c.oneEscapes && i == 0) ships[i]->removeFromParent();
            else ships[i]->beDamage(5, -1);
        }
        // Two steps, so that a bonus paid on every step would show as 40 and not 20. After the
        // payout the counter reads 100, not 0.
        step();
        step();
        EXPECT_EQ(UserInfo::shareUserInfo()->money - money, c.bonus);
        EXPECT_EQ(layer->getWaveLeft(), c.oneEscapes ? 1 : 100);
    }
}

} // namespace
