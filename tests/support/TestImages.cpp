/*
 * Writes small PNG files for tests and compares colours read back from frames. writePng() asks a
 * function for each pixel and packs the answers into RGBA rows for the engine's encoder;
 * writeSolidPng() is the same with a constant function.
 */
#include "support/TestImages.h"

#include <cstdlib>

#include "engine/render/SdlRenderBackend.h"

namespace testing_support {

bool writePng(const std::string& path, int width, int height, const PixelFunction& pixel)
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = pixel(x, y);
            // Rows follow each other without padding: in a 10 pixel wide image, pixel (3, 2)
            // starts at byte (2 * 10 + 3) * 4 = 92.
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return engine::savePng(path, rgba, width, height);
}

bool writeSolidPng(const std::string& path, int width, int height, engine::Color4B color)
{
    return writePng(path, width, height, [color](int, int) { return color; });
}

engine::Color4B Frame::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool near(engine::Color4B a, engine::Color4B b, int tolerance)
{
    // Channels are widened to int before subtracting, so 10 - 12 gives -2 and passes with a
    // tolerance of 2.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(engine::Color4B c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace testing_support
