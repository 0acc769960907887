#pragma once

// The sound effects the game asks the sound manager for, by id, named once
// for the battle, the HUD and the menu.
namespace sound {
constexpr int kButton = 0;
constexpr int kHeroHurt = 1;
constexpr int kPowerItem = 2;
constexpr int kCoin = 3;
constexpr int kFire = 4;           // asked for every frame a gun fires
constexpr int kPlane0Slay = 5;
constexpr int kMissiles = 6;       // side cannons or an eight-missile volley
constexpr int kSmallBlast = 7;     // a turret lost or a small ship down
constexpr int kHeroLost = 8;
constexpr int kPageOpened = kHeroLost; // the menu opens its pages with the same sound
constexpr int kBigBlast = 9;       // a turret ship or the hero explodes
constexpr int kPlane1SlayVolley = 10;
constexpr int kLockOnBeam = 11;    // asked for every frame the beam holds
constexpr int kPlane2Slay = 12;
constexpr int kBattleStart = 14;
constexpr int kPropTaken = 15;
constexpr int kPropReturned = 16;
constexpr int kChargeStored = 17;
constexpr int kComboItem = 18;
constexpr int kRepairItem = 19;
constexpr int kWarning = 20;
} // namespace sound
