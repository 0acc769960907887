#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "battle/ActObj.h"
#include "battle/Battlefield.h"
#include "battle/BattleCodes.h"
#include "battle/Combat.h"
#include "battle/GameTypes.h"
#include "battle/HitEffects.h"
#include "battle/LevelScript.h"
#include "battle/Outcomes.h"
#include "battle/Rewards.h"
#include "battle/Weapons.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
} // namespace engine

class EnemySpriteBase;
class Hero;
class HudLayer;
class Laser;
class MapLayer;
class Plane;
class PlayerBullet;
class PlayerBullet1;
class PlayerBullet3;
class PlayerBullet4;
class PlayerBullet5;
class Robot;

// The battlefield of one battle. It owns the background, the play layers,
// the hero and its weapons, every enemy, bullet and pickup, and the battle's
// state machine, and its frame step drives all of them in a fixed order.
// Units add their nodes through BulletDelegate; the HUD talks to it through
// SimpleDPadDelegate. A singleton while a battle is on stage.
//
// Inside it is a face over one object per concern (LevelScript, Combat,
// Weapons, Outcomes, Rewards, HitEffects), each owning the state only it uses;
// what several of them share is the Battlefield record. What differs by plane
// is the Plane chosen when the hero is set up.
class GameLayer : public engine::Layer, public BulletDelegate, public SimpleDPadDelegate {
public:
    /// Coins the super attack costs.
    static constexpr int kSuperAttackPrice = 1500;
    /// Tag of the hero in the player layer (and of its shadow).
    static constexpr int kHeroTag = 321;
    /// Tag of plane 2's first wing plane.
    static constexpr int kWingTag = 300;
    /// Seconds the world keeps running after the hero is destroyed.
    static constexpr float kDyingSeconds = 2;
    /// Seconds per step of the revive countdown, and where it starts.
    static constexpr float kReviveStepSeconds = 3;
    static constexpr int kReviveCountdownStart = 9;
    /// Tag of the revive panel's countdown label.
    static constexpr int kReviveCountTag = 61;
    /// Collision tests run on frames where this much time has built up.
    static constexpr float kTickSeconds = 0.02f;

    /// The battle layer, built on first use (autoreleased); null if it cannot be built.
    static GameLayer* shareGameLayer();
    /// The battle layer of the battle on stage (or entering it), or null; never builds one.
    static GameLayer* runningLayer() { return _gameLayer; }

    /// The plane chosen in the menu (0..2).
    static int playerIndex;
    /// Battle props taken in the menu: 0 armour, 1 extra life, 2 faster energy, 3 stronger bullets, 4 better drops.
    static int propStatus[5];
    /// Set when a lost battle is left with play-again, so the menu opens on the plane page.
    static bool isShowPlay;
    /// Group tag of the turret ships of one release; grows after each release.
    static int ROBOT_ID;

    // --- parts of the battlefield (plain accessors) ---------------------------
    virtual HudLayer* getHud() const { return field.hud; }
    virtual void setHud(HudLayer* h) { field.hud = h; }
    virtual MapLayer* getTileMap() const { return field.tileMap; }
    virtual void setTileMap(MapLayer* m) { field.tileMap = m; }
    virtual engine::Layer* getPlayerLayer() const { return field.playerLayer; }
    virtual void setPlayerLayer(engine::Layer* l) { field.playerLayer = l; }
    virtual engine::Layer* getDownLayer() const { return field.downLayer; }
    virtual void setDownLayer(engine::Layer* l) { field.downLayer = l; }
    virtual engine::SpriteBatchNode* getBulletLayer() const { return field.bulletLayer; }
    virtual void setBulletLayer(engine::SpriteBatchNode* b) { field.bulletLayer = b; }
    virtual engine::SpriteBatchNode* getEffectLayer() const { return field.effectLayer; }
    virtual void setEffectLayer(engine::SpriteBatchNode* b) { field.effectLayer = b; }
    virtual engine::SpriteBatchNode* getEnemyLayer() const { return field.enemyLayer; }
    virtual void setEnemyLayer(engine::SpriteBatchNode* b) { field.enemyLayer = b; }
    virtual Hero* getHero() const { return field.hero; }
    virtual void setHero(Hero* h) { field.hero = h; }
    virtual float getGameTime() const { return script.getGameTime(); }
    virtual void setGameTime(float t) { script.setGameTime(t); }

    // --- outcomes -------------------------------------------------------------
    /// The hero is lost and its 2 s are over: revive offer or defeat.
    virtual void gameOver();
    /// Called by the hero when it is destroyed: the world runs on for 2 s.
    virtual void gameFinish();
    /// Coin and item pickup, the last world step.
    virtual void menoyLogic();
    /// Drops the bomb and the turret ships that have left the stage.
    virtual void otherLogic();
    /// The level script's step.
    virtual void mapLogic(float dt);
    /// Revives the hero.
    virtual void gameRelive();
    /// The battle is lost: the field is cleared and the result is shown.
    virtual void gameFail();
    /// Buttons of the revive and result panels.
    virtual void butnRateCallBack(engine::Node* widget);
    /// 0: the slay attack; 1..5: the effect of an item.
    virtual void gameSlay(int kind);
    /// Plane 2's wing planes: an even index 2k is wing k (mode 0 grow, 1 tilt for the slay, 2 slay over),
    /// an odd index 2k + 1 gives wing k full damage.
    void createAttach(int index, int mode);
    /// Empties the battlefield except the hero (a lost battle).
    virtual void clearData();

