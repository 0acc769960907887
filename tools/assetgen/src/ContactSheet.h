#pragma once
#include <string>

namespace assetgen {

/// Writes one labelled PNG per atlas (and one for the loose images) found
/// under `resources` into `outDir`, for reviewing the art by eye. `zoom`
/// enlarges small frames; a non-empty `match` keeps only names containing it.
bool writeContactSheets(const std::string& resources, const std::string& outDir, double zoom = 1.0,
                        const std::string& match = "");

} // namespace assetgen
