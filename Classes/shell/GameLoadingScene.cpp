#include "shell/GameLoadingScene.h"

#include "effects/SoundManger.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/app/Transitions.h"
#include "menu/GameMenu.h"
#include "shell/GameScene.h"

using namespace engine;

namespace {
GameLoadingScene* g_loading = nullptr;
GameLoadingScene::ScreenFactory g_factory;
const char* const kFrameStepKey = "GameLoadingScene::frameStep";

constexpr const char* kLoadingAtlas = "loading/load1.plist";
constexpr const char* kLoadingPicture = "loading/load1.jpg";

// The sweeping highlights of the loading bar: each half of the cycle fades
// while sliding 75 points, then glides across in 73/24 s.
constexpr float kFadePiece = 0.625f;
constexpr float kGlide = 73.0f / 24.0f;

FiniteTimeAction* fadeInPiece()
{
    return Spawn::create({FadeIn::create(kFadePiece), MoveBy::create(kFadePiece, Vec2(75, 0))});
}

FiniteTimeAction* fadeOutPiece()
{
    return Spawn::create({FadeOut::create(kFadePiece), MoveBy::create(kFadePiece, Vec2(-75, 0))});
}
} // namespace

GameLoadingScene* GameLoadingScene::shareLoading()
{
    if (!g_loading) {
        auto* scene = new GameLoadingScene();
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        g_loading = scene; // kept for the whole process
    }
    return g_loading;
}

GameLoadingScene::~GameLoadingScene()
{
    if (g_loading == this) g_loading = nullptr;
}

bool GameLoadingScene::init() { return Scene::init(); }

void GameLoadingScene::setScreenFactory(ScreenFactory factory) { g_factory = std::move(factory); }

void GameLoadingScene::runScene()
{
    sceneCode = 0;
    resReady = false;
    Director::getInstance().runWithScene(this);
    startFrameStep();
}

void GameLoadingScene::startFrameStep()
{
    schedule([this](float dt) { frameStep(dt); }, kFrameStepKey);
}

bool GameLoadingScene::isFrameStepRunning() const { return isScheduled(kFrameStepKey); }

void GameLoadingScene::changeScene(int code)
{
    if (!isRunning()) {
        // A second request before the cross-fade has begun (a double tap, two
        // buttons in one frame) would replace it with a second one: the first wins.
        if (isSwitchPending()) {
            log("GameLoadingScene: switch to screen %d ignored, the switch to %d is on its way", code, sceneCode);
            return;
        }
        resReady = false;
        sceneCode = code;
        Director::getInstance().replaceScene(TransitionCrossFade::create(0.5f, this));
        return;
    }
    // A switch while loading: drop the half-built screen; its destructor
    // restarts the step, which builds the screen for the new code.
    unschedule(kFrameStepKey);
    resReady = false;
    sceneCode = code;
    if (nextScene) {
        releaseNextScene();
    } else {
        // Nothing built yet, so no screen's destruction will restart the
        // step: restart it here, or the game would wait on this screen forever.
        startFrameStep();
    }
}

bool GameLoadingScene::isSwitchPending() const
{
    auto* fade = dynamic_cast<TransitionScene*>(Director::getInstance().getNextScene());
    return fade && fade->getInScene() == this;
}

void GameLoadingScene::releaseNextScene()
{
    GameBaseView* old = nextScene;
    nextScene = nullptr;
    if (currentView == old) currentView = nullptr;
    if (old) old->release();
}

void GameLoadingScene::frameStep(float)
{
    if (!nextScene) {
        GameBaseView* view = nullptr;
        if (g_factory) view = g_factory(sceneCode);
        else if (sceneCode == 0) view = GameMenu::create();
        else if (sceneCode == 1) view = GameScene::create();
        if (sceneCode == 0 || sceneCode == 1) SoundManger::shareManger()->playMusic(sceneCode);
        if (!view) return; // built again next frame
        view->retain();
        nextScene = view;
        currentView = view;
        view->loadViewData();
        return;
    }
    if (resReady) {
        resReady = false;
        stopAllActions();
        unschedule(kFrameStepKey);
        Director::getInstance().replaceScene(TransitionFade::create(0.3f, nextScene));
    }
}

void GameLoadingScene::onEnterFace()
{
    if (isRunning() || !currentView) return;
    currentView->onEnterFace();
}

void GameLoadingScene::onEnterBack()
{
    if (isRunning() || !currentView) return;
    currentView->onEnterBack();
}

void GameLoadingScene::onEnter()
{
    buildLoadingAnimation();
    Scene::onEnter();
}

void GameLoadingScene::buildLoadingAnimation()
{
    Layer* layer = Layer::create();
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(kLoadingAtlas, kLoadingPicture);
    Sprite* back = Sprite::createWithSpriteFrameName("load_back.jpg");
    if (back) {
        back->setPosition(240, 400);
        layer->addChild(back);
        Sprite* first = Sprite::createWithSpriteFrameName("loading.png");
        Sprite* second = Sprite::createWithSpriteFrameName("loading.png");
        if (first && second) {
            for (Sprite* s : {first, second}) {
                s->setBlendFunc(BlendFunc::additive());
                back->addChild(s);
            }
            first->setPosition(174, 104);
            first->runAction(RepeatForever::create(Sequence::create(
                {fadeInPiece(), MoveTo::create(kGlide, Vec2(540, 104)), MoveTo::create(kGlide, Vec2(248, 104)),
                 fadeOutPiece()})));
            second->setPosition(540, 22);
            second->runAction(RepeatForever::create(Sequence::create(
                {MoveTo::create(kGlide, Vec2(248, 22)), fadeOutPiece(), fadeInPiece(),
                 MoveTo::create(kGlide, Vec2(540, 22))})));
        }
    }
    addChild(layer);
}

void GameLoadingScene::onExit()
{
    Scene::onExit();
    // The director owns the shown screen now.
    GameBaseView* shown = nextScene;
    nextScene = nullptr;
    if (shown) shown->release();
    removeAllChildrenWithCleanup(true);
    // The loading art shows only during a switch; the screens between switches
    // need its memory more, and entering again reads it back.
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kLoadingAtlas);
    TextureCache::getInstance().removeTextureForKey(kLoadingPicture);
}
