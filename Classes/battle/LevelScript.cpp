#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/LevelScript.h"

#include "battle/GameLayer.h"
#include "battle/StageTables.h"
#include "battle/WaningLayer.h"
#include "effects/SoundManger.h"
#include "enemies/BossRobot.h"
#include "enemies/Formation.h"
#include "engine/base/Random.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"

using namespace engine;

namespace {

constexpr int kShipZ = 10000;
constexpr int kLastFormation = 13;
constexpr int kLastBossBullType = 22;
constexpr int kFormationSpeed = 3;  // handed to every formation, which ignores it
constexpr int kWaveBonus = 20;      // coins for a wiped-out formation
constexpr int kWaveUnset = 100;
constexpr float kHoldFireSeconds = 4;
constexpr int kWarningSpeed = 30;
constexpr float kRespawnCheckSeconds = 0.1f;
// Ships appear above the screen, somewhere over its middle.
constexpr float kReleaseCentreX = 240, kReleaseSpreadX = 150;
constexpr float kReleaseMinY = 850, kReleaseSpreadY = 100;

const StageRow& row(int index) { return bossForamt[index]; }

} // namespace

void LevelScript::step(float dt)
{
    if (held) return;
    formationBookkeeping();
    if (field.tileMap && field.tileMap->isChangeSceneIng()) return;
    if (!field.bosses.empty()) {
        respawnCheck(dt);
        return;
    }
    if (formationPending || !field.enemies.empty()) return; // the current encounter is not over
    releaseNextRows();
}

void LevelScript::formationBookkeeping()
{
    if (formationPending && field.enemies.empty()) {
        formationPending = false;
        spawnFormation(formationIndex);
        formationIndex = formationIndex >= kLastFormation ? 0 : formationIndex + 1;
        waveLeft = static_cast<int>(field.enemies.size());
        // A wave that could not be built (missing art) pays no wiped-out bonus.
        if (waveLeft == 0) waveLeft = kWaveUnset;
    } else if (!formationPending && waveLeft <= 0) {
        // The whole formation was destroyed: a bonus, once per formation.
        waveLeft = kWaveUnset;
        UserInfo* user = UserInfo::shareUserInfo();
        user->addMoney(kWaveBonus);
        if (field.hud) {
            field.hud->updateMenoy(user->money);
            field.hud->showWipedTake();
        }
    }
}

void LevelScript::releaseNextRows()
{
    formationPending = true;
    if (stageIndex > 0 && groupKind(row(stageIndex - 1).groupKind).warning) {
        ++difficulty;
        if (difficulty < kDifficultyLevels) initRobotData(difficulty);
        if (field.tileMap) field.tileMap->toChangeMapScene();
    }
    // The first row's count, budget and ports hold for every row that joins it.
    const StageRow& first = row(stageIndex);
    int count = first.count;
    int budget = first.points / first.count;
    if (groupKind(first.groupKind).warning) showWarning();
    findEligiblePorts(budget, first.sizeType);
    for (;;) {
        const StageRow& current = row(stageIndex);
        releaseShips(current, count, budget, groupKind(current.groupKind).warning);
        if (stageIndex == kLastStageRow) break; // the last row repeats
        ++stageIndex;
        bossBullType = bossBullType >= kLastBossBullType ? 0 : bossBullType + 1;
        if (groupKind(row(stageIndex).groupKind).startsRelease) break;
    }
    ++GameLayer::ROBOT_ID; // every ship of one release shares one tag
}

void LevelScript::showWarning()
{
    if (WaningLayer* banner = WaningLayer::create()) battle.addChild(banner, 1);
    if (field.tileMap) field.tileMap->updateSpeed(kWarningSpeed);
    SoundManger::shareManger()->playSound(sound::kWarning, false);
}

void LevelScript::findEligiblePorts(int budget, int sizeType)
{
    eligiblePorts.clear();
    for (int p = 0; p < kPorts; ++p)
        if (portDT[p].cost <= static_cast<float>(budget) && portFits(portDT[p], sizeType)) eligiblePorts.push_back(p);
}

void LevelScript::releaseShips(const StageRow& r, int count, int budget, bool holdFire)
{
    for (int i = 0; i < count; ++i) {
        BossRobot* ship = makeBoss(r.enemyType, r.sizeType, budget);
        if (!ship) continue;
        if (holdFire) ship->setDelayTimeo(kHoldFireSeconds);
        buyPatterns(ship, budget);
        battle.addEnemy(ship, kShipZ);
    }
}

