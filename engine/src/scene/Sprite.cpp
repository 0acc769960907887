/*
 * Shows a rectangle of a texture as one quad, alone or inside a batch node. The init methods lead
 * to setTextureRect, which stores the rectangle, sets the content size and marks the quad dirty;
 * draw rebuilds the vertices later, when that mark is set. The sprite retains its texture and its
 * frame, while the batch pointer is a plain assignment without a reference. As long as that
 * pointer is set, new textures, frames and children must match the batch's texture or they are
 * refused.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
// Settles the reference that came with new: a successful init passes it to autorelease, a failed
// one drops it, so callers get either a working sprite or null and must retain what they want to
// keep.
template <class Init>
Sprite* build(Sprite* s, Init init)
{
    if (init(s)) {
        s->autorelease();
        return s;
    }
    s->release();
    return nullptr;
}
} // namespace

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite()
{
    safeRelease(texture_);
    safeRelease(frame_);
}

Sprite* Sprite::create() { return build(new Sprite(), [](Sprite* s) { return s->init(); }); }

Sprite* Sprite::create(const std::string& fileName)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init()
{
    assignRetained(texture_, static_cast<Texture2D*>(nullptr));
    // With no texture and an empty rectangle draw returns at once, but the node can still carry
    // children.
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& fileName)
{
    Texture2D* tex = TextureCache::getInstance().addImage(fileName);
    return tex && initWithTexture(tex);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    assignRetained(texture_, texture);
    // Passing rect.size as the untrimmed size makes the content size equal the rectangle, as there
    // is no trimmed border to account for here.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    // This step rejects a frame without a texture. It treats the frame as untrimmed, so
    // setDisplayFrame must follow to keep the frame itself and to put its offset and original size
    // in place.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    // The cache has already said which frame is missing: one line is enough.
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: setDisplayFrame with no frame");
        return;
    }
    // The test comes before any assignment, so a refused frame leaves the sprite showing what it
    // showed before.
    if (batch_ && frame->getTexture() != batch_->getTexture()) {
        log("Sprite: frame from another texture refused inside a sprite batch");
        return;
    }
    assignRetained(frame_, frame);
    assignRetained(texture_, frame->getTexture());
    frameOffset_ = frame->getOffset();
    // The original size becomes the content size: a 20x30 part cut from a 40x40 image is laid out
    // as 40x40, and frameOffset_ places the part within it.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setTexture(Texture2D* texture)
{
    if (batch_ && texture != batch_->getTexture()) {
        log("Sprite: texture refused inside a sprite batch of another texture");
        return;
    }
    assignRetained(texture_, texture);
    // The old frame and its offset must go with the old texture; a leftover offset would push the
    // new quad off centre.
    assignRetained(frame_, static_cast<SpriteFrame*>(nullptr));
    frameOffset_ = Vec2();
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

// The rectangle's size is that of the upright image even when rotated is true; the sides trade
// places only where texture coordinates are computed.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmed)
{
    rect_ = rect;
    rectRotated_ = rotated;
    // One positive side is enough to take the untrimmed size; with neither, the rectangle's own
    // size is used.
    Size content = untrimmed.width > 0 || untrimmed.height > 0 ? untrimmed : rect.size;
    setContentSize(content);
    quadDirty_ = true;
}

// The quad is centred in the content size, so a resize moves its corners even though the texture
// rectangle stays the same.
void Sprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    quadDirty_ = true;
}

void Sprite::setFlipX(bool flip)
{
    flipX_ = flip;
    quadDirty_ = true;
}

void Sprite::setFlipY(bool flip)
{
    flipY_ = flip;
    quadDirty_ = true;
}

// Outside a batch any child will do. Inside one, the accepted child joins the same batch together
// with the sprites below it.
bool Sprite::acceptChild(Node* child)
{
    if (!batch_) return true;
    auto* s = dynamic_cast<Sprite*>(child);
    if (!s || s->texture_ != batch_->getTexture()) {
        log("Sprite: child refused: a sprite in a batch can only hold sprites of the batch's texture");
        return false;
    }
    s->setBatchNodeRecursive(batch_);
    return true;
}

// Passing null takes the subtree out of its batch. A child that is not a sprite ends the walk on
// its branch, so sprites beneath it are not reached.
void Sprite::setBatchNodeRecursive(SpriteBatchNode* batch)
{
    batch_ = batch;
    for (Node* c : children_)
        if (auto* s = dynamic_cast<Sprite*>(c)) s->setBatchNodeRecursive(batch);
}

void Sprite::rebuildLocalQuad()
{
    float w = rect_.size.width, h = rect_.size.height;
    // A trimmed frame's part sits off the centre; flipped, it sits mirrored.
    float offsetX = flipX_ ? -frameOffset_.x : frameOffset_.x, offsetY = flipY_ ? -frameOffset_.y : frameOffset_.y;
    // For content 100x80, a 60x40 rectangle and offset (5, -10), x0 is 20 + 5 = 25 and y0 is 20 -
    // 10 = 10. With flipX_ the offset becomes -5 and x0 is 15.
    float x0 = (contentSize_.width - w) * 0.5f + offsetX;
    float y0 = (contentSize_.height - h) * 0.5f + offsetY;
    local_.bl.pos = Vec2(x0, y0);
    local_.br.pos = Vec2(x0 + w, y0);
    local_.tl.pos = Vec2(x0, y0 + h);
    local_.tr.pos = Vec2(x0 + w, y0 + h);

    float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1;
    float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1;
    float left = rect_.origin.x / tw, top = rect_.origin.y / th;
    // Along the sprite's x axis v changes, not u, which is why flipX_ swaps top and bottom here. A
    // 30x50 frame stored at (10, 20) in a 100x100 texture spans u 0.1 to 0.6 and v 0.2 to 0.5; its
    // bottom left corner reads (0.1, 0.2) and its bottom right (0.1, 0.5).
    if (rectRotated_) {
        // Stored turned a quarter clockwise: the frame's height runs along x.
        float right = (rect_.origin.x + h) / tw, bottom = (rect_.origin.y + w) / th;
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        local_.bl.u = left;  local_.bl.v = top;
        local_.br.u = left;  local_.br.v = bottom;
        local_.tl.u = right; local_.tl.v = top;
        local_.tr.u = right; local_.tr.v = bottom;
    } else {
        // Rectangles count y downwards from the top while positions count it upwards, so the
        // bottom corners take the larger v.
        float right = (rect_.origin.x + w) / tw, bottom = (rect_.origin.y + h) / th;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        local_.bl.u = left;  local_.bl.v = bottom;
        local_.br.u = right; local_.br.v = bottom;
        local_.tl.u = left;  local_.tl.v = top;
        local_.tr.u = right; local_.tr.v = top;
    }
    quadDirty_ = false;
}

void Sprite::draw(Renderer& renderer)
{
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    if (quadDirty_) rebuildLocalQuad();
    // In a batch the batch's blend function replaces the sprite's own, which stays stored for when
    // it leaves.
    renderer.addQuad(texture_, batch_ ? batch_->getBlendFunc() : blend_, local_, worldTransform_,
                     Color4B(displayedColor_, displayedOpacity_));
}

} // namespace engine
