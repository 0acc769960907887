#pragma once
#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

/// The "WINGSTORM" logo; shine 0..1 places a light sweep (below 0: none).
Surface logoPicture(double size, double shine);
/// The pointing hand of the drag hints.
Surface fingerPicture();

/// Writes "loading/load1", the result, revive and help atlases
/// "rateLayer/rateLayer0..2" and the digit font "rateLayer/num_rank.png".
void buildScreens(Output& out);

} // namespace assetgen
