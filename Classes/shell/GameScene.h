#pragma once
#include "shell/GameBaseView.h"

class GameLayer;
class HudLayer;

// The battle screen: the battle layer (z 0) with the HUD above it (z 1).
class GameScene : public GameBaseView {
public:
    /// A new battle screen listing the battle's atlases, autoreleased; null on failure.
    static GameScene* create();
    bool init() override;

    /// The application went to the background: the battle pauses through the HUD.
    void onEnterBack() override;
    /// The application came back: the revive countdown may run again.
    void onEnterFace() override;

    virtual GameLayer* getGameLayer() const { return gameLayer; }
    virtual void setGameLayer(GameLayer* layer) { gameLayer = layer; }
    virtual HudLayer* getHudLayer() const { return hudLayer; }
    virtual void setHudLayer(HudLayer* layer) { hudLayer = layer; }

    void onEnter() override;
    void onExit() override;

protected:
    GameScene() = default;

private:
    GameLayer* gameLayer = nullptr;
    HudLayer* hudLayer = nullptr;
};
