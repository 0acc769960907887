/*
 * Stands in for the battle when single units are tested: nodes that a unit hands to its delegate
 * land on one of three plain layers, and hit effects are only written down. SetUp loads the
 * atlases, seeds the random numbers and puts the layers on stage, which must happen before a test
 * places a unit. TearDown lets go of the held nodes first, then of the shared managers, then of
 * the engine.
 */
#include "game/FieldFixture.h"

#include "effects/Particles.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/AnimationManger.h"

using namespace engine;

void RecordingField::downLayerAdd(Node* node, int z) { down->addChild(node, z); }
void RecordingField::upLayerAdd(Node* node, int z) { up->addChild(node, z); }
void RecordingField::addHitEffect(const Vec2& point, int kind) { effects.push_back({point, kind}); }
void RecordingField::addEnemy(Node* node, int z) { units->addChild(node, z); }
void RecordingField::bulletAdd(Node* node, int z, int kind)
{
    // Other kinds go on stage without being recorded, which also keeps the index inside the two
    // lists.
    if (kind == 0 || kind == 1) bullets[kind].pushBack(node);
    units->addChild(node, z);
}

void FieldTest::SetUp()
{
    EngineTest::SetUp();
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    for (const char* plist : {"bullet/gameBullet00.plist", "bullet/gameBullet01.plist", "enemy/enemyList.plist"})
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
    seedRandom(1);
    Scene* scene = startScene();
    field.down = Layer::create();
    field.units = Layer::create();
    field.up = Layer::create();
    scene->addChild(field.down, 0);
    scene->addChild(field.units, 0);
    scene->addChild(field.up, 0);
}

void FieldTest::TearDown()
{
    for (auto& list : field.bullets) list.clear();
    placed.clear();
    AnimationManger::purgeSharedAnimationManger();
    ParticleManger::purgeManger();
    EngineTest::TearDown();
}

void FieldTest::place(Node* node, int z)
{
    // The extra hold keeps the node valid after it has left its parent.
    placed.pushBack(node);
    field.units->addChild(node, z);
}
