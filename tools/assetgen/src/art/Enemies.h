#pragma once
#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

/// Body frame "e<enemyType>t<sizeType>p0.png", sized to hold every hit box of
/// its size class and kind, with turret mounts drawn at the table's places.
Surface enemyBody(int enemyType, int sizeType);
/// Pickup "gameIcon<kind>.png" and its spinning overlay "gameIcon<kind>-1.png".
Surface pickupIcon(int kind);
Surface pickupOverlay(int kind);

/// Writes "enemy/enemyList": ships, turrets, mines, flashes, the bomb blast
/// and ring, pickups and pickup notices.
void buildEnemies(Output& out);

} // namespace assetgen
