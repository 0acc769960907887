#pragma once
#include "battle/GameTypes.h"
#include "engine/scene/Layer.h"

class HudLayer;

// The battlefield of one battle: owns everything on it and runs its frame
// loop and state machine. A singleton while a battle is on stage.
class GameLayer : public engine::Layer, public BulletDelegate, public SimpleDPadDelegate {
public:
    /// The current battle layer, built on first use (autoreleased); null if it cannot be built.
    static GameLayer* shareGameLayer();

    static int playerIndex;
    static int propStatus[5];
    static bool isShowPlay;
    static int ROBOT_ID;

    virtual HudLayer* getHud() const { return hud; }
    virtual void setHud(HudLayer* h) { hud = h; }

    void downLayerAdd(engine::Node* node, int z) override;
    void upLayerAdd(engine::Node* node, int z) override;
    void addHitEffect(const engine::Vec2& point, int kind) override;
    void addEnemy(engine::Node* node, int z) override;
    void bulletAdd(engine::Node* node, int z, int kind) override;
    void simpleDPadTouch(int command) override;
    _ActionState getHeroStatus() override;

    bool init() override;
    void onExit() override;

protected:
    GameLayer() = default;
    ~GameLayer() override;

    HudLayer* hud = nullptr;

private:
    static GameLayer* _gameLayer;
};
