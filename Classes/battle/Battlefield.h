#pragma once
#include "battle/ActObj.h"
#include "engine/base/RefVector.h"

namespace engine {
class Layer;
class Node;
class SpriteBatchNode;
} // namespace engine

class Hero;
class HudLayer;
class MapLayer;

// What several of the battle's concerns share (the level script, combat,
// weapons, outcomes and rewards, hit effects): the HUD, the background and the
// play layers, the hero, the unit lists, the power level and the score. The
// battle layer holds one; state that only one concern uses is that concern's.
struct Battlefield {
    HudLayer* hud = nullptr;
    MapLayer* tileMap = nullptr;
    engine::Layer* playerLayer = nullptr;
    engine::Layer* downLayer = nullptr;
    engine::SpriteBatchNode* bulletLayer = nullptr;
    engine::SpriteBatchNode* effectLayer = nullptr;
    engine::SpriteBatchNode* enemyLayer = nullptr;
    Hero* hero = nullptr;
    engine::RefVector<engine::Node> enemies;
    engine::RefVector<engine::Node> heroBullets;
    engine::RefVector<engine::Node> enemyBullets;
    engine::RefVector<engine::Node> pickups;
    engine::RefVector<engine::Node> attachPlanes; // the wing planes beside the hero
    engine::RefVector<engine::Node> bosses;       // the turret ships of the current stage
    engine::RefVector<ActObj> targets;            // the homing weapons' aiming slots
    int powerLevel = 0;
    int score = 0;
};
