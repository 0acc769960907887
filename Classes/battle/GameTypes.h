#pragma once

namespace engine {
class Node;
class Sprite;
struct Vec2;
} // namespace engine

/// The battle state.
enum _GameStatus {
    kGamePlaying = 2,
    kGamePaused = 3,
    kGameBsOffer = 4,
    kGameBsNoMoney = 5,
    kGameOver = 6,
    kGameDying = 7,
    kGameFailed = 8,
    kGameRevive = 10,
    kGameHelp = 11,
};

/// What the hero is doing.
enum _ActionState {
    kActionNormal = 0,
    kActionBs = 2,   // the super attack bought with coins
    kActionSlay = 3, // the slay attack (double tap)
};

// How units add their nodes and hit effects to the battlefield without
// reaching into the battle layer.
class BulletDelegate {
public:
    virtual ~BulletDelegate() = default;
    /// Adds a node to the lower play layer.
    virtual void downLayerAdd(engine::Node* node, int z) = 0;
    /// Adds a node to the upper play layer (the hero's).
    virtual void upLayerAdd(engine::Node* node, int z) = 0;
    /// Shows a hit or explosion effect of `kind` at `point`.
    virtual void addHitEffect(const engine::Vec2& point, int kind) = 0;
    /// Adds an enemy ship.
    virtual void addEnemy(engine::Node* node, int z) = 0;
    /// Adds a bullet: kind 0 hero bullet, 1 enemy bullet; other kinds are ignored.
    virtual void bulletAdd(engine::Node* node, int z, int kind) = 0;
};

// How the HUD talks to the battle: numbered commands and the battle state.
class SimpleDPadDelegate {
public:
    virtual ~SimpleDPadDelegate() = default;
    /// A HUD command (0 pause, 1 resume, 2 quit, 3/4 hold/release the revive countdown, 5 freeze, 6 buy the super attack, 8 record notice).
    virtual void simpleDPadTouch(int command) = 0;
    virtual _GameStatus getGameStatus() { return gameStatus; }
    virtual void setGameStatus(_GameStatus status) { gameStatus = status; }
    /// The hero's current action state.
    virtual _ActionState getHeroStatus() = 0;

protected:
    _GameStatus gameStatus = kGamePlaying;
};
