/*
 * Runs a battle as one scene layer: entering the scene builds the play layers, the hero and the
 * aiming slots, and update then drives every frame. The layers, unit lists and hero live in the
 * shared field, on which the weapons, effects, combat, outcomes, rewards and script helpers work;
 * many methods here only forward to them. Each frame advances the HUD, effects, weapons and sound
 * first, and gameStatus then decides whether the world moves. The layers must exist before the
 * hero, and a hero before the plane equips itself.
 */
#include "battle/GameLayer.h"

#include "battle/BattleMemory.h"
#include "battle/FrameAnimations.h"
#include "battle/StageTables.h"
#include "enemies/Robot.h"

#include <cstdio>
#include <vector>

#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "enemies/EnemySpriteBase.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/UIHelper.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "persistence/ShowTextData.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "player/Plane.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet1.h"
#include "player/PlayerBullet3.h"
#include "player/PlayerBullet4.h"
#include "player/PlayerBullet5.h"
#include "projectiles/Laser.h"
#include "shell/GameLoadingScene.h"

using namespace engine;

int GameLayer::playerIndex = 0;
// Slots from 1 up switch a bonus on: 0 gives the hero defence, 1 more life, 2 a higher energy gain
// in the HUD; slot 3 strengthens the hero's bullets in Combat.
int GameLayer::propStatus[5] = {0, 0, 0, 0, 0};
bool GameLayer::isShowPlay = false;
int GameLayer::ROBOT_ID = 0;
// Holds no reference of its own: the scene keeps the layer alive, and onExit and the destructor
// clear the pointer.
GameLayer* GameLayer::_gameLayer = nullptr;

namespace {

const Vec2 kHeroStart(240, 200);

// A sprite batch for one atlas. Without its image the battle still runs; the
// layer then draws nothing, as every sprite of another texture is refused.
SpriteBatchNode* makeBatch(const char* file, unsigned capacity)
{
    if (SpriteBatchNode* batch = SpriteBatchNode::create(file, capacity)) return batch;
    logError("GameLayer: atlas \"%s\" is missing, its layer stays empty", file);
    const uint8_t clear[4] = {0, 0, 0, 0};
    return SpriteBatchNode::createWithTexture(Texture2D::createWithPixels(1, 1, clear), capacity);
}

// Also true of a node not yet in a running scene, so units belong in the lists only together with
// their layer.
bool isGone(Node* n) { return !n->isRunning(); }

bool isDead(Node* n)
{
    // Nodes that are not EnemySpriteBase have no life to ask about and never count as dead.
    auto* unit = dynamic_cast<EnemySpriteBase*>(n);
    return unit && !unit->isAlive();
}

} // namespace

// --- creation and stage life --------------------------------------------------

GameLayer* GameLayer::shareGameLayer()
{
    // Made on first use and again after the last layer has left the scene; null when init fails.
    // The new layer is autoreleased, so the caller has to put it in a scene or retain it.
    if (!_gameLayer) {
        auto* layer = new GameLayer();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        _gameLayer = layer;
    }
    return _gameLayer;
}

bool GameLayer::init()
{
    if (!Layer::init()) return false;
    gameStatus = kGamePlaying;
    return true;
}

GameLayer::~GameLayer()
{
    // A newer battle may already have taken the pointer, so only this layer's own entry is
    // cleared.
    if (_gameLayer == this) _gameLayer = nullptr;
    weapons.release();
    // The next battle reads its particle files afresh.
    ParticleManger::purgeManger();
}

void GameLayer::onEnter()
{
    // The background doubles as the mark of a built battle: once it exists, entering the scene
    // again keeps the hero, lists and score.
    if (!field.tileMap) {
        reserveBattleMemory();
        ShowTextData::shareTxtData()->readShowData("showData.xml");
        initTileMap(false);
        initHero();
        initRobots();
        // With helpDone unset the battle starts in kGameHelp, which update treats as frozen: no
        // world step runs until the status changes.
        gameStatus = UserInfo::shareUserInfo()->helpDone ? kGamePlaying : kGameHelp;
    }
    Layer::onEnter();
    scheduleUpdate();
}

