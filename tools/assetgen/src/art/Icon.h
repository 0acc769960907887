#pragma once
#include <string>

#include "core/Output.h"

namespace assetgen {

/// Side of the window icon, in pixels.
constexpr int kIconSize = 128;
/// The sizes a desktop's icon theme looks for.
constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

/// Writes "icon.png": the first plane climbing out of a night-blue roundel.
void buildIcon(Output& out);

/// Writes the same icon drawn at each theme size as `DIR/<n>x<n>/apps/NAME.png`
/// and as vector shapes in `DIR/scalable/apps/NAME.svg`; false if a file could
/// not be written.
bool writeThemeIcons(const std::string& dir, const std::string& name);

} // namespace assetgen
