#pragma once
#include <string>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/Geometry.h"
#include "enemies/EnemySpriteBase.h"

namespace engine {
class Sprite;
class SpriteFrame;
} // namespace engine

class ActObj;

// An enemy ship: a hull with up to three turrets, each part with a life of
// its own. Shots hurt the part they strike; a hull worn down past zero eats
// into the turrets, and a turret shot away passes its excess to the hull, so
// a big ship comes apart turret by turret until nothing is left. Turrets
// track an aim point, kick back and flash when they fire, and the ship
// offers its parts to the homing weapons' target slots.
//
// The size class says which turrets a ship carries (0 none, 1 middle, 2 left
// and right, 3 all three); the kind picks the art, turret places and hit
// boxes within the class. Parts are numbered -1 hull, 0 left, 1 middle,
// 2 right. Hit boxes and turret places are in the ship's node space, whose
// origin is its bottom-left corner (x - halfWidth, y - halfHeight).
class Robot : public EnemySpriteBase {
public:
    /// Part numbers.
    static constexpr int kPartBody = -1, kPartLeft = 0, kPartMiddle = 1, kPartRight = 2;
    /// Shot kinds of the hero's two broad straight shots, tested with boxes of their own.
    static constexpr int kBroadShot31 = 31, kBroadShot32 = 32;
    /// Turrets re-aim when more than this much time has passed since they last did.
    static constexpr float kAimInterval = 0.1f;
    /// Tag of a turret's kick-back action; a turret cannot fire while it runs.
    static constexpr int kKickBackTag = 1;
    /// Registry animations of the muzzle flash: single shot and burst.
    static constexpr int kFlashAnimation = 1, kBurstFlashAnimation = 8;

    /// Running number given to the next ship made.
    static int ROBOTID;

    /// A ship showing `frameName`, or null if the frame is missing. The int after the delegate is not used.
    static Robot* createRobot(const std::string& frameName, BulletDelegate* delegate, int unused, int bullType,
                              int enemyType, int sizeType);

    /// True once the ship has been destroyed.
    virtual bool havaDead() const { return !alive; }
    /// Applies damage to part -1..2; other parts are ignored.
    virtual void beDamage(float damage, int part);
    /// Fires a turret: kick-back and flash; the muzzle point in the parent's space, or (0, 0) if it cannot fire now.
    virtual engine::Vec2 toShooting(int part, bool burst);
    /// Keeps the aim point and turns the turrets to it at most every kAimInterval (when aiming or forced).
    virtual void updateDir(bool force, float dt, const engine::Vec2& target);

    /// Not used by the game.
    virtual int getFireType() const { return fireType; }
    virtual void setFireType(int t) { fireType = t; }
    /// Points for destroying a ship of size class 1..3.
    virtual int getDefit() const { return defit; }
    virtual void setDefit(int d) { defit = d; }
    /// Bullet code; the boss reads it as its pattern.
    virtual int getBullType() const { return bullType; }
    virtual void setBullType(int t) { bullType = t; }
    virtual int getScore() const { return score; }
    virtual void setScore(int s) { score = s; }
    /// Kind within the size class.
    virtual int getEnemyType() const { return enemyType; }
    virtual void setEnemyType(int t) { enemyType = t; }
    /// Damage the ship deals by contact (and a boss's bullets).
    virtual float getEnemyDemage() const { return enemyDemage; }
    virtual void setEnemyDemage(float d) { enemyDemage = d; }
    /// Size class 0..3.
    virtual int getSizeType() const { return sizeType; }
    virtual void setSizeType(int t) { sizeType = t; }
    /// Firing permission, managed by the battle and the boss.
    virtual bool getIsCanFire() const { return isCanFire; }
    virtual void setIsCanFire(bool on) { isCanFire = on; }

    /// Writes where a part is in the parent's space (a turret's mount even after it was shot away).
    virtual void getPoint(int part, engine::Vec2& out) const;

    /// The last aim point given to updateDir.
    virtual engine::Vec2 getTargetPosition() const { return targetPosition; }
    virtual void setTargetPosition(const engine::Vec2& p) { targetPosition = p; }
    /// Hull life.
    virtual float getLift() const { return lift; }
    /// Shares a total life out over hull and turrets by size class.
    virtual void setLift(float total);
    /// Turret lives.
    virtual float getLeftLift() const { return leftLift; }
    virtual void setLeftLift(float l) { leftLift = l; }
    virtual float getMidLift() const { return midLift; }
    virtual void setMidLift(float l) { midLift = l; }
    virtual float getRightLift() const { return rightLift; }
    virtual void setRightLift(float l) { rightLift = l; }
    /// While set the turrets track the aim point.
    virtual bool getisNeedAim() const { return isNeedAim; }
    virtual void setisNeedAim(bool on) { isNeedAim = on; }
    virtual int getRobotID() const { return robotID; }
    virtual void setRobotID(int id) { robotID = id; }

