/*
 * Logs the state of the running game as text, one JSON object per call of write, built piece by
 * piece with fprintf straight into the file. A successful open comes first; write then picks the
 * scene and, for a battle, hands the layer to writeBattle, which adds its own keys and calls the
 * writers for enemies, bosses and hit effects. Each of these helpers starts its output with a
 * comma and leaves the outer object open, so they work only between the opening and closing brace
 * that write puts out. The first failure is kept in error_ and ends the writing.
 */
#include "BattleTrace.h"

#include <cerrno>
#include <cstring>

#include "battle/GameLayer.h"
#include "enemies/BossRobot.h"
#include "engine/app/Director.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "menu/GameMenu.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "shell/GameScene.h"

using namespace engine;

bool BattleTrace::open(const std::string& path)
{
    path_ = path;
    // Mode "w" empties a file that is already at the path. A failed open leaves error_ empty, so
    // only the return value tells of it.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

BattleTrace::~BattleTrace()
{
    // file_ is null when open was not called or failed, and fclose must not be given null.
    if (file_) std::fclose(file_);
}

bool BattleTrace::write(long frame)
{
    // With no file open nothing is written and the result is true. After a failure each later call
    // returns false here, so error_ keeps its first message.
    if (!file_ || !error_.empty()) return error_.empty();
    Scene* running = Director::getInstance().getRunningScene();
    // A battle is reported from the frame its layer enters the stage, also
    // while the screen still fades into it.
    GameLayer* layer = GameLayer::runningLayer();
    // A layer that exists but is not on stage counts as no battle.
    if (layer && !layer->isRunning()) layer = nullptr;
    // A null running scene ends up as "loading" too, since dynamic_cast of null gives null.
    const char* scene = layer ? "battle" : dynamic_cast<GameMenu*>(running) ? "menu" : "loading";
    std::fprintf(file_, "{\"frame\":%ld,\"scene\":\"%s\"", frame, scene);
    if (layer) {
        // The key is written only while it holds, so a reader must take its absence as false.
        if (!dynamic_cast<GameScene*>(running)) std::fputs(",\"entering\":true", file_);
        writeBattle(*layer);
    } else if (auto* menu = dynamic_cast<GameMenu*>(running)) {
        std::fprintf(file_, ",\"page\":\"%s\",\"coins\":%d", menu->getPageName(), UserInfo::shareUserInfo()->money);
    }
    // The newline ends the record, and the flush after it brings a full disk to light on this
    // frame instead of whenever the buffer fills.
    std::fputs("}\n", file_);
    // Any failed write of the line leaves the stream's error flag set.
    if (std::fflush(file_) != 0 || std::ferror(file_)) error_ = path_ + " cannot be written (" + std::strerror(errno) + ")";
    return error_.empty();
}

void BattleTrace::writeBattle(GameLayer& layer)
{
    // Hero and map may be null; zeros then stand in for their values, so the keys of this first
    // block are in every battle line.
    Hero* hero = layer.getHero();
    MapLayer* map = layer.getTileMap();
    Vec2 p = hero ? hero->getPosition() : Vec2();
    std::fprintf(file_,
                 ",\"gameStatus\":%d,\"hero\":{\"x\":%.2f,\"y\":%.2f,\"life\":%.2f,\"total\":%.2f,\"action\":%d},"
                 "\"powerLevel\":%d,\"score\":%d,\"kills\":%d,\"coins\":%d,\"moveSpeed\":%d,\"mapIndex\":%d,"
                 "\"targetsInUse\":%d,\"heroBullets\":%zu,\"enemyBullets\":%zu,\"pickups\":%zu,\"revivesLeft\":%d",
                 static_cast<int>(layer.getGameStatus()), p.x, p.y, hero ? hero->getLifePoints() : 0.0f,
                 hero ? hero->getLifeTotalPoints() : 0.0f, hero ? static_cast<int>(hero->getActionState()) : 0,
                 layer.getPowerLevel(), layer.getScore(), layer.getKills(), UserInfo::shareUserInfo()->money,
                 map ? map->getMoveSpeed() : 0, map ? map->getMapIndex() : 0, layer.getTargetsInUse(),
                 layer.getHeroBullets().size(), layer.getEnemyBullets().size(), layer.getPickups().size(),
                 layer.getRevivesLeft());
    // Without a HUD the whole "hud" object is left out, not filled with zeros.
    if (HudLayer* hud = layer.getHud()) {
        std::fprintf(file_,
                     ",\"hud\":{\"combo\":%d,\"energy\":%d,\"charges\":%d,\"bsLeft\":%d,\"paused\":%s,"
                     "\"offer\":%s,\"noMoney\":%s,\"help\":%s,\"helpPage\":%d}",
                     hud->getComboPoints(), hud->getEnergy(), hud->getCellsFull(), hud->getBsLeft(),
                     hud->isPauseShowing() ? "true" : "false", hud->isOfferShowing() ? "true" : "false",
                     hud->isNoMoneyShowing() ? "true" : "false", hud->isHelpShowing() ? "true" : "false",
                     hud->getHelpPage());
    }
    if (layer.getGameStatus() == kGameRevive) std::fprintf(file_, ",\"countdown\":%d", layer.getReviveCountdown());
    // Like the countdown above, this key appears only while it applies; it is never written as
    // false.
    if (Node* result = layer.getResultPanel(); result && result->isVisible()) std::fputs(",\"result\":true", file_);
    std::fprintf(file_, ",\"stageIndex\":%d,\"difficulty\":%d,\"formationIndex\":%d,\"waveLeft\":%d",
                 layer.getStageIndex(), layer.getDifficulty(), layer.getFormationIndex(), layer.getWaveLeft());
    writeEnemies(layer);
    writeBosses(layer);
    writeHitEffects(layer);
}

// Each enemy with the life left in its hull and turrets.
void BattleTrace::writeEnemies(GameLayer& layer)
{
    std::fputs(",\"enemies\":[", file_);
    bool first = true;
    for (Node* n : layer.getEnemies()) {
        auto* e = dynamic_cast<Robot*>(n);
        // A skipped node leaves `first` alone, so the comma depends on what was written and not on
        // the place in the list.
        if (!e) continue;
        std::fprintf(file_,
                     "%s{\"type\":%d,\"size\":%d,\"x\":%.1f,\"y\":%.1f,\"alive\":%s,\"lift\":%.2f,\"left\":%.2f,"
                     "\"mid\":%.2f,\"right\":%.2f}",
                     first ? "" : ",", e->getEnemyType(), e->getSizeType(), e->getPositionX(), e->getPositionY(),
                     e->isAlive() ? "true" : "false", e->getLift(), e->getLeftLift(), e->getMidLift(),
                     e->getRightLift());
        first = false;
    }
    std::fputs("]", file_);
}

// The turret ships of the release with their fire patterns and schedule state.
void BattleTrace::writeBosses(GameLayer& layer)
{
    std::fputs(",\"bosses\":[", file_);
    bool first = true;
    for (Node* n : layer.getBosses()) {
        auto* boss = dynamic_cast<BossRobot*>(n);
        if (!boss) continue;
        std::fprintf(file_, "%s{\"id\":%d,\"status\":%d,\"pattern\":%d,\"patterns\":[", first ? "" : ",",
                     boss->getRobotID(), boss->getBossStatus(), boss->getBullType());
        // The inner list needs a separator of its own, started afresh for each ship: patterns 3
        // and 7 give "3,7", and an empty list gives "[]".
        const char* sep = "";
        for (int p : boss->getBulletList()) {
            std::fprintf(file_, "%s%d", sep, p);
            sep = ",";
        }
        std::fputs("]}", file_);
        first = false;
    }
    std::fputs("]", file_);
}

// How many hit effects of each kind were shown so far, kinds never shown left out.
void BattleTrace::writeHitEffects(GameLayer& layer)
{
    std::fputs(",\"hitEffects\":{", file_);
    bool first = true;
    // The range includes hit::kLast itself.
    for (int kind = 0; kind <= hit::kLast; ++kind) {
        int shown = layer.getHitEffectsShown(kind);
        if (shown == 0) continue;
        // The kind is quoted because JSON keys must be strings: kind 2 shown three times and kind
        // 5 once give {"2":3,"5":1}.
        std::fprintf(file_, "%s\"%d\":%d", first ? "" : ",", kind, shown);
        first = false;
    }
    std::fputs("}", file_);
}
