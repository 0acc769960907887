/*
 * Launches volleys of homing missiles when the timer allows, either a looping pair or a fan in two
 * columns, and passes each missile to the delegate.
 */
#include "player/PlayerBullet3.h"

#include "battle/BattleCodes.h"
#include "battle/GameTypes.h"
#include "effects/SoundManger.h"
#include "player/WeaponTimer.h"
#include "projectiles/Bull1.h"

using namespace engine;

namespace {

constexpr int kMissileKind = 8;
constexpr int kMissileHitKind = 3; // the hit effect a missile asks for
constexpr float kFanSide = 100;
constexpr float kFanFirstRow = -50;
constexpr float kFanRowStep = 50;
constexpr int kFanRows = 4;

} // namespace

bool PlayerBullet3::newBullet(float dt, const Vec2& from, EnemySpriteBase* target)
{
    // From here on the call returns true, even for a type that launches nothing, since the timer
    // has already restarted.
    if (!volleyDue(timer, dt, intTime)) return false;
    if (type == 0) {
        // A pair that loops out to both sides before homing.
        launch(from, target, 1, from, 0);
        // The last argument, 0 or 1, is what parts the pair; the missile does not use the aim
        // point in these modes.
        launch(from, target, -1, from, 1);
    } else if (type == 1) {
        SoundManger::shareManger()->playSoundAt(sound::kMissiles, from);
        for (int row = 0; row < kFanRows; ++row) {
            // The rows lie at -50, 0, 50 and 100 from the launcher's height.
            float y = from.y + kFanFirstRow + kFanRowStep * static_cast<float>(row);
            launch(from, target, 1, Vec2(from.x - kFanSide, y), 2);
            launch(from, target, -1, Vec2(from.x + kFanSide, y), 2);
        }
    }
    return true;
}

void PlayerBullet3::launch(const Vec2& from, EnemySpriteBase* target, int side, const Vec2& aim, int mode)
{
    Bull1* missile = Bull1::create(kMissileKind, from, target, delegate, side, aim, mode);
    if (!missile) return;
    missile->setBtype(kMissileHitKind);
    missile->setDeamage(deamage);
    if (delegate) delegate->bulletAdd(missile, 0, 0);
}
