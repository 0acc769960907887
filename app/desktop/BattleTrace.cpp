#include "BattleTrace.h"

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "hud/MapLayer.h"
#include "menu/GameMenu.h"
#include "player/Hero.h"
#include "shell/GameScene.h"

using namespace engine;

bool BattleTrace::open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

BattleTrace::~BattleTrace()
{
    if (file_) std::fclose(file_);
}

void BattleTrace::write(long frame)
{
    if (!file_) return;
    Scene* running = Director::getInstance().getRunningScene();
    auto* battle = dynamic_cast<GameScene*>(running);
    const char* scene = battle ? "battle" : dynamic_cast<GameMenu*>(running) ? "menu" : "loading";
    GameLayer* layer = battle ? battle->getGameLayer() : nullptr;
    if (!layer) {
        std::fprintf(file_, "{\"frame\":%ld,\"scene\":\"%s\"}\n", frame, scene);
        std::fflush(file_);
        return;
    }
    Hero* hero = layer->getHero();
    MapLayer* map = layer->getTileMap();
    Vec2 p = hero ? hero->getPosition() : Vec2();
    std::fprintf(file_,
                 "{\"frame\":%ld,\"scene\":\"%s\",\"gameStatus\":%d,\"hero\":{\"x\":%.2f,\"y\":%.2f,\"life\":%.2f,"
                 "\"total\":%.2f,\"action\":%d},\"powerLevel\":%d,\"score\":%d,\"moveSpeed\":%d,\"mapIndex\":%d,"
                 "\"enemies\":%zu,\"heroBullets\":%zu,\"enemyBullets\":%zu,\"pickups\":%zu,\"revivesLeft\":%d}\n",
                 frame, scene, static_cast<int>(layer->getGameStatus()), p.x, p.y,
                 hero ? hero->getLifePoints() : 0.0f, hero ? hero->getLifeTotalPoints() : 0.0f,
                 hero ? static_cast<int>(hero->getActionState()) : 0, layer->getPowerLevel(), layer->getScore(),
                 map ? map->getMoveSpeed() : 0, map ? map->getMapIndex() : 0, layer->getEnemies().size(),
                 layer->getHeroBullets().size(), layer->getEnemyBullets().size(), layer->getPickups().size(),
                 layer->getRevivesLeft());
    std::fflush(file_);
}
