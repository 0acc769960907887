#pragma once
#include <string>

#include "enemies/EnemySpriteBase.h"

// The sprite projectiles of both sides and the pickups share this base: a
// unit sprite that leaves the battle once it is off screen and carries the
// damage it deals and its kind. A plain BullBase is a boss bullet that the
// firing boss moves with its own actions.
class BullBase : public EnemySpriteBase {
public:
    /// A bullet showing "b<kind>.png", autoreleased; null when the frame is missing.
    static BullBase* create(int kind, BulletDelegate* delegate);

    /// Damage dealt to what it hits (boss bullets get their boss's damage).
    virtual float getDeamage() const { return deamage; }
    virtual void setDeamage(float d) { deamage = d; }
    /// Kind number; for sprite bullets also the number in "b%d.png".
    virtual int getBtype() const { return btype; }
    virtual void setBtype(int kind) { btype = kind; }

    /// The bullet frame name for a kind: "b<kind>.png".
    static std::string frameName(int kind);
    /// Where the line from `from` through `toward` leaves the box x -50..530,
    /// y -50..850, and the heading along it (0 straight down, 180 straight up).
    static void exitLine(const engine::Vec2& from, const engine::Vec2& toward, engine::Vec2& exit, float& heading);

    /// Box the line of an aimed shot runs out of.
    static constexpr float kExitMinX = -50, kExitMaxX = 530, kExitMinY = -50, kExitMaxY = 850;
    /// Degrees per radian as the game writes it.
    static constexpr float kDegreesPerRadian = 57.29578f;

protected:
    explicit BullBase(BulletDelegate* delegate);
    /// Shows the kind's frame and records the kind; false when the frame is missing.
    bool initWithKind(int kind);

    float deamage = 1.0f;
    int btype = 0;
};

/// Makes a projectile of class T with `init` (which returns false when its
/// frame is missing) and hands it back autoreleased, or null.
template <class T, class Init>
T* makeProjectile(T* made, Init init)
{
    if (!init(made)) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}