BossRobot* LevelScript::makeBoss(int enemyType, int sizeType, int budget)
{
    if (sizeType < 1 || sizeType > 3) return nullptr;
    char frame[32];
    std::snprintf(frame, sizeof frame, "e%dt%dp0.png", enemyType, sizeType);
    BossRobot* ship = BossRobot::createRobot(frame, &battle, 0, bossBullType, enemyType, sizeType);
    if (!ship) return nullptr;
    ship->setDefit(budget); // the ship's pattern budget is also its kill score
    field.bosses.pushBack(ship);
    ship->setNewTag(GameLayer::ROBOT_ID);
    ship->setLift(robotData[2 * sizeType]);
    ship->setEnemyDemage(robotData[2 * sizeType + 1]);
    float x = randomMinus1To1() * kReleaseSpreadX + kReleaseCentreX;
    float y = randomFraction() * kReleaseSpreadY + kReleaseMinY;
    ship->setPosition(x, y);
    return ship;
}

// Random ports until the budget is spent; when the drawn port does not fit,
// one that fills the rest exactly, else the dearest that still fits below it.
void LevelScript::buyPatterns(BossRobot* ship, int budget)
{
    const std::size_t n = eligiblePorts.size();
    if (n == 0) return;
    int total = 0;
    while (total < budget) {
        std::size_t j = std::min(n - 1, static_cast<std::size_t>(randomFraction() * static_cast<float>(n)));
        int port = eligiblePorts[j];
        int next = static_cast<int>(static_cast<float>(total) + portDT[port].cost);
        if (next <= budget) {
            ship->addNewBullet(port);
            total = next;
            continue;
        }
        float rest = static_cast<float>(budget - total);
        int exact = -1, below = eligiblePorts[0];
        for (int p : eligiblePorts) {
            if (portDT[p].cost == rest) {
                exact = p;
                break;
            }
            if (portDT[p].cost < rest) below = p;
        }
        if (exact >= 0) {
            ship->addNewBullet(exact);
            total = budget;
        } else {
            ship->addNewBullet(below);
            total += static_cast<int>(portDT[below].cost);
        }
    }
}

// While a lone big ship holds out after a respawn row, the run of respawn
// rows that ended the last release comes again.
void LevelScript::respawnCheck(float dt)
{
    gameTime += dt;
    if (gameTime <= kRespawnCheckSeconds) return;
    gameTime = 0;
    if (field.bosses.size() != 1 || static_cast<Robot*>(field.bosses[0])->getSizeType() != 3) return;
    if (stageIndex < 1 || !groupKind(row(stageIndex - 1).groupKind).respawnRun) return;
    int first = stageIndex - 1;
    for (int j = stageIndex - 2; j >= 1 && groupKind(row(j).groupKind).respawnRun; --j) first = j;
    int budget = row(first).points / row(first).count;
    findEligiblePorts(budget, row(first).sizeType);
    for (int r = first; r <= kLastStageRow && groupKind(row(r).groupKind).respawnRun; ++r)
        releaseShips(row(r), row(r).count, budget, false);
}

// --- testing aids -----------------------------------------------------------------

void LevelScript::spawnFormation(int kind)
{
    int look = std::min(7, static_cast<int>(randomFraction() * 7 + 1));
    Formation::createFormation(kind, look, robotData[0], kFormationSpeed, &battle, robotData[1]);
}

Robot* LevelScript::spawnTurretShip(int enemyType, int sizeType, int budget, const std::vector<int>* patterns)
{
    BossRobot* ship = makeBoss(enemyType, sizeType, budget);
    if (!ship) return nullptr;
    if (patterns) {
        for (int p : *patterns) ship->addNewBullet(p);
    } else {
        findEligiblePorts(budget, sizeType);
        buyPatterns(ship, budget);
    }
    battle.addEnemy(ship, kShipZ);
    return ship;
}

void LevelScript::reserve()
{
    eligiblePorts.reserve(kPorts);
}

void LevelScript::initRobotData(int level)
{
    // Past the last level the tuning stays where it is.
    fillRobotData(level, robotData);
}
