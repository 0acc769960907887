#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace testing_support {

/// Colour of pixel (x, y), y counted from the top row.
using PixelFunction = std::function<engine::Color4B(int x, int y)>;

/// Writes a real PNG of `width` x `height` through the engine's encoder; false on failure.
bool writePng(const std::string& path, int width, int height, const PixelFunction& pixel);
/// Writes a PNG of one colour.
bool writeSolidPng(const std::string& path, int width, int height, engine::Color4B color);

// A captured frame: RGBA rows top to bottom.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    /// Pixel at column x, row y (row 0 at the top); transparent black outside.
    engine::Color4B at(int x, int y) const;
};

/// True when two colours differ by at most `tolerance` in every channel.
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 2);
/// "(r,g,b,a)" for failure messages.
std::string describe(engine::Color4B c);

} // namespace testing_support
