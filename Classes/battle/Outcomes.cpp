/*
 * Takes the battle from the hero's destruction to renewed play or to the result panel. gameFinish
 * starts the dying wait, dyingOver ends it, gameOver opens the revive offer or goes on to failure,
 * and reviveStep counts the offer down. Both waits share stateTimer, so it is zeroed whenever one
 * begins. Changes of state are mostly requested through the battle layer, whose status guards
 * gameOver and gameFail against repeated calls.
 */
#include <cstdio>
#include <string>

#include "battle/Outcomes.h"

#include "battle/BattleTags.h"
#include "battle/GameLayer.h"
#include "effects/SoundManger.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "shell/GameLoadingScene.h"
#include "shell/LateAtlases.h"

using namespace engine;
using namespace engine::ui;

namespace {

const char* const kReviveLayout = "gameIng/gameIng_5.ExportJson";
constexpr int kPanelZ = 100;

// A pattern with a single %d ignores b. Text beyond 47 characters would be cut off to leave room
// for the terminator.
std::string format(const char* pattern, int a, int b = 0)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A missing widget, or one that is not a DigitLabel, makes the cast null and leaves the panel
// unchanged.
void setDigits(Node* root, int tag, int value)
{
    if (auto* label = dynamic_cast<DigitLabel*>(helper::seekWidgetByTag(root, tag))) label->setStringValue(format("%d", value));
}

} // namespace

void Outcomes::gameFinish()
{
    battle.setGameStatus(kGameDying);
    stateTimer = 0;
    // The revive offer or the result panel shows when the 2 s of dying are
    // over: their pictures are decoded meanwhile, off the main thread.
    late_atlases::loadSoon(late_atlases::kOutcomes);
}

void Outcomes::gameOver()
{
    if (battle.getGameStatus() == kGameOver) return;
    battle.setGameStatus(kGameOver);
    battle.setGameTime(0);
    SoundManger::shareManger()->playSound(sound::kHeroLost, false);
    // revivesLeft starts at 3 and drops by one for each accepted offer, so after three revives the
    // next death goes straight to failure.
    if (revivesLeft <= 0) {
        battle.gameFail();
        return;
    }
    showRevivePanel();
    // Set before showReviveCount, which writes this number into the panel just built; without a
    // panel it writes nothing and the countdown runs all the same.
    reviveCountdown = GameLayer::kReviveCountdownStart;
    showReviveCount();
    stateTimer = 0;
    battle.setGameStatus(kGameRevive);
}

// The revive offer goes over the HUD in a GUI layer of its own, so its
// buttons answer before anything under it.
void Outcomes::showRevivePanel()
{
    if (!field.hud) return;
    late_atlases::loadNow(late_atlases::kOutcomes);
    Widget* tree = LayoutReader::getInstance().widgetFromJsonFile(kReviveLayout);
    if (!tree) return;
    TouchGroup* panel = TouchGroup::create();
    panel->addWidget(tree);
    // Both buttons share one handler, which tells them apart by tag. The listeners capture this,
    // so the object must outlive the panel.
    for (int tag : {kReviveButtonTag, kGiveUpButtonTag})
        if (Widget* button = panel->getWidgetByTag(tag)) button->setReleaseListener([this](Widget* w) { battle.butnRateCallBack(w); });
    // The count is taken before this offer is spent, so the first offer shows rlv3.png.
    if (auto* image = dynamic_cast<ImageView*>(panel->getWidgetByTag(kRevivesLeftImageTag)))
        image->loadTexture(format("rlv%d.png", revivesLeft));
    field.hud->addChild(panel, kPanelZ);
    revivePanel = panel;
}

void Outcomes::showReviveCount()
{
    if (revivePanel) setDigits(revivePanel, GameLayer::kReviveCountTag, reviveCountdown);
}

void Outcomes::gameRelive()
{
    // The open panel stands for an unspent offer: a second call finds it null, spends no further
    // revive and merely sets the playing status again.
    if (revivePanel) {
        revivePanel->removeFromParent();
        // The HUD held the panel, so the pointer must not be used once the panel is removed.
        revivePanel = nullptr;
        revivesLeft -= 1;
        late_atlases::drop(late_atlases::kOutcomes); // back to the battle, which does not show them
        if (field.hud) field.hud->updateLeft(100);
        if (field.hero) field.hero->reLive();
    }
    battle.setGameStatus(kGamePlaying);
}

void Outcomes::gameFail()
{
    if (battle.getGameStatus() == kGameFailed) return;
    SoundManger::shareManger()->playSound(sound::kHeroLost, false);
    if (revivePanel) {
        revivePanel->removeFromParent();
        revivePanel = nullptr;
    }
    // field.tileMap and field.score are still read further down, so clearing must leave both
    // usable.
    battle.clearData();
    battle.setGameStatus(kGameFailed);
    // With no map layer, the index falls back to 0 and the pictures of map 0 are the ones dropped.
    int map = field.tileMap ? field.tileMap->getMapIndex() : 0;
    if (field.hud) field.hud->clearData();
    // The battle is over: its score enters the best scores now, once, and is
    // saved before the result panel shows it among them.
    recordScore();
    showResultPanel();
    dropSceneryTextures(map);
}

