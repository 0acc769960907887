/*
 * Lists the files a battle preloads, then puts the battle layer and its HUD on stage once the
 * loading scene shows the screen. init only fills resList and leftOut; the layers are built in
 * onEnter, when preloading has finished, and are linked to each other before the base class enters
 * them.
 */
#include "shell/GameScene.h"

#include "battle/GameLayer.h"
#include "hud/HudLayer.h"
#include "persistence/UserInfo.h"
#include "shell/LateAtlases.h"

GameScene* GameScene::create()
{
    auto* scene = new GameScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

bool GameScene::init()
{
    if (!GameBaseView::init()) return false;
    // Each image comes before the atlas description that uses it.
    resList = {"map/m0.jpg", "map/sceneMap0.png", "map/sceneMap0.plist"};
    addPlaneAtlases();
    for (const char* f : {"bullet/gameBullet01.jpg", "bullet/gameBullet01.plist", "bullet/gameBullet00.png",
                          "bullet/gameBullet00.plist", "enemy/enemyList.png", "enemy/enemyList.plist",
                          "gameIng/gameIng0.png", "gameIng/gameIng0.plist", "rateLayer/rateLayer0.png",
                          "rateLayer/rateLayer0.plist", "rateLayer/rateLayer1.png", "rateLayer/rateLayer1.plist",
                          "rateLayer/rateLayer2.jpg", "rateLayer/rateLayer2.plist"})
        resList.emplace_back(f);
    // The help pages open by themselves while helpDone is 0, so their pictures are then preloaded
    // with the rest.
    const bool helpOpensAtStart = UserInfo::shareUserInfo()->helpDone == 0;
    // Runs after resList is complete and reads playerIndex now, so the plane must be chosen before
    // the screen is created. With plane 1 and help already done, the play2 and all rateLayer files
    // are left out, while play0 and play1 are loaded.
    for (const std::string& entry : resList)
        if (late_atlases::battleLeavesOut(entry, GameLayer::playerIndex, helpOpensAtStart)) leftOut.push_back(entry);
    return true;
}

void GameScene::onEnter()
{
    gameLayer = GameLayer::shareGameLayer();
    if (gameLayer) addChild(gameLayer, 0);
    hudLayer = HudLayer::create();
    if (hudLayer) addChild(hudLayer, 1);
    if (gameLayer && hudLayer) {
        gameLayer->setHud(hudLayer);
        hudLayer->setDelegate(gameLayer);
    }
    // The battle layer's own entering (added above while we were off stage)
    // runs now and already sees its HUD.
    GameBaseView::onEnter();
}

void GameScene::onExit()
{
    GameBaseView::onExit();
    // Leaves onEnterFace nothing to call once the battle is off stage.
    gameLayer = nullptr;
}

void GameScene::onEnterBack()
{
    if (hudLayer) hudLayer->pauseGame();
}

void GameScene::onEnterFace()
{
    if (gameLayer) gameLayer->simpleDPadTouch(4);
}
