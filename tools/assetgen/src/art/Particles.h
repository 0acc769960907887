#pragma once
#include "core/Output.h"

namespace assetgen {

/// Writes "particle/p0.plist".."particle/p14.plist" (the standard particle
/// property-list format) and the small textures they name.
void buildParticles(Output& out);

} // namespace assetgen
