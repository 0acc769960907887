#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// Where a widget image comes from: a frame of the sprite-frame cache (the
/// game's atlases) or an image file of its own.
enum class TexType { Frame, File };

/// The part of a texture an image shows, as a sprite frame or a whole file describes it.
struct ImageRegion {
    RefPtr<Texture2D> texture;
    Rect rect;            // in texture pixels
    bool rotated = false; // stored turned a quarter clockwise, as atlases do
    /// The image's size on screen.
    Size size() const { return rect.size; }
    bool valid() const { return texture.get() != nullptr; }
};

/// Finds an image by frame name or file; false (with the cache's log line) when it is missing.
bool findImageRegion(const std::string& name, TexType type, ImageRegion& out);

/// A sprite showing the image, ready to be drawn as a widget's look
/// (centred anchor, takes its widget's colour); null when the image is missing.
Sprite* createWidgetImage(const std::string& name, TexType type);

/// Shows the first (or, with `fromLeft` false, the last) `fraction` of the
/// image's width on `sprite`: progress bars fill this way.
void showImagePart(Sprite* sprite, const ImageRegion& region, float fraction, bool fromLeft);

} // namespace engine::ui
