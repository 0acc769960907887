#include "hud/MapLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shell/DesignSize.h"

using engine::Node;
using engine::Sprite;
using engine::SpriteBatchNode;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;

namespace {

constexpr float kImageHeight = 800;
constexpr float kTransitionHeight = 400;
constexpr int kLastMap = 7;
constexpr int kCruiseSpeed = 300;
constexpr int kHurrySpeed = 500;
constexpr int kSceneryZ = 10;
constexpr unsigned kSceneryCount = 10;
// Scenery moves three times as fast as the ground: it is nearer the camera.
constexpr float kParallax = 3;
constexpr float kSceneryGone = -200;
constexpr int kFirstSceneryTag = 1000;
constexpr int kSceneryVariants[kSceneryCount] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};

std::string nameOf(const char* format, int a, int b = 0)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

std::string backgroundFile(int map) { return nameOf("map/m%d.jpg", map); }
std::string transitionFile(int from) { return nameOf("map/m%d-%d.jpg", from, from + 1); }

// Maps 0 and 1 share the one drawn sheet; from map 2 on two maps share each
// glowing sheet.
std::string scenerySheet(int map)
{
    return map / 2 > 0 ? nameOf("map/sceneMap%d.jpg", map / 2) : std::string("map/sceneMap0.png");
}

std::string sceneryFrames(int map) { return nameOf("map/sceneMap%d.plist", map / 2); }

// Maps 4 and 6 hand over to the next without a transition image.
bool hasTransition(int from) { return from != 4 && from != 6; }

bool isLeftEdgeTag(int tag) { return tag == 1000 || tag == 1002; }
bool isRightEdgeTag(int tag) { return tag == 1001 || tag == 1003; }

float random01() { return engine::randomFraction(); }

// A point in the open field above the screen, where glowing scenery waits
// to drift in.
Vec2 openFieldSpot()
{
    float x = 240 + (2 * random01() - 1) * 200;
    float y = 1000 + random01() * 800;
    return {x, y};
}

} // namespace

