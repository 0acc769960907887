#pragma once
#include <vector>

namespace assetgen {

/// The smallest of several encodings of a PNG's pixels (libpng at zlib level 9,
/// with and without row filters, under each of zlib's strategies), or the
/// PNG itself when none is smaller. The rows, colour type and bit depth stay
/// exactly as they were, so every decoder reads the same pixels; only the
/// compressed stream changes. Returns the input unchanged if it cannot be read.
std::vector<unsigned char> smallestPng(const std::vector<unsigned char>& png);

} // namespace assetgen
