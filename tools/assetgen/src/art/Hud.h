/*
 * Declares the single entry point that draws into a caller-supplied Output.
 */
#pragma once
#include "core/Output.h"

namespace assetgen {

void buildHud(Output& out);

} // namespace assetgen
