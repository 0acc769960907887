#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Scheduler.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

namespace engine {

class Action;
class Renderer;
class Touch;

// A node of the scene graph: a transform, children ordered by z and arrival,
// its own per-frame update and timed call-backs, and the actions run on it.
//
// Transforms: position in the parent's space, anchor as a fraction of the
// content size, scale, rotation in degrees clockwise. The node-to-parent
// transform is cached and rebuilt only when one of those changes.
// Children with a negative z draw before the node's own drawing, the rest
// after it; equal z draws in the order the children were added.
// A node's actions and schedules run only while it is on stage (running).
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new empty node, autoreleased.
    static Node* create();
    /// Two-phase initialisation; subclasses return false on failure.
    virtual bool init();

    // --- hierarchy --------------------------------------------------------
    /// Adds `child` at its current z-order and tag; refuses a child that already has a parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// Detaches `child`; with `cleanup` its actions and schedules stop too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Detaches this node from its parent, with cleanup.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// First child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    const RefVector<Node>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Moves `child` to a new z-order (it then counts as the newest arrival).
    virtual void reorderChild(Node* child, int zOrder);
    /// Sorts children by z and arrival if needed.
    void sortAllChildren();

    // --- properties -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    /// The x scale (the common scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// Scenes and layers place their bottom-left corner at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// Z-order among siblings; setting it reorders within the parent.
    virtual void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    long getOrderOfArrival() const { return orderOfArrival_; }
    /// Free pointer for game code; not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- colour and opacity ----------------------------------------------
    /// Own opacity 0..255; it multiplies into children unless this node's cascading is off.
    virtual void setOpacity(uint8_t opacity)
    {
        opacity_ = opacity;
        colourDirty_ = true;
    }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity after the ancestors' cascade, as of the last draw.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Tint; cascades to children only when this node's colour cascading is on.
    virtual void setColor(const Color3B& color)
    {
        color_ = color;
        colourDirty_ = true;
    }
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // --- transforms -------------------------------------------------------
    /// Node space to the parent's space (cached).
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    /// Node space to world (the scene's) space, walking the ancestors.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    /// A touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- stage life -------------------------------------------------------
    /// Called when the node (with its parent) goes on stage; resumes its work.
    virtual void onEnter();
    /// Called when the transition that brought the node on stage has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition taking the node off stage begins.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the stage; pauses its work.
    virtual void onExit();
    /// Stops every action and schedule of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling -------------------------------------------------------
    /// The per-frame step; the scheduler calls it after scheduleUpdate().
    virtual void update(float dt) {}
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// A keyed call-back every `interval` seconds (every frame for 0).
    void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    /// A keyed call-back once after `delay` seconds.
    void scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // --- actions ----------------------------------------------------------
    /// Starts `action` on this node (retained by the action manager); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    /// Pauses or resumes this node's schedules and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ----------------------------------------------------------
    /// Draws this node and its children in z order.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       Color3B parentColor);
    /// Draws the node itself; the world transform of this frame is `worldTransform()`.
    virtual void draw(Renderer& renderer) {}
    /// The node-to-world transform computed during the current draw.
    const AffineTransform& worldTransform() const { return worldTransform_; }

protected:
    Node();
    ~Node() override;

    /// A child joined or left; lets containers (batches) react.
    virtual bool acceptChild(Node* child) { return true; }
    void markTransformDirty() { transformDirty_ = true; }
    void visitChildren(Renderer& renderer, bool negative);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    long orderOfArrival_ = 0;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    // The displayed colour and opacity are recomputed only when the node's own
    // (the setters mark them) or what the parent passes down has changed.
    bool colourDirty_ = true;
    uint32_t cascadeFrom_ = 0; // the parent's opacity and colour, packed, as last applied
    bool cascadeOpacity_ = true, cascadeColor_ = false;
    void* userData_ = nullptr;

    Node* parent_ = nullptr;
    RefVector<Node> children_;
    bool reorderDirty_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    mutable bool positionDirty_ = false; // only the translation needs redoing (a moving node)
    // Cosine and sine of the rotation, kept apart from the transform: moving
    // a turned node rebuilds its transform without any trigonometry.
    mutable float rotationCos_ = 1, rotationSin_ = 0;
    mutable bool rotationDirty_ = false;
    AffineTransform worldTransform_;

private:
    /// Recomputes the displayed colour and opacity if they may have changed.
    void applyCascade(uint8_t parentOpacity, Color3B parentColor);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void insertChild(Node* child, int z);
};

} // namespace engine