    /// Offers the nearest untaken part within 500 points of `from` to a homing slot; true when the slot took it.
    virtual bool ActObjCheck(ActObj* slot, const engine::Vec2& from, bool& bodyTaken, bool& leftTaken,
                             bool& midTaken, bool& rightTaken);
    /// Part -1: alive and on stage; 0..2: that turret is there and the ship on stage; otherwise on stage.
    virtual bool isLivel(int part) const;
    /// 1 when a shot's box at `point` meets a hit box (the struck part is damaged), else 0.
    /// For kinds 31 and 32 the two references receive the contact point; otherwise they carry the shot's scale.
    virtual int collonCheck(const engine::Rect& rect, float damage, int kind, const engine::Vec2& point,
                            float& scaleX, float& scaleY);
    /// 1 when the line through `origin` at `angle` degrees crosses a hit box; no damage, the references untouched.
    virtual int collonLineCheck(const engine::Vec2& origin, float angle, float& unusedX, float& unusedY);

    /// Explodes (effect by size class) and leaves the battle; a second call does nothing.
    void toDead() override;
    /// Builds turrets and hit boxes the first time, then the unit's own entry.
    void onEnter() override;

    /// Turret anchor from the tables ((0, 0) outside them).
    static engine::Vec2 getAnchor(int enemyType, int sizeType, int index);
    /// Turret place in node space from the tables ((0, 0) outside them).
    static engine::Vec2 getFortPosition(int enemyType, int sizeType, int index);
    /// Rotation in degrees that turns art facing down at `from` towards `to` (clockwise positive).
    static float getRoteAngle(const engine::Vec2& from, const engine::Vec2& to);
    /// Rotation of a turret in degrees (0 for the hull, a missing turret or another part).
    float getRotationAngle(int part) const;

    /// Flags the battle layer keeps on the ship.
    bool getNoContact() const { return noContact; }
    void setNoContact(bool on) { noContact = on; }
    bool getBombArmed() const { return bombArmed; }
    void setBombArmed(bool on) { bombArmed = on; }
    /// The turret sprite of a part (null when not fitted, shot away or another part).
    engine::Sprite* getFort(int part) const;
    /// A turret's mount in node space, as recorded on entering the stage.
    engine::Vec2 getFortPos(int part) const;
    /// The hit boxes in node space.
    const engine::PooledVector<engine::Rect>& getCollonRects() const { return collonRects; }
    float getAimTimer() const { return aimTimer; }
    /// Bottom-left corner in the parent's space: node-space points are offsets from it.
    engine::Vec2 getOrigin() const { return getPosition() - engine::Vec2(halfWidth, halfHeight); }

protected:
    explicit Robot(BulletDelegate* delegate);
    ~Robot() override = default;
    /// Shows the frame and keeps the creation values; false if the frame is missing.
    bool initRobot(const std::string& frameName, int bull, int enemy, int size);

    int fireType = 0;
    int defit = 0;
    int bullType = 0;
    int score = 0;
    int enemyType = 0;
    float enemyDemage = 0;
    int sizeType = 0;
    bool isCanFire = false;
    engine::Vec2 targetPosition;
    float lift = 0;
    float leftLift = 0, midLift = 0, rightLift = 0;
    bool isNeedAim = false;
    int robotID = 0;
    bool noContact = false;
    bool bombArmed = false;
    engine::Sprite* leftFort = nullptr; // children of the ship
    engine::Sprite* midFort = nullptr;
    engine::Sprite* rightFort = nullptr;
    engine::Vec2 leftFortPos, midFortPos, rightFortPos;
    float aimTimer = 0;
    // Pooled: ships and mines come and go all through a battle.
    engine::PooledVector<engine::Rect> collonRects;
    engine::Rect collonBounds; // the smallest box holding every hit box: most shots are nowhere near

private:
    void createForts();
    engine::Sprite* createFort(const char* framePattern, int anchorIndex, int placeIndex);
    void initCollonRects();
    void mountForts();
    /// The turret slot and the life pool of part 0..2.
    engine::Sprite** fortSlot(int part);
    float* liftOf(int part);
    void damageFort(float damage, int part);
    void damageBody(float damage);
    void spillIntoForts(float overflow);
    void loseFort(int part);
    int partStruck(const engine::Vec2& point) const;
    /// Index of the first hit box `test` meets, or -1.
    int firstHit(const engine::Rect& test) const;
    bool lineCrosses(const engine::Rect& box, const engine::Vec2& p, float angle, float slope) const;
    void kickBack(engine::Sprite* fort, bool burst);
    void flash(engine::Sprite* fort, bool burst);

    bool partsBuilt = false;
};
