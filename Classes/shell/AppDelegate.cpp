#include "shell/AppDelegate.h"

#include "engine/app/Director.h"
#include "persistence/GameSettings.h"
#include "persistence/UserInfo.h"
#include "shell/GameLoadingScene.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching()
{
    GameSettings::shared().loadOnce();
    Director& director = Director::getInstance();
    director.setDisplayStats(false);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, Director::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(kFrameSeconds);
    // Touches made during the first load are ignored: the first transition
    // switches delivery back on when it leaves the stage.
    director.getTouchDispatcher().setDispatchEvents(false);
    GameLoadingScene* loading = GameLoadingScene::shareLoading();
    if (!loading) return false;
    loading->runScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance().stopAnimation();
    if (GameLoadingScene* loading = GameLoadingScene::shareLoading()) loading->onEnterBack();
    // A phone may end a background process at any time: coins picked up in a
    // battle must already be on disk.
    UserInfo::shareUserInfo()->saveUserInfo();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance().startAnimation();
    if (GameLoadingScene* loading = GameLoadingScene::shareLoading()) loading->onEnterFace();
}

void AppDelegate::applicationWillTerminate() { UserInfo::shareUserInfo()->saveUserInfo(); }
