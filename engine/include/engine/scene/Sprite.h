#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

// A textured quad. Anchor defaults to the centre. The quad in node space is
// rebuilt only when the frame, flip, colour or opacity changes; drawing
// transforms its four corners by the world transform.
//
// A sprite inside a sprite batch draws with the batch's blend function, and it
// (and every sprite below it) must show the batch's texture.
class Sprite : public Node {
public:
    /// From an image file; null (and a log line) when it cannot be loaded.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From a frame in the sprite-frame cache; null (and a log line) when missing.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    /// An empty sprite that draws nothing until given a frame or texture.
    static Sprite* create();

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    /// Shows another frame; refused (with a log line) inside a batch of another texture.
    virtual void setDisplayFrame(SpriteFrame* frame);
    /// The frame shown, or null if the sprite was made from a bare texture.
    SpriteFrame* getDisplayFrame() const { return frame_; }
    /// True when `frame` is the one shown.
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_ == frame; }
    /// Shows a whole texture (or part of it).
    virtual void setTexture(Texture2D* texture);
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmed = Size());
    Texture2D* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    /// The batch this sprite draws in, or null.
    SpriteBatchNode* getBatchNode() const { return batch_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer) override;

protected:
    Sprite();
    ~Sprite() override;
    bool acceptChild(Node* child) override;
    void setBatchNodeRecursive(SpriteBatchNode* batch);
    void rebuildLocalQuad();
    friend class SpriteBatchNode;

    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    SpriteBatchNode* batch_ = nullptr;
    Quad local_{};        // corners in node space with texture coordinates
    bool quadDirty_ = true;
};

} // namespace engine