MapLayer* MapLayer::create()
{
    auto* layer = new MapLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MapLayer::init()
{
    if (!Layer::init()) return false;
    self_ = std::make_shared<MapLayer*>(this);
    return true;
}

MapLayer::~MapLayer() { self_.reset(); }

void MapLayer::onEnter()
{
    // Coming back on stage keeps the journey where it was.
    if (!frontMap) {
        frontMap = Sprite::create(backgroundFile(0));
        backMap = Sprite::create(backgroundFile(0));
        if (!frontMap || !backMap) {
            engine::log("MapLayer: the first map \"%s\" is missing", backgroundFile(0).c_str());
            frontMap = frontMap ? frontMap : Sprite::create();
            backMap = backMap ? backMap : Sprite::create();
        }
        frontMap->setAnchorPoint(Vec2(0, 0));
        frontMap->setPosition(0, 0);
        addChild(frontMap, 1);
        backMap->setAnchorPoint(Vec2(0, 0));
        backMap->setPosition(0, kImageHeight);
        addChild(backMap, 0);

        leftTop = rightTop = 0;
        sceneryA = makeScenery(0);
    }
    updateSpeed(targetSpeed);
    Layer::onEnter();
    scheduleUpdate();
}

void MapLayer::updateSpeed(int target)
{
    targetSpeed = target;
    speedTimer = 0;
    speedStep = std::abs(target - moveSpeed);
}

void MapLayer::update(float dt)
{
    easeSpeed(dt);
    float d = moveSpeed * dt;
    float y = scrollFront(d);
    y = placeTransition(y);
    if (isChangeIng) {
        // backMap still holds last frame's place: above 600 it is off the top
        // of the screen, where it can take the new map unseen.
        if (backMap->getPositionY() > 600) finishSwitch();
        if (moveSpeed > 200 && !transitionMap && frontMap->getPositionY() < 400) updateSpeed(kCruiseSpeed);
    }
    placeBack(y);
    scrollScenery(d);
}

void MapLayer::easeSpeed(float dt)
{
    if (targetSpeed == moveSpeed) return;
    // The step grows with the time since the target was set, so the change
    // starts gently and then accelerates.
    speedTimer += dt;
    if (moveSpeed < targetSpeed)
        moveSpeed = std::min(targetSpeed, static_cast<int>(moveSpeed + speedTimer * speedStep));
    else
        moveSpeed = std::max(targetSpeed, static_cast<int>(moveSpeed - speedTimer * speedStep));
}

float MapLayer::scrollFront(float distance)
{
    float y = frontMap->getPositionY() - distance;
    if (y <= -kImageHeight) {
        y += 2 * kImageHeight;
        if (isChange) switchScene(y);
    }
    frontMap->setPositionY(y);
    return y;
}

float MapLayer::placeTransition(float y)
{
    if (!transitionMap) return y;
    // From here on y is the transition image's place, right under frontMap.
    y -= kTransitionHeight;
    if (y <= -kTransitionHeight) {
        removeChild(transitionMap);
        transitionMap = nullptr;
        TextureCache::getInstance().removeTextureForKey(transitionFile(mapIndex - 1));
    } else {
        transitionMap->setPosition(0, y);
        if (y < 500) updateSpeed(kCruiseSpeed);
    }
    return y;
}

void MapLayer::finishSwitch()
{
    isChangeIng = false;
    if (Texture2D* tex = TextureCache::getInstance().addImage(backgroundFile(mapIndex)))
        backMap->setTexture(tex);
    TextureCache::getInstance().removeTextureForKey(backgroundFile(mapIndex - 1));
}

void MapLayer::placeBack(float y)
{
    // Below zero the lower image (or the transition) still covers the bottom
    // of the screen, so backMap goes on top; otherwise it fills in below.
    if (y < 0) backMap->setPosition(0, frontMap->getPositionY() + kImageHeight);
    else backMap->setPosition(0, y - kImageHeight);
}

void MapLayer::switchScene(float& y)
{
    isChange = false;
    isChangeIng = true;
    int old = mapIndex;
    mapIndex += 1;
    if (hasTransition(old)) {
        transitionMap = Sprite::create(transitionFile(old));
        if (transitionMap) {
            transitionMap->setAnchorPoint(Vec2(0, 0));
            addChild(transitionMap, 0);
            // The new map starts 400 points higher; the transition fills the gap.
            y += kTransitionHeight;
        }
    }
    // The loader put the image in the cache; a failed load leaves the old map showing.
    if (Texture2D* tex = TextureCache::getInstance().addImage(backgroundFile(mapIndex)))
        frontMap->setTexture(tex);
    addNewScenery();
}

void MapLayer::addNewScenery()
{
    if (!sceneryB) {
        sceneryB = makeScenery(mapIndex);
        return;
    }
    if (sceneryA) removeChild(sceneryA);
    sceneryA = makeScenery(mapIndex);
}

SpriteBatchNode* MapLayer::makeScenery(int map)
{
    SpriteBatchNode* batch = SpriteBatchNode::create(scenerySheet(map), kSceneryCount);
    if (!batch) {
        engine::log("MapLayer: no scenery sheet \"%s\" for map %d", scenerySheet(map).c_str(), map);
        return nullptr;
    }
    if (map / 2 > 0) batch->setBlendFunc(engine::BlendFunc::additive());
    batch->setTag(map);
    addChild(batch, kSceneryZ);
    if (map <= 1) fillEdgeScenery(batch, map);
    else fillOpenScenery(batch, map);
    return batch;
}

void MapLayer::fillEdgeScenery(SpriteBatchNode* batch, int map)
{
    for (unsigned i = 0; i < kSceneryCount; ++i) {
        int variant = kSceneryVariants[i];
        Sprite* sprite = Sprite::createWithSpriteFrameName(nameOf("%dt%d.png", map, variant));
        if (!sprite) continue;
        sprite->setTag(kFirstSceneryTag + static_cast<int>(i));
        if (variant % 2 == 1) {
            sprite->setAnchorPoint(Vec2(1, 0.5f));
            rightTop = static_cast<int>(rightTop + 200 + random01() * 100);
            sprite->setPosition(kDesignWidth, static_cast<float>(rightTop));
        } else {
            sprite->setAnchorPoint(Vec2(0, 0.5f));
            leftTop = static_cast<int>(leftTop + 200 + random01() * 100);
            sprite->setPosition(0, static_cast<float>(leftTop));
        }
        batch->addChild(sprite);
    }
}

void MapLayer::fillOpenScenery(SpriteBatchNode* batch, int map)
{
    for (unsigned i = 0; i < kSceneryCount; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(nameOf("%dt%d.png", map, kSceneryVariants[i]));
        if (!sprite) continue;
        sprite->setPosition(openFieldSpot());
        batch->addChild(sprite);
    }
}

void MapLayer::scrollScenery(float distance)
{
    sceneryA = scrollOneScenery(sceneryA, distance);
    sceneryB = scrollOneScenery(sceneryB, distance);
}

SpriteBatchNode* MapLayer::scrollOneScenery(SpriteBatchNode* layer, float distance)
{
    if (!layer) return nullptr;
    moveUpThin(layer->getChildren(), layer->getTag(), distance);
    if (layer->getChildrenCount() > 0) return layer;
    // An even map is the first on a new sheet, so the sheet of the layer that
    // just emptied is no longer used by anything to come.
    if (mapIndex % 2 == 0 && mapIndex > 1) {
        Texture2D* sheet = layer->getTexture();
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromTexture(sheet);
        TextureCache::getInstance().removeTexture(sheet);
    }
    removeChild(layer);
    return nullptr;
}

void MapLayer::moveUpThin(const engine::RefVector<Node>& children, int ownerMap, float distance)
{
    float step = kParallax * distance;
    if (ownerMap > 1) {
        for (std::size_t i = 0; i < children.size();) {
            Node* child = children[i];
            if (child->isRunning()) {
                child->setPositionY(child->getPositionY() - step);
                if (child->getPositionY() <= kSceneryGone) {
                    if (ownerMap != mapIndex) {
                        child->removeFromParent();
                        continue; // the next child took this slot
                    }
                    child->setPosition(openFieldSpot());
                }
            }
            ++i;
        }
        return;
    }

    // Edge scenery: the first two of each side come round again above the
    // highest one still in flight; the rest pass once.
    float highestLeft = -1000, highestRight = -1000;
    for (std::size_t i = 0; i < children.size();) {
        Node* child = children[i];
        if (child->isRunning()) {
            float y = child->getPositionY() - step;
            child->setPositionY(y);
            int tag = child->getTag();
            if (y <= kSceneryGone) {
                if (ownerMap != mapIndex) {
                    child->removeFromParent();
                    continue;
                }
                if (isLeftEdgeTag(tag)) child->setPositionY(leftTop + 200 + random01() * 100);
                else if (isRightEdgeTag(tag)) child->setPositionY(rightTop + 200 + random01() * 100);
            } else if (isLeftEdgeTag(tag)) {
                highestLeft = std::max(highestLeft, y);
            } else if (isRightEdgeTag(tag)) {
                highestRight = std::max(highestRight, y);
            }
        }
        ++i;
    }
    leftTop = static_cast<int>(highestLeft);
    rightTop = static_cast<int>(highestRight);
    if (leftTop < 1000) leftTop = static_cast<int>(1000 + random01() * 100);
    if (rightTop < 1000) rightTop = static_cast<int>(1000 + random01() * 100);
}

bool MapLayer::isChangeSceneIng() const { return loading || isChange || isChangeIng || transitionMap; }

void MapLayer::toChangeMapScene()
{
    if (loading || isChange || isChangeIng || transitionMap || mapIndex >= kLastMap) return;
    loading = true;
    loadedCount = 0;
    int next = mapIndex + 1;
    if (hasTransition(mapIndex)) requestImage(transitionFile(mapIndex).c_str());
    requestImage(backgroundFile(next).c_str());
    requestImage(scenerySheet(next).c_str());
}

void MapLayer::requestImage(const char* fileName)
{
    std::weak_ptr<MapLayer*> alive = self_;
    TextureCache::getInstance().addImageAsync(fileName, [alive](Texture2D* texture) {
        if (auto layer = alive.lock()) (*layer)->imageLoad(texture);
    });
}

void MapLayer::imageLoad(Texture2D*)
{
    loadedCount += 1;
    int requested = hasTransition(mapIndex) ? 3 : 2;
    if (loadedCount < requested) return;
    loading = false;
    int next = mapIndex + 1;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sceneryFrames(next), scenerySheet(next));
    isChange = true;
    // Hurrying brings the next wrap, and with it the switch, sooner.
    updateSpeed(kHurrySpeed);
}