    // --- BulletDelegate ---------------------------------------------------------
    void downLayerAdd(engine::Node* node, int z) override;
    void upLayerAdd(engine::Node* node, int z) override;
    void bulletAdd(engine::Node* node, int z, int kind) override;
    void addEnemy(engine::Node* node, int z) override;
    /// Adds a hit-effect sprite to the additive effect batch.
    virtual void addEffect(engine::Sprite* sprite, int z);
    void addHitEffect(const engine::Vec2& point, int kind) override;

    // --- SimpleDPadDelegate ----------------------------------------------------
    void simpleDPadTouch(int command) override;
    _ActionState getHeroStatus() override;

    /// Builds the background, the play layers and their batches (the argument is unused).
    void initTileMap(bool unused);
    /// Makes and equips the hero for the chosen plane.
    void initHero();
    /// Gives the hero its ten animations (deform, restore, banking), in play order.
    void addHeroAnimation(Hero* h);
    /// The enemy tuning and the battle's lists.
    void initRobots();
    /// Enemy tuning for a difficulty.
    void initRobotData(int difficulty);
    /// Pauses or resumes every unit still on stage; units that left are dropped.
    void pauseSprite(bool pause);
    /// Leaves the battle for the menu.
    void comeToMenu();

    // --- world steps, in frame order after otherLogic and mapLogic -----------
    void enemyUpdate(float dt);
    void leaestUpdate();
    void heroUpdate(float dt);
    void enemyBulletUpdate(float dt);
    void heroBulletUpdate(float dt);
    /// Beam i (0..4) against one enemy; true when that hit destroyed it.
    bool laserLogic(int i, Robot* enemy);
    /// Possibly drops an item where a turret ship exploded (`kind` has no effect).
    void slayLogic(const engine::Vec2& point, int kind);

    // --- what the planes work the battle with (player/Plane.h) ------------------
    /// The plane chosen when the hero was set up, or null before that.
    Plane* getPlane() const { return plane.get(); }
    /// Holds `target` (counted) for the lock-on beam; null lets it go.
    void setLockTarget(EnemySpriteBase* target);
    /// Time since the lock-on beam last did damage (the frame step advances it).
    float getLockHitTimer() const { return weapons.getLockHitTimer(); }
    void setLockHitTimer(float t) { weapons.setLockHitTimer(t); }
    /// Sets the spark effect's rate limiter part way (the super attack's sweep lets about half through).
    void setSparkTime(float t) { effects.setSparkTime(t); }
    /// Score and HUD for an enemy this battle's weapons destroyed.
    void addKillScore(Robot* e);
    /// The wing planes beside the hero, which the plane fills (a lost battle empties the list).
    engine::RefVector<engine::Node>& wingPlanes() { return field.attachPlanes; }
    /// Makes the five beams of plane 2's slay, hidden.
    void initLasers();

    /// Called with each world step's name as it starts (tools and tests watch the frame order).
    using StepListener = std::function<void(const char* step)>;
    void setStepListener(StepListener listener) { stepListener = std::move(listener); }

