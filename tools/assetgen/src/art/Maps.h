#pragma once
#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

/// Background of map m (0..7): 480 x 800, repeating top to bottom.
Surface mapPicture(int m);

/// Writes "map/m0..7.jpg", the transitions "map/m<a>-<a+1>.jpg" (480 x 400)
/// and the scenery sheets "map/sceneMap0.png" and "map/sceneMap1..3.jpg".
void buildMaps(Output& out);

} // namespace assetgen
