/*
 * Resolves an image name, either a sprite frame or a file, for widgets to show. findImageRegion
 * turns the name into a texture and rectangle, which showImagePart applies to a sprite cropped to
 * a fraction of its width; createWidgetImage builds a whole sprite from the name directly.
 */
#include "engine/ui/WidgetImage.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

bool findImageRegion(const std::string& name, TexType type, ImageRegion& out)
{
    // Cleared first, so a failed lookup leaves an empty region instead of the caller's old one.
    out = ImageRegion();
    if (name.empty()) return false;
    if (type == TexType::Frame) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (!frame || !frame->getTexture()) return false;
        out.texture = frame->getTexture();
        out.rect = frame->getRect();
        out.rotated = frame->isRotated();
        return true;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    if (!texture) return false;
    out.texture = texture;
    out.rect = Rect(Vec2(), texture->getContentSize());
    return true;
}

Sprite* createWidgetImage(const std::string& name, TexType type)
{
    if (name.empty()) return nullptr;
    Sprite* sprite = type == TexType::Frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setCascadeColorEnabled(true);
    return sprite;
}

void showImagePart(Sprite* sprite, const ImageRegion& region, float fraction, bool fromLeft)
{
    if (!sprite || !region.valid()) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    Rect part = region.rect;
    float shown = region.rect.size.width * fraction;
    // With width 200 and fraction 0.25, shown is 50 and cut is 150; keeping the right end moves
    // the origin by 150, so the last 50 units stay.
    float cut = region.rect.size.width - shown;
    part.size.width = shown;
    // A rotated frame runs its width down the texture's y axis.
    if (!fromLeft) {
        if (region.rotated) part.origin.y += cut;
        else part.origin.x += cut;
    }
    sprite->setTexture(region.texture.get());
    sprite->setTextureRect(part, region.rotated, part.size);
}

} // namespace engine::ui
