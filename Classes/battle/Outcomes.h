#pragma once

namespace engine {
class Node;
} // namespace engine

class GameLayer;
struct Battlefield;

// How a battle ends: the hero's wreck, the revive offer with its countdown,
// the lost battle with its result panel, and the way back to the menu. The
// battle's score enters the best scores once, when the battle is lost (or
// when the player quits from the pause panel). It owns the revives, the
// countdown, the two panels and whether the score is recorded; the battle
// state itself stays the battle layer's.
class Outcomes {
public:
    Outcomes(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    void gameFinish();
    void gameOver();
    void gameRelive();
    void gameFail();
    void butnRateCallBack(engine::Node* widget);
    void recordScore();
    void comeToMenu();
    /// A frame of the 2 s after the hero is destroyed; true once they are over (and `gameOver` ran).
    bool dyingOver(float dt);
    /// A frame of the revive countdown.
    void reviveStep(float dt);
    void holdCountdown(bool held) { countdownHeld = held; }

    bool isScoreRecorded() const { return scoreRecorded; }
    int getRevivesLeft() const { return revivesLeft; }
    int getReviveCountdown() const { return reviveCountdown; }
    engine::Node* getResultPanel() const { return resultPanel; }
    engine::Node* getRevivePanel() const { return revivePanel; }
    void setRevivePanel(engine::Node* panel) { revivePanel = panel; }
    float getStateTimer() const { return stateTimer; }
    bool isCountdownHeld() const { return countdownHeld; }

private:
    void showReviveCount();
    void showRevivePanel();
    void showResultPanel();
    void dropSceneryTextures(int map);

    Battlefield& field;
    GameLayer& battle;
    engine::Node* resultPanel = nullptr; // a child of the HUD, not owned here
    engine::Node* revivePanel = nullptr; // a child of the HUD, not owned here
    bool scoreRecorded = false;          // this battle's score is among the best ones
    int revivesLeft = 3;
    int reviveCountdown = 0;
    float stateTimer = 0; // time spent dying or in one countdown step
    bool countdownHeld = false;
};
