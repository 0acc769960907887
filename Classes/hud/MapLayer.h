#pragma once
#include <memory>

#include "engine/base/RefVector.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
class Texture2D;
} // namespace engine

// The battle's background: two 800-point images scrolling down without a
// seam, scenery drifting three times faster on top of them, a scroll speed
// that eases towards what the battle asks for, and the journey through up to
// eight maps. The next map's images are decoded in the background while the
// old one still scrolls, so the switch at the next wrap never stalls a frame;
// a transition image bridges old and new where the art has one.
class MapLayer : public engine::Layer {
public:
    /// A background at the first map (autoreleased), or null.
    static MapLayer* create();

    /// Current map, 0..7.
    virtual int getMapIndex() const { return mapIndex; }
    virtual void setMapIndex(int index) { mapIndex = index; }
    /// True when the next map is loaded and switches in at the next wrap.
    virtual bool getIsChange() const { return isChange; }
    /// True while the rear image still shows the map being left.
    virtual bool getIsChangeIng() const { return isChangeIng; }
    /// Current scroll speed in points per second.
    virtual int getMoveSpeed() const { return moveSpeed; }

    /// Eases the scroll towards `target` points per second, faster the longer it takes.
    void updateSpeed(int target);
    /// Starts loading the next map; ignored during a change or at the last map.
    void toChangeMapScene();
    /// True from the load request until the transition has scrolled away (waves wait for it).
    bool isChangeSceneIng() const;
    /// Scrolls one scenery layer belonging to map `ownerMap` down by three times `distance`.
    void moveUpThin(const engine::RefVector<engine::Node>& children, int ownerMap, float distance);
    /// One background image of the pending change has arrived (null if it failed).
    void imageLoad(engine::Texture2D* texture);

    /// Eases the speed, scrolls the images and scenery, runs the map switch.
    void update(float dt) override;
    /// Lays out the first map and starts scrolling.
    void onEnter() override;

    /// Speed the scroll is easing towards.
    int getTargetSpeed() const { return targetSpeed; }
    /// The images and scenery layers, for the battle's trace and for checks.
    engine::Sprite* getFrontMap() const { return frontMap; }
    engine::Sprite* getBackMap() const { return backMap; }
    engine::Sprite* getTransitionMap() const { return transitionMap; }
    engine::SpriteBatchNode* getSceneryA() const { return sceneryA; }
    engine::SpriteBatchNode* getSceneryB() const { return sceneryB; }
    /// True while the next map's images are being decoded.
    bool isLoading() const { return loading; }
    /// Heights above which recycled edge scenery goes back in, left and right.
    int getLeftTop() const { return leftTop; }
    int getRightTop() const { return rightTop; }

protected:
    MapLayer() = default;
    ~MapLayer() override;
    bool init() override;

private:
    void easeSpeed(float dt);
    float scrollFront(float distance);
    float placeTransition(float y);
    void finishSwitch();
    void placeBack(float y);
    void scrollScenery(float distance);
    engine::SpriteBatchNode* scrollOneScenery(engine::SpriteBatchNode* layer, float distance);
    void switchScene(float& y);
    void addNewScenery();
    engine::SpriteBatchNode* makeScenery(int map);
    void fillEdgeScenery(engine::SpriteBatchNode* batch, int map);
    void fillOpenScenery(engine::SpriteBatchNode* batch, int map);
    void requestImage(const char* fileName);

    int mapIndex = 0;
    bool isChange = false;
    bool isChangeIng = false;
    int targetSpeed = 300;
    int speedStep = 0;
    float speedTimer = 0;
    int moveSpeed = 10;
    engine::Sprite* frontMap = nullptr;
    engine::Sprite* backMap = nullptr;
    engine::Sprite* transitionMap = nullptr;
    bool loading = false;
    int loadedCount = 0;
    engine::SpriteBatchNode* sceneryA = nullptr;
    engine::SpriteBatchNode* sceneryB = nullptr;
    int leftTop = 0;
    int rightTop = 0;

    // Background loads answer after the frame they were asked in; a layer
    // that has gone by then must not be called back.
    std::shared_ptr<MapLayer*> self_;
};