void Outcomes::showResultPanel()
{
    if (!field.hud) return;
    // A panel built earlier is shown again, not rebuilt; its digits are refilled below either way.
    if (resultPanel) {
        resultPanel->setVisible(true);
    } else {
        late_atlases::loadNow(late_atlases::kOutcomes);
        Widget* tree = LayoutReader::getInstance().widgetFromJsonFile(kResultLayout);
        if (!tree) return;
        TouchGroup* panel = TouchGroup::create();
        panel->addWidget(tree);
        if (Widget* button = panel->getWidgetByTag(kPlayAgainButtonTag))
            button->setReleaseListener([this](Widget* w) { battle.butnRateCallBack(w); });
        field.hud->addChild(panel, kPanelZ);
        resultPanel = panel;
    }
    LayoutAnimationManager::getInstance().play(kResultKey, "Animation0");
    const UserInfo* user = UserInfo::shareUserInfo();
    // The score labels carry consecutive tags, and recordScore has already run, so a score that
    // made the list appears here.
    for (int i = 0; i < kShownBestScores; ++i) setDigits(resultPanel, kFirstBestScoreTag + i, user->highScores[i]);
    setDigits(resultPanel, kThisScoreTag, field.score);
}

// The background images of the maps round the one the battle ended on are
// no longer needed.
void Outcomes::dropSceneryTextures(int map)
{
    TextureCache& textures = TextureCache::getInstance();
    // Map 0 has no map before it, so its names are fixed. For map 3 the pictures joining
    // neighbours are m2-3.jpg and m3-4.jpg.
    if (map == 0) {
        textures.removeTextureForKey("map/m0-1.jpg");
        textures.removeTextureForKey("map/m1.jpg");
    } else {
        textures.removeTextureForKey(format("map/m%d-%d.jpg", map - 1, map));
        textures.removeTextureForKey(format("map/m%d-%d.jpg", map, map + 1));
    }
    if (map == 0) return;
    for (int i = map - 1; i <= map + 1; ++i) {
        textures.removeTextureForKey(format("map/m%d.jpg", i));
        // Two maps share an atlas through integer division: maps 2 and 3 use sceneMap1.jpg, map 4
        // uses sceneMap2.jpg, and maps 0 and 1 use sceneMap0.png. The second map of a pair
        // normally finds the texture already gone and skips it.
        std::string atlas = i / 2 > 0 ? format("map/sceneMap%d.jpg", i / 2) : format("map/sceneMap%d.png", i / 2);
        if (Texture2D* texture = textures.textureForKey(atlas)) {
            // The frames go first, while the texture that identifies them is still at hand.
            SpriteFrameCache::getInstance().removeSpriteFramesFromTexture(texture);
            textures.removeTexture(texture);
        }
    }
}

void Outcomes::butnRateCallBack(Node* widget)
{
    SoundManger::shareManger()->playSound(sound::kButton, false);
    if (!widget) return;
    switch (widget->getTag()) {
    case kReviveButtonTag:
        battle.gameRelive();
        break;
    case kGiveUpButtonTag:
        battle.gameFail(); // which records the score
        break;
    case kPlayAgainButtonTag:
        // The flag is static, so it outlasts this battle layer and is set before the scene
        // changes.
        GameLayer::isShowPlay = true;
        comeToMenu();
        break;
    default:
        break;
    }
}

// The battle's score among the best ones, saved at once.
void Outcomes::recordScore()
{
    // Once a battle, whichever way out comes first.
    if (scoreRecorded) return;
    scoreRecorded = true;
    UserInfo* user = UserInfo::shareUserInfo();
    user->updateScore(field.score);
    user->saveUserInfo();
}

void Outcomes::comeToMenu()
{
    if (GameLoadingScene* loading = GameLoadingScene::shareLoading()) loading->changeScene(0);
}

bool Outcomes::dyingOver(float dt)
{
    stateTimer += dt;
    if (stateTimer <= GameLayer::kDyingSeconds) return false;
    // Zeroed before gameOver so that no dying time leaks into the first countdown step.
    stateTimer = 0;
    battle.gameOver();
    return true;
}

void Outcomes::reviveStep(float dt)
{
    // Holding stops the clock without resetting it, so the step resumes where it paused.
    if (!countdownHeld) stateTimer += dt;
    if (stateTimer <= GameLayer::kReviveStepSeconds) return;
    stateTimer = 0;
    reviveCountdown -= 1;
    // Zero is shown for a full step too: a countdown from N lasts N + 1 steps before the battle is
    // lost.
    if (reviveCountdown < 0) {
        battle.gameFail();
        return;
    }
    showReviveCount();
}
