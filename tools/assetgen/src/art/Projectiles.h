#pragma once
#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

/// Bullet frame "b<kind>.png": hero shots are cool and point up, enemy shots
/// hot with white cores (pointing down where they have a direction).
Surface bulletFrame(int kind);

/// Writes "bullet/gameBullet00": every bullet, spark, streak, laser segment and speed line.
void buildProjectiles(Output& out);

} // namespace assetgen
