/*
 * Sets up a playable battle for tests and steers it by frames, touches and parked ships. SetUp
 * saves the game's static state, loads the art that exists and fills the gaps with frames cut from
 * one small texture; startBattle then builds the scene and wires battle layer and HUD to each
 * other. The recording HUD counts what the battle asks of it and otherwise acts as the real one.
 * TearDown puts the static state back, so one test's plane or props do not leak into the next.
 */
#include "game/battle/BattleFixture.h"

#include <cstdio>

#include "engine/base/Random.h"
#include "enemies/Robot.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "persistence/UserInfo.h"
#include "player/AnimationManger.h"

using namespace engine;

RecordingHud* RecordingHud::create()
{
    // A new object starts with one reference. A failed init gives it back at once; otherwise the
    // autorelease pool takes it over, and a caller who keeps the HUD must add it to a parent or
    // retain it.
    auto* hud = new RecordingHud();
    if (!hud->init()) {
        hud->release();
        return nullptr;
    }
    hud->autorelease();
    return hud;
}

void RecordingHud::update(float dt)
{
    // Counted before the real step, which still runs, so the HUD shows scores and life as in the
    // game.
    ++updates;
    updatedTime += dt;
    HudLayer::update(dt);
}

bool RecordingHud::energyConsumption()
{
    // Refused requests count too.
    ++chargeRequests;
    return chargeAvailable;
}

namespace {

// Fills one or two numbers into a frame name, such as "p_%d_0_%d.png" with 1 and 3 giving
// "p_1_0_3.png". Patterns with one number ignore b. Results longer than 47 characters would be
// cut.
std::string name(const char* pattern, int a, int b = 0)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

} // namespace

void BattleTest::SetUp()
{
    EngineTest::SetUp();
    savedPlayerIndex_ = GameLayer::playerIndex;
    for (int i = 0; i < 5; ++i) savedProps_[i] = GameLayer::propStatus[i];
    saveDir_ = std::make_unique<SaveDir>();
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    engine::seedRandom(1);
    fallback_ = solidTexture(8, 8, Color4B(255, 255, 255, 255));
    // Held for the whole test, because endBattle clears the frames and builds new ones from this
    // same texture.
    fallback_->retain();
    // The real art has to come first: ensureFrame skips names that are already there, so the plain
    // frames only fill gaps.
    loadArt();
    ensureBattleFrames();
}

void BattleTest::TearDown()
{
    safeRelease(touch_);
    touch_ = nullptr;
    AnimationManger::purgeSharedAnimationManger();
    GameLayer::playerIndex = savedPlayerIndex_;
    for (int i = 0; i < 5; ++i) GameLayer::propStatus[i] = savedProps_[i];
    Director::getInstance().reset();
    safeRelease(fallback_);
    fallback_ = nullptr;
    saveDir_.reset();
    EngineTest::TearDown();
}

void BattleTest::loadArt()
{
    // A missing plist is skipped rather than treated as a failure; ensureBattleFrames covers its
    // names.
    FileUtils& files = FileUtils::getInstance();
    for (const char* plist : {"game/play0.plist", "game/play1.plist", "game/play2.plist", "bullet/gameBullet00.plist",
                              "bullet/gameBullet01.plist", "enemy/enemyList.plist",
                              "map/sceneMap0.plist", "gameIng/gameIng0.plist", "rateLayer/rateLayer0.plist",
                              "rateLayer/rateLayer1.plist", "rateLayer/rateLayer2.plist"})
        if (files.isFileExist(plist)) SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
}

void BattleTest::ensureFrame(const std::string& frameName, float width, float height)
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    if (cache.hasSpriteFrame(frameName)) return;
    // The rectangle may be larger than the 8 x 8 texture. What matters is the size the battle code
    // reads from the frame, not the picture.
    cache.addSpriteFrame(SpriteFrame::create(fallback_, Rect(0, 0, width, height)), frameName);
}

