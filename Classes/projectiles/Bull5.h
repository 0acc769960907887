#pragma once
#include "battle/GameTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"

// The boss's chain lightning: it plants small mine ships one by one on an arc
// round the upper middle of the screen, squashed and tilted while lightning
// from the boss holds them, then lets each arc of mines go; released mines
// snap into shape and drop straight down. Mines are enemy ships: they can be
// shot, and they hurt the hero they touch. Once it has made its mines and
// none is held any more, the node leaves the stage, which ends the boss's
// pattern. The boss adds it to the upper play layer at the layer's origin
// and steps it once per pattern step.
class Bull5 : public engine::Node {
public:
    /// Spawn ticks come this often (of stepped time).
    static constexpr float kSpawnInterval = 0.05f;
    /// Leaves of the arcs are split no finer than this; arcs are this wide.
    static constexpr float kLeafBelow = 10, kLineWidth = 3, kDisplacement = 50;
    /// Arcs leave the boss this far above its position.
    static constexpr float kArcRise = 31;
    /// Tag of a mine that has been let go.
    static constexpr int kReleasedTag = 10;
    /// The mine's ship frame.
    static constexpr const char* kMineFrame = "e3b0.png";

    /// A chain lightning handing its mines to `delegate`, autoreleased.
    static Bull5* create(BulletDelegate* delegate);

    /// The boss's position; arcs start kArcRise above it.
    virtual engine::Vec2 getStartPoint() const { return startPoint; }
    virtual void setStartPoint(const engine::Vec2& p) { startPoint = p; }
    virtual int getNewTag() const { return newTag; }
    virtual void setNewTag(int tag) { newTag = tag; }
    /// Each mine's contact damage.
    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }

    /// Level 0, 1 or higher: 20, 40 or 60 spawn ticks before it winds up, 20 mines to an arc.
    void setLevelData(int level);
    /// Adds `dt` to the spawn timer: on a tick one more mine (until the last tick); leaves the stage once all are let go.
    void update(float dt) override;
    /// Lets a mine go (its release call-back): a mine still on stage drops off the bottom of the screen.
    static void changeStatus(engine::Node* mine);
    /// Arcs from the boss to every second mine still held; a mine let go or lost leaves the list here.
    void draw(engine::Renderer& renderer) override;
    /// One arc from (x1, y1) to (x2, y2) in the current colour.
    void drawLightning(engine::Renderer& renderer, float x1, float y1, float x2, float y2, float displacement);

    /// Where mine `spawn` of an arc of `perRing` sits, and its tilt in degrees.
    static engine::Vec2 minePosition(int spawn, int perRing);
    static float mineRotation(int spawn, int perRing);

    int getLevelData() const { return levelData; }
    int getMineTotal() const { return mineTotal; }
    int getMinesPerRing() const { return minesPerRing; }
    int getSpawnCount() const { return spawnCount; }
    float getMineTimer() const { return mineTimer; }
    /// The mines still held by an arc.
    const engine::RefVector<engine::Node>& getMines() const { return mines; }

protected:
    explicit Bull5(BulletDelegate* delegate) : delegate(delegate), mines(10) {}
    ~Bull5() override = default;

private:
    void plantMine();

    engine::Vec2 startPoint;
    int newTag = 0;
    float deamage = 0;
    float mineTimer = 0;
    BulletDelegate* delegate; // not owned
    int spawnCount = 0;
    engine::RefVector<engine::Node> mines;
    int levelData = 0;
    int mineTotal = 20;
    int minesPerRing = 20;
};
