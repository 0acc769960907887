#pragma once
#include "core/Output.h"

namespace assetgen {

/// Side of the window icon, in pixels.
constexpr int kIconSize = 128;

/// Writes "icon.png": the first plane climbing out of a night-blue roundel.
void buildIcon(Output& out);

} // namespace assetgen
