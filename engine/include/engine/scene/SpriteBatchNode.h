#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A node whose descendants are sprites of one texture, drawn with one blend
// function in one draw call. Adding a sprite of another texture (or anything
// that is not a sprite) is refused with a log line.
class SpriteBatchNode : public Node {
public:
    /// A batch for an image file (loaded through the texture cache); null if it cannot be loaded.
    static SpriteBatchNode* create(const std::string& fileName, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    /// Two-phase set-up for subclasses: false (and a log line) when the image cannot be loaded.
    bool initWithFile(const std::string& fileName, unsigned capacity = 29);
    /// Two-phase set-up for subclasses: false (and a log line) for a null texture.
    bool initWithTexture(Texture2D* texture, unsigned capacity = 29);

    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    /// Capacity hint; grows as children are added.
    unsigned getCapacity() const { return capacity_; }

    void removeChild(Node* child, bool cleanup = true) override;

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    bool acceptChild(Node* child) override;

private:
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    unsigned capacity_ = 29;
};

} // namespace engine
