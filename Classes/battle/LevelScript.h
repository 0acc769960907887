#pragma once
#include <vector>

class BossRobot;
class GameLayer;
class Robot;
struct Battlefield;
struct StageRow;

// The battle's level script: releases of turret ships from the stage table
// with their bought fire patterns, the formation wave after each release, the
// warning banners, difficulty steps and scenery changes, the formation bonus,
// the endless last row and the respawn run. It owns its place in the stage
// table, the enemy tuning and the formation bookkeeping.
class LevelScript {
public:
    LevelScript(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    /// The battle's lists are made: room for the fire patterns a release may buy.
    void reserve();
    /// The script's step (the battle layer's `mapLogic`).
    void step(float dt);
    /// Enemy tuning for a difficulty.
    void initRobotData(int difficulty);
    /// Sends a formation wave of `kind` (0..13), tuned for the current difficulty.
    void spawnFormation(int kind);
    /// One turret ship released from above the screen (see GameLayer::spawnTurretShip).
    Robot* spawnTurretShip(int enemyType, int sizeType, int budget, const std::vector<int>* patterns);

    void hold(bool on) { held = on; }
    bool isHeld() const { return held; }
    float getGameTime() const { return gameTime; }
    void setGameTime(float t) { gameTime = t; }
    int getStageIndex() const { return stageIndex; }
    void setStageIndex(int index) { stageIndex = index; }
    int getDifficulty() const { return difficulty; }
    int getFormationIndex() const { return formationIndex; }
    int getBossBullType() const { return bossBullType; }
    const float* getRobotData() const { return robotData; }
    const std::vector<int>& getEligiblePorts() const { return eligiblePorts; }
    bool isFormationPending() const { return formationPending; }
    void setFormationPending(bool on) { formationPending = on; }
    int getWaveLeft() const { return waveLeft; }
    void setWaveLeft(int left) { waveLeft = left; }

private:
    void formationBookkeeping();
    void releaseNextRows();
    void showWarning();
    void findEligiblePorts(int budget, int sizeType);
    void releaseShips(const StageRow& row, int count, int budget, bool holdFire);
    BossRobot* makeBoss(int enemyType, int sizeType, int budget);
    void buyPatterns(BossRobot* ship, int budget);
    void respawnCheck(float dt);

    Battlefield& field;
    GameLayer& battle;
    float gameTime = 0; // the respawn check's step timer
    int stageIndex = 0, difficulty = 0, bossBullType = 0;
    int formationIndex = 0;
    float robotData[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool formationPending = false; // a turret-ship group is out and its formation wave is still to come
    int waveLeft = 100;            // enemies of the current formation still alive
    bool held = false;
    std::vector<int> eligiblePorts; // the fire patterns the current release may buy
};
