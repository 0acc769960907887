#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/PageAllocator.h"

namespace engine {

/// Pixel memory in the layout a texture keeps too, so a texture can take an
/// image's memory over instead of copying it.
using PixelBytes = std::vector<uint8_t, PageAllocator<uint8_t>>;

// Decoded straight-alpha RGBA pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    PixelBytes pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    /// Decodes a PNG or JPEG file (full path), told apart by its first bytes.
    /// Any other, truncated or damaged file, or one claiming more than 4096 x
    /// 4096 pixels, gives false with `error` set and an empty image; it never
    /// reads past the file's end.
    bool loadFile(const std::string& path, std::string& error);
    /// The same for an encoded image held in memory.
    bool loadMemory(const void* data, std::size_t size, std::string& error);
};

} // namespace engine