void GameLayer::onExit()
{
    // Cleared on leaving, not only on destruction, so that shareGameLayer makes a new layer for
    // the next battle even while something still holds this one.
    if (_gameLayer == this) _gameLayer = nullptr;
    Layer::onExit();
}

void GameLayer::initTileMap(bool)
{
    field.tileMap = MapLayer::create();
    field.downLayer = Layer::create();
    field.enemyLayer = makeBatch("enemy/enemyList.png", 150);
    field.bulletLayer = makeBatch("bullet/gameBullet00.png", 200);
    field.effectLayer = makeBatch("bullet/gameBullet01.jpg", 50);
    // A JPEG carries no alpha; with additive blending its black areas add nothing to the picture.
    field.effectLayer->setBlendFunc(BlendFunc::additive());
    field.playerLayer = Layer::create();
    // Equal z draws in order of addition: enemies, effects, the hero, bullets.
    if (field.tileMap) addChild(field.tileMap, -6);
    else logError("GameLayer: no background");
    addChild(field.downLayer, 0);
    addChild(field.enemyLayer, 0);
    addChild(field.effectLayer, 0);
    addChild(field.playerLayer, 0);
    addChild(field.bulletLayer, 0);
}

void GameLayer::initHero()
{
    field.attachPlanes.reserve(10);
    field.heroBullets.reserve(10);
    // A repeated call replaces the hero. The pointer is plain, so it is nulled here; if creation
    // fails below, the null checks elsewhere still work.
    if (field.hero) {
        field.hero->removeFromParent();
        field.hero = nullptr;
        weapons.forgetAura();
    }
    plane = Plane::make(playerIndex);
    // The pattern takes one number: art index 2 asks for p_2_0_0.png.
    if (plane) field.hero = Hero::createWithSpriteFrameName(frameName("p_%d_0_0.png", plane->artIndex()), true);
    if (!field.hero) {
        // Reached with an unknown plane or a missing frame. Arming and equipping are skipped, and
        // field.hero stays null.
        logError("GameLayer: no hero frame for plane %d", playerIndex);
        return;
    }
    addHeroAnimation(field.hero);
    field.hero->setPosition(kHeroStart);

    float base = plane->baseLife();
    // Both bonuses come from the plain base life: a base of 1000 gives 1500 life points and,
    // below, 300 defence, not 450.
    field.hero->setLifeTotalPoints(propStatus[1] >= 1 ? base + base * 0.5f : base);
    field.hero->setLifePoints(field.hero->getLifeTotalPoints());
    field.hero->setDefense(propStatus[0] >= 1 ? base * 0.3f : 0);
    if (field.hud) field.hud->setEneryAdd(propStatus[2] >= 1 ? 1.3f : 1.0f);

    const Vec2 flamePos[2] = {Vec2(36, 8), Vec2(63, 8)};
    for (int i = 0; i < 2; ++i) {
        JoniyNode* flame = ParticleManger::shareManger()->getParticle("particle/p0.plist");
        if (!flame) continue;
        flame->setPosition(flamePos[i]);
        // Child of the hero, so the positions are relative to it and the flame follows; z -100
        // draws it behind the hero's sprite. The tags let it be found again.
        field.hero->addChild(flame, -100, Hero::kFlameTags[i]);
    }

    // This tag is what keeps the hero on stage when clearData empties the layers.
    field.hero->setTag(kHeroTag);
    field.playerLayer->addChild(field.hero, 1000);

    weapons.arm();

    field.hero->setActionState(kActionNormal);
    field.powerLevel = 0;

    // Last, so that the plane finds the hero on its layer, the weapons armed and the power level
    // back at 0.
    plane->equip(*this);
}

void GameLayer::initLasers() { weapons.initLasers(); }

