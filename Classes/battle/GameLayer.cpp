#include "battle/GameLayer.h"

#include "engine/base/Geometry.h"
#include "hud/HudLayer.h"

using namespace engine;

int GameLayer::playerIndex = 0;
int GameLayer::propStatus[5] = {0, 0, 0, 0, 0};
bool GameLayer::isShowPlay = false;
int GameLayer::ROBOT_ID = 0;
GameLayer* GameLayer::_gameLayer = nullptr;

GameLayer* GameLayer::shareGameLayer()
{
    if (!_gameLayer) {
        auto* layer = new GameLayer();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        _gameLayer = layer;
    }
    return _gameLayer;
}

GameLayer::~GameLayer()
{
    if (_gameLayer == this) _gameLayer = nullptr;
}

bool GameLayer::init()
{
    if (!Layer::init()) return false;
    gameStatus = kGamePlaying;
    return true;
}

void GameLayer::onExit()
{
    if (_gameLayer == this) _gameLayer = nullptr;
    Layer::onExit();
}

void GameLayer::downLayerAdd(Node* node, int z) { addChild(node, z); }

void GameLayer::upLayerAdd(Node* node, int z) { addChild(node, z); }

void GameLayer::addHitEffect(const Vec2&, int) {}

void GameLayer::addEnemy(Node* node, int z) { addChild(node, z); }

void GameLayer::bulletAdd(Node* node, int z, int kind)
{
    if (kind == 0 || kind == 1) addChild(node, z);
}

void GameLayer::simpleDPadTouch(int command)
{
    if (command == 0) gameStatus = kGamePaused;
    else if (command == 1) gameStatus = kGamePlaying;
}

_ActionState GameLayer::getHeroStatus() { return kActionNormal; }
