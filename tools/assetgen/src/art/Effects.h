#pragma once
#include "core/Output.h"

namespace assetgen {

/// Writes "bullet/gameBullet01": hit effects "e0.png".."e35.png", explosions
/// "bao1.png".."bao28.png" and the flash "hero1.png", on black for additive drawing.
void buildEffects(Output& out);

} // namespace assetgen