void BattleTest::ensureBattleFrames()
{
    for (int p = 0; p < 3; ++p) {
        for (int n = 0; n <= 60; ++n) ensureFrame(name("p_%d_0_%d.png", p, n), 100, 100);
        for (int n = 1; n <= 44; ++n) ensureFrame(name("p_%d_1_%d.png", p, n), 100, 100);
    }
    for (int n = 1; n <= 4; ++n) ensureFrame(name("playLf%d.png", n));
    for (int n = 1; n <= 7; ++n) {
        ensureFrame(name("bs_1_%d.png", n));
        ensureFrame(name("bs_%d.png", n));
    }
    ensureFrame("e15.png");
    for (int n = 0; n <= 35; ++n) ensureFrame(name("e%d.png", n));
    for (int n = 0; n <= 4; ++n) ensureFrame(name("b1e%d.png", n));
    for (int n = 0; n <= 14; ++n) ensureFrame(name("b2e%d.png", n));
    ensureFrame("b27.png");
    ensureFrame("b28.png");
    for (int n = 1; n <= 28; ++n) ensureFrame(name("bao%d.png", n));
}

GameLayer* BattleTest::startBattle(int plane, bool helpDone)
{
    // Plane and tutorial flag are set before the battle layer is fetched, so that it is built with
    // them.
    GameLayer::playerIndex = plane;
    UserInfo::shareUserInfo()->helpDone = helpDone ? 1 : 0;
    scene = Scene::create();
    layer = GameLayer::shareGameLayer();
    hud = RecordingHud::create();
    scene->addChild(layer, 0);
    scene->addChild(hud, 1);
    layer->setHud(hud);
    hud->setDelegate(layer);
    Director::getInstance().runWithScene(scene);
    // Tests place their own enemies; the level script's own releases would crowd them.
    layer->holdLevelScript(true);
    return layer;
}

// These pointers do not own anything, so they are cleared once the director has dropped the scene.
// The art is loaded again because the reset empties the frame cache, and a following startBattle
// needs it.
void BattleTest::endBattle()
{
    Director::getInstance().reset();
    AnimationManger::purgeSharedAnimationManger();
    layer = nullptr;
    hud = nullptr;
    scene = nullptr;
    loadArt();
    ensureBattleFrames();
}

void BattleTest::touch(TouchDispatcher::Phase phase, float x, float y)
{
    // One touch object lives from Began to Ended, so moves keep their starting point and previous
    // position. A move with no touch before it simply starts one at that place.
    if (phase == TouchDispatcher::Phase::Began || !touch_) {
        safeRelease(touch_);
        touch_ = Touch::create(1, Vec2(x, y));
        touch_->retain();
    } else {
        touch_->moveTo(Vec2(x, y));
    }
    Director::getInstance().getTouchDispatcher().dispatch(phase, touch_);
}

Robot* BattleTest::parkShip(int enemyType, int sizeType, Vec2 at, float life)
{
    // A plain ship: no boss schedule moves it or fires for it.
    Robot* ship = Robot::createRobot(name("e%dt%dp0.png", enemyType, sizeType), layer, 0, 0, enemyType, sizeType);
    // Null when the ship cannot be made, for example for a type and size without a picture; the
    // name for type 1, size 1 is "e1t1p0.png".
    if (!ship) return nullptr;
    // The budget is what a kill adds to the score. Tests that check the score set their own value
    // afterwards.
    ship->setDefit(5);
    ship->setNewTag(GameLayer::ROBOT_ID);
    ship->setPosition(at);
    ship->setLift(life);
    layer->addBoss(ship);
    layer->addEnemy(ship, 10000);
    return ship;
}

// Runs at least one frame, so a call made on a tick frame moves on to the next tick. It gives up
// after ten frames without reporting it.
void BattleTest::runToTick()
{
    for (int i = 0; i < 10; ++i) {
        runFrames(1);
        if (layer->getTickFlag() != 0) return;
    }
}

void BattleTest::runSeconds(float seconds, float dt)
{
    // The added half rounds to the nearest frame: 0.3 s in steps of 0.1 s is 3 frames even if the
    // division comes out just below 3.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    runFrames(frames, dt);
}