void GameLayer::addHeroAnimation(Hero* h)
{
    const char* row0 = "p_%d_0_%d.png";
    const char* row1 = "p_%d_1_%d.png";
    // Falls back to playerIndex when no plane is set.
    const int p = plane ? plane->artIndex() : playerIndex;
    std::vector<int> levelFromLeft = countDown(8, 1);
    std::vector<int> levelFromRight = countUp(37, 44);

    // Frames of row 1 end on the level frame of row 0.
    auto withLevelFrame = [&](Animation* a) {
        // If the level frame is missing, the animation simply ends on its last banking frame.
        if (SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName(row0, p, 0)))
            a->addSpriteFrame(f);
        return a;
    };
    // The order of adding gives the numbers noted at the line ends, so a new animation belongs
    // after the last. This one has 61 frames of 0.02 s, about 1.2 s in all.
    h->addAnimation(framesAnimation(row0, p, countUp(0, 60), 0.02f));             // 0 deform
    h->addAnimation(framesAnimation(row0, p, countDown(60, 0), 0.02f));           // 1 restore
    h->addAnimation(framesAnimation(row1, p, countUp(1, 8), 0.01f));              // 2 bank left
    h->addAnimation(withLevelFrame(framesAnimation(row1, p, levelFromLeft, 0.01f)));  // 3 level out
    h->addAnimation(framesAnimation(row1, p, countDown(44, 37), 0.01f));          // 4 bank right
    h->addAnimation(withLevelFrame(framesAnimation(row1, p, levelFromRight, 0.01f))); // 5 level out
    // The deformed banks reuse frames of the deform row. Each way back has nine frames to the
    // eight of its bank, ending one frame beyond the bank's start: 16 to 23 returns from 23 to 15.
    h->addAnimation(framesAnimation(row0, p, countUp(16, 23), 0.01f));            // 6 bank left, deformed
    h->addAnimation(framesAnimation(row0, p, countDown(23, 15), 0.01f));          // 7 level out
    h->addAnimation(framesAnimation(row0, p, countDown(59, 52), 0.01f));          // 8 bank right, deformed
    h->addAnimation(framesAnimation(row0, p, countUp(52, 60), 0.01f));            // 9 level out
}

void GameLayer::addHitEffect(const Vec2& point, int kind)
{
    effects.addHitEffect(point, kind);
}

void GameLayer::slayLogic(const Vec2& point, int)
{
    effects.slayLogic(point);
}

// --- outcomes (Outcomes.cpp) ---------------------------------------------------------

void GameLayer::gameFinish() { outcomes.gameFinish(); }
void GameLayer::gameOver() { outcomes.gameOver(); }
void GameLayer::gameRelive() { outcomes.gameRelive(); }
void GameLayer::gameFail() { outcomes.gameFail(); }
void GameLayer::butnRateCallBack(Node* widget) { outcomes.butnRateCallBack(widget); }
void GameLayer::comeToMenu() { outcomes.comeToMenu(); }

// --- rewards (Rewards.cpp) -----------------------------------------------------------

void GameLayer::addPickup(Node* pickup) { rewards.addPickup(pickup); }
void GameLayer::menoyLogic() { rewards.menoyLogic(); }
void GameLayer::raisePowerTo(int level) { rewards.raisePowerTo(level); }
void GameLayer::createAttach(int index, int mode)
{
    // No plane is left after initHero met an unknown index; the request is then dropped.
    if (plane) plane->createAttach(*this, index, mode);
}

void GameLayer::gameSlay(int kind)
{
    // Kind 0 means the slay attack here, although item::kCoin is 0 too; the other item kinds go to
    // the rewards. Combat also calls this with 0 when the hero is about to be hurt.
    if (kind == 0) weapons.startSlay();
    else rewards.applyItem(kind);
}

// --- weapons (Weapons.cpp) ---------------------------------------------------------

void GameLayer::heroUpdate(float dt) { weapons.heroUpdate(dt); }
void GameLayer::setLockTarget(EnemySpriteBase* target) { weapons.setLockTarget(target); }
EnemySpriteBase* GameLayer::firstTarget() const { return weapons.firstTarget(); }

// --- combat (Combat.cpp) -----------------------------------------------------------

void GameLayer::enemyUpdate(float dt) { combat.enemyUpdate(dt); }
void GameLayer::leaestUpdate() { combat.leaestUpdate(); }
void GameLayer::enemyBulletUpdate(float dt) { combat.enemyBulletUpdate(dt); }
void GameLayer::heroBulletUpdate(float dt) { combat.heroBulletUpdate(dt); }
bool GameLayer::laserLogic(int i, Robot* enemy) { return combat.laserLogic(i, enemy); }
void GameLayer::addKillScore(Robot* e) { combat.addKillScore(e); }

