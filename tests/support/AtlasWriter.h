#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace testing_support {

// One frame of a test atlas, as a texture packer would describe it: `rect`
// has the frame's upright size; a rotated frame occupies rect.height x
// rect.width pixels in the texture, turned a quarter clockwise.
struct AtlasFrame {
    std::string name;
    engine::Rect rect;
    bool rotated = false;
    engine::Vec2 offset;
    engine::Size sourceSize; // 0 x 0: the rect's size
};

/// Property-list text of an atlas in format 0 (x/y/width/height), 2
/// (frame/offset/rotated/sourceColorRect/sourceSize) or 3
/// (textureRect/textureRotated/spriteOffset/spriteSourceSize); an empty
/// `textureFile` leaves it out of the metadata. Format 0 cannot say "rotated".
std::string atlasPlist(int format, const std::vector<AtlasFrame>& frames, const std::string& textureFile,
                       engine::Size textureSize);

/// Wraps dictionary entries (already XML) into a plist with a `frames` dictionary and metadata.
std::string atlasPlistWithRawFrames(const std::string& framesXml, int format, const std::string& textureFile);

} // namespace testing_support
