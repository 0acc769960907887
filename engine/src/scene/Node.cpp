/*
 * Builds the scene tree: nodes hold their children, pass enter and exit events down to them, and
 * draw them in z order. Changes to position, scale or order just set dirty flags; matrices are
 * rebuilt when next asked for and children are sorted when next visited. A frame runs through
 * visit, which combines the parent's matrix, opacity and colour with the node's own and then
 * recurses. Schedules and actions live in shared managers keyed by the node, and running_ decides
 * whether they start paused. A removed child goes through exit, then cleanup if asked, then
 * release.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Maths.h"
#include "engine/platform/Touch.h"

namespace engine {

namespace {
// One counter for the nodes of every parent. It grows with each add or reorder, so among siblings
// of equal zOrder_ the later arrival sorts last and is drawn on top.
long g_arrivalCounter = 0;

// AffineTransform::concat written out here, where it runs for every node of
// every frame and a call costs as much as the arithmetic.
inline void concatInto(AffineTransform& out, const AffineTransform& m, const AffineTransform& p)
{
    // Applies m first and then p, so a child's matrix goes in as m and its parent's as p. The
    // inputs are still read while out is written, so out must not be either of them.
    out.a = m.a * p.a + m.b * p.c;
    out.b = m.a * p.b + m.b * p.d;
    out.c = m.c * p.a + m.d * p.c;
    out.d = m.c * p.b + m.d * p.d;
    out.tx = m.tx * p.a + m.ty * p.c + p.tx;
    out.ty = m.tx * p.b + m.ty * p.d + p.ty;
}
} // namespace

Node::Node() = default;

Node::~Node()
{
    // A node normally gets cleanup() when removed; this covers nodes dropped
    // with their parent, so no schedule or action outlives its target.
    sharedScheduler().unscheduleAllForTarget(this);
    // A child held elsewhere may outlive this node, so its back pointer is cleared rather than
    // left dangling.
    for (Node* child : children_) child->parent_ = nullptr;
}

Node* Node::create()
{
    Node* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    n->release();
    return nullptr;
}

bool Node::init() { return true; }

// --- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

// The other two overloads end here. A child that already has a parent is refused, not moved: it
// must be removed from the old one first.
void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child already has a parent");
        return;
    }
    if (child == this || !acceptChild(child)) return;
    insertChild(child, zOrder);
    child->tag_ = tag;
    child->parent_ = this;
    // parent_ is set by now, so the child can look up the tree in its callbacks. If this node is
    // not running yet, its own onEnter reaches the child later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    reorderDirty_ = true;
    children_.pushBack(child);
    child->zOrder_ = z;
    child->orderOfArrival_ = ++g_arrivalCounter;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    long index = children_.indexOf(child);
    if (index >= 0) detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
    else log("Node::removeChildByTag: no child with tag %d", tag);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    // Keep the child alive through its exit callbacks, which may run actions
    // or remove further nodes.
    child->retain();
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Looked up afresh, since the callbacks above may have shifted the list or already removed the
    // child.
    long now = children_.indexOf(child);
    if (now >= 0) children_.erase(static_cast<std::size_t>(now));
    (void)index;
    child->release();
}

// Takes from the back until the list is empty, so a child added by an exit callback is removed
// too.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// A new arrival number is given even if zOrder stays the same: at the next sort the child moves in
// front of its siblings of that z.
void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->parent_ != this) return;
    reorderDirty_ = true;
    child->orderOfArrival_ = ++g_arrivalCounter;
    child->zOrder_ = zOrder;
}

void Node::setZOrder(int z)
{
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

void Node::sortAllChildren()
{
    if (!reorderDirty_) return;
    auto& items = const_cast<RefVector<Node>::Storage&>(children_.raw());
    // Mostly sorted already: insertion sort is cheap and stable.
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Example as (z, arrival): (0,5), (0,6), (-1,7) becomes (-1,7), (0,5), (0,6), the last
        // entry walking left past two larger ones.
        Node* n = items[i];
        std::size_t j = i;
        while (j > 0 && (items[j - 1]->zOrder_ > n->zOrder_ ||
                         (items[j - 1]->zOrder_ == n->zOrder_ && items[j - 1]->orderOfArrival_ > n->orderOfArrival_))) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = n;
    }
    reorderDirty_ = false;
}

// --- properties --------------------------------------------------------------

void Node::setPosition(const Vec2& p)
{
    position_ = p;
    // Flagged apart from transformDirty_: a plain move rewrites just tx and ty and keeps the
    // rotation and scale terms.
    positionDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a)
{
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s)
{
    contentSize_ = s;
    transformDirty_ = true;
}

void Node::setScale(float s)
{
    scaleX_ = scaleY_ = s;
    transformDirty_ = true;
}

void Node::setScaleX(float sx)
{
    scaleX_ = sx;
    transformDirty_ = true;
}

void Node::setScaleY(float sy)
{
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees)
{
    if (degrees == rotation_) return;
    rotation_ = degrees;
    rotationDirty_ = true;
    transformDirty_ = true;
}

void Node::setVisible(bool v) { visible_ = v; }

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

// --- transforms --------------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const
{
    if (!transformDirty_ && !positionDirty_) return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    AffineTransform& t = transform_;
    if (transformDirty_) {
        if (rotationDirty_) {
            // Clockwise on screen; both from one call.
            float radians = -degreesToRadians(rotation_);
            rotationCos_ = 1;
            rotationSin_ = 0;
            if (rotation_ != 0) maths::sincos(radians, &rotationSin_, &rotationCos_);
            rotationDirty_ = false;
        }
        const float c = rotationCos_, s = rotationSin_;
        // (a, b) is where the x axis goes. At 90 degrees c is 0 and s is -1, so x points to (0,
        // -scaleX_): down with y up, which is a clockwise turn.
        t.a = c * scaleX_;
        t.b = s * scaleX_;
        t.c = -s * scaleY_;
        t.d = c * scaleY_;
    }
    // Places the anchor on the position. With scale 2, no rotation, anchor (50,50) and position
    // (100,100), tx is 100 - 2*50 = 0, and the anchor lands at 2*50 + 0 = 100. When the anchor is
    // ignored, x and y were raised by it above, so at scale 1 without rotation the node's origin
    // sits on the position.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    transformDirty_ = positionDirty_ = false;
    return transform_;
}

// Multiplies up the parent chain on each call instead of using worldTransform_, which holds the
// state of the last visit.
AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- stage life --------------------------------------------------------------

void Node::onEnter()
{
    // Set before the walk so that a child added during it is entered by addChild. The copy does
    // not contain that child, so it is not entered twice.
    running_ = true;
    // Children may be added or removed by a child's onEnter: walk a copy.
    RefVector<Node> copy(children_);
    for (Node* c : copy)
        if (c->parent_ == this) c->onEnter();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish()
{
    RefVector<Node> copy(children_);
    for (Node* c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    RefVector<Node> copy(children_);
    for (Node* c : copy)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    running_ = false;
    RefVector<Node> copy(children_);
    for (Node* c : copy)
        if (c->parent_ == this) c->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    RefVector<Node> copy(children_);
    for (Node* c : copy) c->cleanup();
}

// --- scheduling --------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a bare this, so the schedule must not outlive the node; the destructor
    // unschedules it. A second call while an update is scheduled is ignored, so a new priority
    // needs unscheduleUpdate first.
    sharedScheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, priority, !running_);
}

void Node::unscheduleUpdate() { sharedScheduler().unscheduleUpdate(this); }

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat, float delay)
{
    sharedScheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

// Repeat 0 means one run: the scheduler drops a timer once its run count exceeds repeat. The wait
// is the delay, or just until the next update if the delay is 0.
void Node::scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key)
{
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { sharedScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const
{
    return sharedScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() { sharedScheduler().unscheduleAllForTarget(this); }

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: action is null");
        return nullptr;
    }
    sharedActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { sharedActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { sharedActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { sharedActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return sharedActionManager().getActionByTag(tag, this); }

unsigned Node::numberOfRunningActions() const { return sharedActionManager().getNumberOfRunningActionsInTarget(this); }

void Node::pauseSchedulerAndActions()
{
    sharedScheduler().pauseTarget(this);
    sharedActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    sharedScheduler().resumeTarget(this);
    sharedActionManager().resumeTarget(this);
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity, Color3B parentColor)
{
    if (!visible_) return;
    concatInto(worldTransform_, nodeToParentTransform(), parentTransform);
    applyCascade(parentOpacity, parentColor);
    if (children_.empty()) {
        draw(renderer); // most sprites are leaves
        return;
    }
    sortAllChildren();
    // Children with negative z are drawn before the node and so lie behind it; the others follow
    // in the second pass and cover it.
    visitChildren(renderer, true);
    draw(renderer);
    visitChildren(renderer, false);
}

void Node::applyCascade(uint8_t parentOpacity, Color3B parentColor)
{
    // The parent decides what it passes down (255 and white when it does not
    // cascade), so a child needs no setting of its own to fade with its parent.
    const uint32_t from = parentOpacity | static_cast<uint32_t>(parentColor.r) << 8 |
                          static_cast<uint32_t>(parentColor.g) << 16 | static_cast<uint32_t>(parentColor.b) << 24;
    // cascadeFrom_ catches a change in the parent's values and colourDirty_ one in the node's own;
    // otherwise the last result stands. The products below round down: opacity 128 under a
    // parent's 128 gives 16384 / 255 = 64.
    if (!colourDirty_ && from == cascadeFrom_) return;
    cascadeFrom_ = from;
    colourDirty_ = false;
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
}

void Node::visitChildren(Renderer& renderer, bool negative)
{
    const auto& items = children_.raw();
    uint8_t passOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    Color3B passColor = cascadeColor_ ? displayedColor_ : Color3B::white();
    // Walks the live list, so nothing called from a child's visit may add or remove children of
    // this node.
    for (Node* c : items) {
        if ((c->zOrder_ < 0) != negative) continue;
        c->visit(renderer, worldTransform_, passOpacity, passColor);
    }
}

} // namespace engine
