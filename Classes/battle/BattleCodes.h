#pragma once

#include "effects/SoundIds.h"

// The small numbers the battle's parts pass each other, named once: sound
// ids asked of the sound manager (effects/SoundIds.h), hit-effect kinds asked
// of the battle layer, the HUD's commands to the battle, and the item kinds of pickups.

namespace hit {
constexpr int kSpark = 0;          // a shot hits; also the super attack's sweep
constexpr int kFlashBurst = 1;
constexpr int kBeamHit = 2;
constexpr int kMissileHit = 3;
constexpr int kGlow = 4;
constexpr int kPuff = 7;
constexpr int kLockOnSpark = 8;
constexpr int kThreeTurretShipDown = 12;
constexpr int kTurretLost = 13;
constexpr int kSmallShipDown = 14;
constexpr int kTurretShipDown = 15;
constexpr int kSlayShotA = 31;     // the big shots of the slay attack
constexpr int kSlayShotB = 32;
constexpr int kHeroFlash = 100;    // the hero is hurt, the bomb hits
constexpr int kHeroDown = 101;
constexpr int kLast = 101;         // kinds above it are ignored
} // namespace hit

namespace item {
constexpr int kCoin = 0;
constexpr int kPower = 1;
constexpr int kRecordNotice = 2; // never dropped: the HUD asks for it on a new best score
constexpr int kCombo = 3;
constexpr int kRepair = 4;
constexpr int kShield = 5;
} // namespace item

namespace hudCommand {
constexpr int kPause = 0;
constexpr int kResume = 1;
constexpr int kQuit = 2;
constexpr int kHoldCountdown = 3;
constexpr int kReleaseCountdown = 4;
constexpr int kFreeze = 5;
constexpr int kBuySuperAttack = 6;
constexpr int kRecordNotice = 8;
} // namespace hudCommand
