/*
 * Groups sprites that share one texture, which this node retains. Accepting a child writes this
 * node into the child and the sprites below it, and from then on they draw with the batch's blend
 * function and refuse other textures. Removing the child clears that pointer again.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, unsigned capacity)
{
    auto* b = new SpriteBatchNode();
    if (!b->initWithFile(fileName, capacity)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity)
{
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBatchNode::initWithFile(const std::string& fileName, unsigned capacity)
{
    Texture2D* tex = TextureCache::getInstance().addImage(fileName);
    if (!tex) {
        log("SpriteBatchNode: no texture \"%s\"", fileName.c_str());
        return false;
    }
    return initWithTexture(tex, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity)
{
    if (!texture) {
        log("SpriteBatchNode: no texture");
        return false;
    }
    // Retaining first matters when the same texture is set again: releasing it first could destroy
    // it.
    texture->retain();
    safeRelease(texture_);
    texture_ = texture;
    capacity_ = capacity;
    children_.reserve(capacity);
    return Node::init(); // not the virtual one: a subclass's init is what called us
}

SpriteBatchNode::~SpriteBatchNode() { safeRelease(texture_); }

bool SpriteBatchNode::acceptChild(Node* child)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can join a sprite batch");
        return false;
    }
    if (sprite->getTexture() != texture_) {
        log("SpriteBatchNode: sprite of another texture refused");
        return false;
    }
    sprite->setBatchNodeRecursive(this);
    // Grows by half plus one, so 4 becomes 7; the added one lets a capacity of 0 grow to 1.
    if (children_.size() + 1 > capacity_) capacity_ = capacity_ * 3 / 2 + 1;
    return true;
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A sprite under another parent keeps its batch pointer; the base method deals with that call
    // alone.
    bool mine = child && child->getParent() == this;
    if (sprite && mine) {
        // The parent's reference may be the last one. This extra one keeps the sprite alive until
        // its batch pointer has been cleared.
        sprite->retain();
        Node::removeChild(child, cleanup);
        sprite->setBatchNodeRecursive(nullptr);
        sprite->release();
        return;
    }
    Node::removeChild(child, cleanup);
}

} // namespace engine