void GameLayer::initRobots()
{
    initRobotData(0);
    field.enemies.reserve(10);
    field.enemyBullets.reserve(10);
    field.pickups.reserve(10);
    // Emptied first, so a second call leaves six aiming slots and not twelve.
    field.targets.clear();
    field.targets.reserve(6);
    for (int i = 0; i < 6; ++i) field.targets.pushBack(ActObj::create());
    field.bosses.reserve(6);
    combat.reserve();
    script.reserve();
}

void GameLayer::initRobotData(int level)
{
    script.initRobotData(level);
}

void GameLayer::mapLogic(float dt)
{
    script.step(dt);
}

void GameLayer::spawnFormation(int kind)
{
    script.spawnFormation(kind);
}

Robot* GameLayer::spawnTurretShip(int enemyType, int sizeType, int budget, const std::vector<int>* patterns)
{
    return script.spawnTurretShip(enemyType, sizeType, budget, patterns);
}

void GameLayer::addBoss(Robot* ship)
{
    // Combat casts this list's nodes straight to Robot and matches bullets to ships by it, so
    // nothing but a Robot may enter. The ship is not put on a layer or into field.enemies here.
    if (ship) field.bosses.pushBack(ship);
}

// --- frame step -----------------------------------------------------------------

void GameLayer::update(float dt)
{
    // These run in every status, so the HUD, effects and weapon timers also advance while the
    // world is frozen.
    if (field.hud) field.hud->update(dt);
    effects.advance(dt);
    weapons.advance(dt);
    tickAccum += dt;
    // At most one tick a frame, and the surplus time is dropped. If the limit were 0.03 s, frames
    // of 0.0167 s would tick on every second one, at 0.033 s. Combat runs its bullet hit tests
    // only while tickFlag is set.
    if (tickAccum > kTickSeconds) {
        tickFlag = 1.0f;
        tickAccum = 0;
    } else {
        tickFlag = 0.0f;
    }
    SoundManger::shareManger()->update(dt);

    switch (gameStatus) {
    case kGamePlaying:
        worldStep(dt);
        break;
    case kGameDying:
        // Bullets, enemies and effects fly on around the wreck until its 2 s are over.
        if (!outcomes.dyingOver(dt)) worldStep(dt);
        break;
    case kGameRevive:
        // Runs in place of worldStep, so units and bullets wait while the revive is being decided.
        outcomes.reviveStep(dt);
        break;
    default:
        break; // frozen; the HUD and sound still ran above
    }
}

void GameLayer::step(const char* name)
{
    // Called before the step it names; without a listener nothing happens.
    if (stepListener) stepListener(name);
}

void GameLayer::worldStep(float dt)
{
    // Goes first to drop departed turret ships: enemyBulletUpdate then finds no shooter for their
    // bullets and turns these into coins in the same frame.
    step("otherLogic");
    otherLogic();
    step("mapLogic");
    mapLogic(dt);
    // enemyUpdate sets a slot on its current enemy to the free distance and offers it anew.
    // leaestUpdate must follow, as it frees the slots still at 250000 or beyond, and only then
    // does heroUpdate run.
    step("enemyUpdate");
    enemyUpdate(dt);
    step("leaestUpdate");
    leaestUpdate();
    step("heroUpdate");
    heroUpdate(dt);
    // After the enemies have moved, so bullets meet their positions of this frame. Coins made here
    // are already in play when menoyLogic runs last.
    step("enemyBulletUpdate");
    enemyBulletUpdate(dt);
    step("heroBulletUpdate");
    heroBulletUpdate(dt);
    step("menoyLogic");
    menoyLogic();
}

void GameLayer::otherLogic()
{
    weapons.dropLandedBomb();
    for (std::size_t i = 0; i < field.bosses.size();) {
        // The last element moves into the gap, so the index stays: with A gone, A B C becomes C B
        // and C is checked next.
        if (isGone(field.bosses[i])) field.bosses.swapRemove(i);
        else ++i;
    }
}

// --- delegates --------------------------------------------------------------------

void GameLayer::downLayerAdd(Node* node, int z) { field.downLayer->addChild(node, z); }

void GameLayer::upLayerAdd(Node* node, int z) { field.playerLayer->addChild(node, z); }

void GameLayer::addEnemy(Node* node, int z)
{
    field.enemyLayer->addChild(node, z);
    field.enemies.pushBack(node);
}