    // --- battle state, for the HUD, tools and traces ---------------------------
    int getPowerLevel() const { return field.powerLevel; }
    void setPowerLevel(int level) { field.powerLevel = level; }
    /// Puts a coin or item on the field (the enemy layer, over the ships) and into the pickup list.
    void addPickup(engine::Node* pickup);
    /// While held, the level script releases nothing (tools and tests that place their own enemies).
    void holdLevelScript(bool hold) { script.hold(hold); }
    bool isLevelScriptHeld() const { return script.isHeld(); }
    /// Sends a formation wave of `kind` (0..13), tuned for the current difficulty.
    void spawnFormation(int kind);
    /// Counts `ship` as a turret ship of the current release, as if the level script had made it: its
    /// bullets are tied to it and turn into coins when it is gone. The caller also adds it with addEnemy.
    void addBoss(Robot* ship);
    /// Raises the weapon power to `level` (0..7) as that many power items would, without their notices.
    void raisePowerTo(int level);
    /// Releases one turret ship of `enemyType` and size class `sizeType` from above the screen, tuned
    /// for the current difficulty; `budget` buys its fire patterns (unless `patterns` names them) and
    /// is its kill score. Null when its art is missing.
    Robot* spawnTurretShip(int enemyType, int sizeType, int budget, const std::vector<int>* patterns = nullptr);
    int getScore() const { return field.score; }
    void setScore(int s) { field.score = s; }
    int getRevivesLeft() const { return outcomes.getRevivesLeft(); }
    int getReviveCountdown() const { return outcomes.getReviveCountdown(); }
    /// The result panel once a battle is lost (a child of the HUD, not owned here), or null.
    engine::Node* getResultPanel() const { return outcomes.getResultPanel(); }
    /// The revive panel while it is open (a child of the HUD, not owned here), or null.
    engine::Node* getRevivePanel() const { return outcomes.getRevivePanel(); }
    void setRevivePanel(engine::Node* panel) { outcomes.setRevivePanel(panel); }
    float getStateTimer() const { return outcomes.getStateTimer(); }
    bool isCountdownHeld() const { return outcomes.isCountdownHeld(); }
    /// 1 on frames where collision tests run, else 0.
    float getTickFlag() const { return tickFlag; }
    float getBsTime() const { return weapons.getBsTime(); }
    const engine::RefVector<engine::Node>& getEnemies() const { return field.enemies; }
    const engine::RefVector<engine::Node>& getHeroBullets() const { return field.heroBullets; }
    const engine::RefVector<engine::Node>& getEnemyBullets() const { return field.enemyBullets; }
    const engine::RefVector<engine::Node>& getPickups() const { return field.pickups; }
    const engine::RefVector<engine::Node>& getBosses() const { return field.bosses; }
    const engine::RefVector<engine::Node>& getAttachPlanes() const { return field.attachPlanes; }
    const engine::RefVector<ActObj>& getTargets() const { return field.targets; }
    /// Beam i (0..4) of plane 2, or null.
    Laser* getLaser(int i) const { return weapons.getLaser(i); }
    engine::Sprite* getBsFrontSprite() const { return weapons.getBsFrontSprite(); }
    engine::Sprite* getBsBackSprite() const { return weapons.getBsBackSprite(); }
    PlayerBullet* getPlayerBullet() const { return weapons.getPlayerBullet(); }
    PlayerBullet1* getPlayerBullet1() const { return weapons.getPlayerBullet1(); }
    PlayerBullet3* getPlayerBullet3() const { return weapons.getPlayerBullet3(); }
    PlayerBullet4* getPlayerBullet4() const { return weapons.getPlayerBullet4(); }
    PlayerBullet5* getPlayerBullet5() const { return weapons.getPlayerBullet5(); }
    EnemySpriteBase* getLockTarget() const { return weapons.getLockTarget(); }
    engine::Node* getBombBullet() const { return weapons.getBombBullet(); }
    int getLastDropType() const { return effects.getLastDropType(); }
    int getStageIndex() const { return script.getStageIndex(); }
    void setStageIndex(int index) { script.setStageIndex(index); }
    int getDifficulty() const { return script.getDifficulty(); }
    int getFormationIndex() const { return script.getFormationIndex(); }
    int getBossBullType() const { return script.getBossBullType(); }
    const float* getRobotData() const { return script.getRobotData(); }
    /// The fire patterns the last release could buy, in table order.
    const std::vector<int>& getEligiblePorts() const { return script.getEligiblePorts(); }
    bool isFormationPending() const { return script.isFormationPending(); }
    void setFormationPending(bool on) { script.setFormationPending(on); }
    int getWaveLeft() const { return script.getWaveLeft(); }
    void setWaveLeft(int left) { script.setWaveLeft(left); }
    bool isRecordShown() const { return rewards.isRecordShown(); }
    float getSlayTime() const { return weapons.getSlayTime(); }
    /// Enemies destroyed in this battle.
    int getKills() const { return combat.getKills(); }
    /// How many hit effects of `kind` (0..101) were shown in this battle.
    int getHitEffectsShown(int kind) const { return effects.getShown(kind); }
    /// The enemy step's aiming slots still claimed.
    int getTargetsInUse() const { return combat.getTargetsInUse(); }
    /// The first aiming slot's enemy, what the missiles and the lock-on beam go for, or null.
    EnemySpriteBase* firstTarget() const;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// The frame step: HUD, timers, tick flag, sound, then whatever the state runs.
    void update(float dt) override;

protected:
    GameLayer() = default;
    ~GameLayer() override;

private:
    void worldStep(float dt);
    void step(const char* name);
    void pauseList(engine::RefVector<engine::Node>& list, bool pause, bool removeGone, bool dropDead);

    Battlefield field;
    LevelScript script{field, *this}; // the level script (LevelScript.cpp)
    HitEffects effects{field, *this}; // the hit effects and item drops (HitEffects.cpp)
    Outcomes outcomes{field, *this}; // how the battle ends (Outcomes.cpp)
    Combat combat{field, *this}; // who hits whom (Combat.cpp)
    Weapons weapons{field, *this}; // what the hero fires with (Weapons.cpp)
    Rewards rewards{field, *this}; // pickups, items and the power they raise (Rewards.cpp)
    std::unique_ptr<Plane> plane; // chosen with the hero
    float tickAccum = 0;
    float tickFlag = 0;

    StepListener stepListener;

    static GameLayer* _gameLayer;
};
