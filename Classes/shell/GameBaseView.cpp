/*
 * Preloads a screen's listed files one after another while the loading scene waits, then tells
 * that scene the screen is ready. loadViewData resets both indices, loadArmatureData purges the
 * previous screen's caches once, and readRes then walks resList, calling itself directly after an
 * atlas description and through the texture cache's callback after an image. The destructor hands
 * control back by restarting the loading scene's frame step.
 */
#include "shell/GameBaseView.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/RefPtr.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shell/GameLoadingScene.h"
#include "shell/ScreenCaches.h"

using namespace engine;

GameBaseView::GameBaseView() { resList.reserve(5); }

GameBaseView::~GameBaseView()
{
    // Still set when the screen is dropped without having left the stage, as onExit clears it; the
    // dispatcher must not be left pointing at a destroyed screen.
    if (keypadRegistered_) Director::getInstance().getKeypadDispatcher().removeDelegate(this);
    // The screen that is going away restarts the loading scene's step, which
    // then builds the next screen.
    if (GameLoadingScene* loading = GameLoadingScene::shareLoading()) loading->startFrameStep();
}

bool GameBaseView::init()
{
    if (!Scene::init()) return false;
    Director::getInstance().getKeypadDispatcher().addDelegate(this);
    keypadRegistered_ = true;
    return true;
}

void GameBaseView::onExit()
{
    if (keypadRegistered_) {
        Director::getInstance().getKeypadDispatcher().removeDelegate(this);
        keypadRegistered_ = false;
    }
    Scene::onExit();
}

void GameBaseView::addPlaneAtlases()
{
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "game/play%d.png", i);
        resList.emplace_back(name);
        std::snprintf(name, sizeof name, "game/play%d.plist", i);
        resList.emplace_back(name);
    }
}

void GameBaseView::keyBackClicked() {}

void GameBaseView::keyMenuClicked() {}

void GameBaseView::onEnterBack() {}

void GameBaseView::onEnterFace() {}

void GameBaseView::loadViewData()
{
    resIndex = -2;
    stepIndex = -2;
    loadArmatureData(0);
}

void GameBaseView::loadArmatureData(float)
{
    // Steps from -2 through -1 to 0 and purges once, on reaching 0; a further call without a reset
    // goes straight to readRes.
    while (stepIndex < 0) {
        ++stepIndex;
        if (stepIndex == 0) purgePreviousScreen();
    }
    readRes(nullptr);
}

void GameBaseView::purgePreviousScreen()
{
    purgeScreenCaches();
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    Director::getInstance().purgeCachedData();
}

void GameBaseView::readRes(Ref*)
{
    GameLoadingScene* loading = GameLoadingScene::shareLoading();
    // A screen that was dropped while one of its images was loading must not
    // report readiness for the screen that replaced it.
    if (!loading || loading->getNextScene() != this) return;

    // After a reset the first call goes from -2 to -1 and the loop lifts it to 0, so resList[0]
    // comes first; each later call moves on by one.
    ++resIndex;
    while (resIndex < 0) ++resIndex;
    auto index = static_cast<std::size_t>(resIndex);
    // An empty name ends the list just as running past its end does.
    if (index >= resList.size() || resList[index].empty()) {
        loading->setResReady(true);
        return;
    }
    const std::string& entry = resList[index];
    const bool passedOver = std::find(leftOut.begin(), leftOut.end(), entry) != leftOut.end();
    if (entry.find(".plist") != std::string::npos) {
        if (!passedOver) SpriteFrameCache::getInstance().addSpriteFramesWithFile(entry);
        readRes(nullptr);
        return;
    }
    // The callback's reference keeps this screen alive until the image is in, even if the loading
    // scene lets go of it meanwhile; the check at the top then ends the chain.
    RefPtr<GameBaseView> self(this);
    auto next = [self](Texture2D*) { self->readRes(nullptr); };
    if (passedOver) TextureCache::getInstance().addTurnAsync(next);
    else TextureCache::getInstance().addImageAsync(entry, next);
}
