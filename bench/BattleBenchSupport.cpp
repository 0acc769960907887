/*
 * Stands up a whole battle for a benchmark and takes it down again. The constructor seeds the
 * random numbers and sets up the director, then the files and sprite frames, then a scene with the
 * game layer and its HUD wired to each other; frame() steps it through the director. The director,
 * caches and save data are shared by the whole process, so the destructor clears them for the next
 * benchmark, and two battles alive at once would get in each other's way.
 */
#include "BattleBenchSupport.h"

#include <cstdlib>
#include <filesystem>

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/HudLayer.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"
#include "player/AnimationManger.h"

using namespace engine;

BenchBattle::BenchBattle(RenderBackend& backend, int plane)
{
    seedRandom(1);
    renderer_ = new Renderer(&backend);
    Director& director = Director::getInstance();
    director.reset();
    director.setFrameSize(480, 800);
    director.setDesignResolutionSize(480, 800, Director::ResolutionPolicy::ExactFit);
    director.setRenderer(renderer_);
    director.setFixedTimeStep(true);
    director.startAnimation();

    saveDir_ = (std::filesystem::temp_directory_path() / "wingstorm-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so saveDir_ then holds the real path. On failure it is
    // emptied and the constructor ends before a scene is made; the destructor then has no
    // directory to remove.
    if (!mkdtemp(saveDir_.data())) {
        saveDir_.clear();
        return;
    }
    FileUtils::getInstance().setResourceRoot(WS_BENCH_ASSETS);
    FileUtils::getInstance().setWritablePath(saveDir_);
    UserInfo::shareUserInfo()->helpDone = 1;
    for (const char* plist : {"map/sceneMap0.plist", "game/play0.plist", "game/play1.plist", "game/play2.plist",
                              "bullet/gameBullet00.plist", "bullet/gameBullet01.plist", "enemy/enemyList.plist"})
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);

    GameLayer::playerIndex = plane;
    Scene* scene = Scene::create();
    layer_ = GameLayer::shareGameLayer();
    hud_ = HudLayer::create();
    scene->addChild(layer_, 0);
    scene->addChild(hud_, 1);
    layer_->setHud(hud_);
    hud_->setDelegate(layer_);
    director.runWithScene(scene);
    // The benchmarks set their own field; the level script's releases would change it.
    layer_->holdLevelScript(true);
}

BenchBattle::~BenchBattle()
{
    AnimationManger::purgeSharedAnimationManger();
    Director& director = Director::getInstance();
    // The reset and the draining of the pool come before the caches are emptied and renderer_ is
    // deleted, so what they let go is destroyed while those still exist.
    director.reset();
    director.setRenderer(nullptr);
    Renderer::setCurrent(nullptr);
    AutoreleasePool::instance().drain();
    // Textures go with the backend that made them, before later benchmarks load the same files.
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAllTextures();
    delete renderer_;
    LocalStorage::shareLS()->localStorageFree();
    UserInfo::purgeUserInfo();
    if (saveDir_.empty()) return;
    // Taking an error_code keeps a failed removal from throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(saveDir_, ignored);
}

void BenchBattle::frame(float dt) { Director::getInstance().mainLoop(dt); }