void GameLayer::bulletAdd(Node* node, int z, int kind)
{
    // Kind 0 is the hero's, 1 the enemies'. Another kind returns before addChild, so the node is
    // neither listed nor drawn.
    if (kind == 0) field.heroBullets.pushBack(node);
    else if (kind == 1) field.enemyBullets.pushBack(node);
    else return;
    field.bulletLayer->addChild(node, z);
}

void GameLayer::addEffect(Sprite* sprite, int z) { field.effectLayer->addChild(sprite, z); }

// Without a hero the answer is the normal state, so callers need no null check.
_ActionState GameLayer::getHeroStatus() { return field.hero ? field.hero->getActionState() : kActionNormal; }

void GameLayer::simpleDPadTouch(int command)
{
    switch (command) {
    case hudCommand::kPause:
        gameStatus = kGamePaused;
        pauseSprite(true);
        break;
    case hudCommand::kResume:
        gameStatus = kGamePlaying;
        pauseSprite(false);
        break;
    case hudCommand::kQuit:
        // A second tap on the way out (before the screen switches) leaves no second score.
        if (outcomes.isScoreRecorded()) break;
        outcomes.recordScore();
        outcomes.comeToMenu();
        break;
    case hudCommand::kHoldCountdown:
        outcomes.holdCountdown(true);
        break;
    case hudCommand::kReleaseCountdown:
        outcomes.holdCountdown(false);
        break;
    case hudCommand::kFreeze:
        // Unlike kPause this leaves gameStatus alone: the units' own actions and schedulers stop,
        // while update goes on by the current status.
        pauseSprite(true);
        break;
    case hudCommand::kBuySuperAttack:
        weapons.buySuperAttack();
        break;
    case hudCommand::kRecordNotice:
        // The HUD's command number (8) differs from the item kind (2), hence the translation;
        // being nonzero, the kind reaches rewards.applyItem.
        gameSlay(item::kRecordNotice);
        break;
    default:
        break;
    }
}

// --- pausing and clearing ------------------------------------------------------------

void GameLayer::pauseList(RefVector<Node>& list, bool pause, bool removeGone, bool dropDead)
{
    for (std::size_t i = 0; i < list.size();) {
        Node* n = list[i];
        if (isGone(n) || (dropDead && isDead(n))) {
            // Before swapRemove, because the list may hold the last reference to the node. With
            // removeGone false the node is only forgotten, not detached.
            if (removeGone) n->removeFromParent();
            list.swapRemove(i); // the last element now sits here and is looked at next
            continue;
        }
        if (pause) n->pauseSchedulerAndActions();
        else n->resumeSchedulerAndActions();
        ++i;
    }
}

void GameLayer::pauseSprite(bool pause)
{
    pauseList(field.bosses, pause, false, false);
    pauseList(field.enemies, pause, true, true);
    // Follows the enemies' pass, so slots aimed at ships just taken off the stage let go of their
    // references now; in a pause no world step would do it.
    leaestUpdate();
    pauseList(field.enemyBullets, pause, true, false);
    pauseList(field.heroBullets, pause, true, false);
    pauseList(field.pickups, pause, false, false);
}

void GameLayer::clearData()
{
    // field.bosses is not emptied here; otherLogic drops its ships once they no longer run.
    field.enemies.clear();
    field.heroBullets.clear();
    field.enemyBullets.clear();
    field.pickups.clear();
    field.attachPlanes.clear();
    // Drops the slots themselves, not just their targets; homing weapons have none until
    // initRobots makes six again.
    field.targets.clear();
    field.enemyLayer->removeAllChildren();
    field.bulletLayer->removeAllChildren();
    field.effectLayer->removeAllChildren();
    // The locked enemy may be among the ships just removed.
    weapons.setLockTarget(nullptr);
    // The hero and its shadow share the hero's tag and stay.
    for (Layer* layer : {field.playerLayer, field.downLayer}) {
        // Collected first, since removeChild changes the very child list being walked.
        std::vector<Node*> leaving;
        for (Node* child : layer->getChildren())
            if (child->getTag() != kHeroTag) leaving.push_back(child);
        for (Node* child : leaving) layer->removeChild(child);
    }
}

