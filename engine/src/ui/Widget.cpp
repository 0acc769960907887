/*
 * Gives nodes the behaviour that clickable widgets share: press state, hit testing, touch delivery
 * and clipped drawing. A press enters at onTouchBegan, passes up through the parent widgets'
 * interceptTouchEvent, and finishes in releaseUpEvent or cancelUpEvent, depending on whether it
 * still counts at the end. enabled_, bright_ and highlighted_ merge into pressState_ in
 * refreshPressState. Drawing goes from visit, which settles colour and clipping, to drawVisual,
 * which draws a widget's own image.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Touch.h"
#include "engine/ui/LayoutAnimationManager.h"

namespace engine::ui {

namespace {
// How much of its colour a widget that is not bright keeps.
constexpr int kDimPercent = 50;

Color3B dim(Color3B c)
{
    return {static_cast<uint8_t>(c.r * kDimPercent / 100), static_cast<uint8_t>(c.g * kDimPercent / 100),
            static_cast<uint8_t>(c.b * kDimPercent / 100)};
}

// 255 acts as one: 200 times 128 gives 25600 / 255 = 100, while a factor of 255 leaves the other
// colour unchanged.
Color3B multiply(Color3B a, Color3B b)
{
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}

// Clipping containers limit the renderer to their rectangle and also skip
// widgets that lie wholly outside them, which saves drawing them at all.
// Nested clips intersect, so this is a stack of world rectangles for the
// draw in progress (drawing is single-threaded).
std::vector<Rect>& clipStack()
{
    static std::vector<Rect> stack;
    return stack;
}

Rect intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not overlap give a size of 0 and not a negative one.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
} // namespace

Widget::Widget() = default;

Widget::~Widget()
{
    if (layoutRoot_) LayoutAnimationManager::getInstance().forgetRoot(this);
}

Widget* Widget::create()
{
    auto* w = new Widget();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool Widget::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setSize(const Size& size) { setContentSize(size); }

void Widget::setVisible(bool visible)
{
    // Taken before the base call changes the flag; only a switch from hidden to shown tells the
    // manager.
    bool appearing = visible && !isVisible();
    Node::setVisible(visible);
    if (appearing && layoutRoot_) LayoutAnimationManager::getInstance().rootShown(this);
}

void Widget::onEnter()
{
    Node::onEnter();
    if (layoutRoot_) LayoutAnimationManager::getInstance().rootShown(this);
}

void Widget::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // Runs even for an unchanged size. ListView, PageView, ScrollView and TextLabel lay out their
    // contents from here.
    onSizeChanged();
}

Rect Widget::getWorldRect() const
{
    return nodeToWorldTransform().apply(Rect(Vec2(), contentSize_));
}

Widget* Widget::getParentWidget() const { return dynamic_cast<Widget*>(parent_); }

void Widget::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Otherwise a widget disabled under a finger would come back as pressed when enabled again.
    if (!enabled) highlighted_ = false;
    refreshPressState();
}

void Widget::setBright(bool bright)
{
    bright_ = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    refreshPressState();
}

void Widget::cancelPress()
{
    // The flag lasts until the touch ends or a new one begins, so onTouchMoved cannot light the
    // widget up again.
    pressCancelled_ = true;
    setHighlighted(false);
}

void Widget::refreshPressState()
{
    // Disabled wins over the highlight: a highlighted widget that is not bright still reports
    // Disabled.
    PressState state = !enabled_ || !bright_ ? PressState::Disabled
                       : highlighted_       ? PressState::Pressed
                                            : PressState::Normal;
    if (state == pressState_) return;
    pressState_ = state;
    onPressStateChanged(state);
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), contentSize_).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const
{
    for (Widget* w = getParentWidget(); w; w = w->getParentWidget())
        if (w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    return true;
}

bool Widget::isTakingTouches() const
{
    // One hidden or disabled widget up the chain is enough to refuse touches. The walk stops at
    // the first parent that is not a Widget.
    for (const Widget* w = this; w; w = w->getParentWidget())
        if (!w->isVisible() || !w->isEnabled()) return false;
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const
{
    return touchEnabled_ && isTakingTouches() && hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint);
}

Widget* Widget::findTouchTarget(const Vec2& worldPoint)
{
    // Cuts off the whole subtree, so children of a hidden or disabled widget are not asked.
    if (!visible_ || !enabled_) return nullptr;
    if (isClippingEnabled() && !hitTest(worldPoint)) return nullptr;
    sortAllChildren();
    const auto& items = children_.raw();
    // Front to back: children drawn after the widget, the widget, those drawn before it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->getZOrder() < 0) continue;
        if (auto* w = dynamic_cast<Widget*>(*it))
            if (Widget* hit = w->findTouchTarget(worldPoint)) return hit;
    }
    if (touchEnabled_ && hitTest(worldPoint)) return this;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->getZOrder() >= 0) continue;
        if (auto* w = dynamic_cast<Widget*>(*it))
            if (Widget* hit = w->findTouchTarget(worldPoint)) return hit;
    }
    return nullptr;
}

// --- press behaviour, shared by every clickable widget -----------------------

void Widget::onTouchBegan(Touch* touch)
{
    // Listeners called below may drop the last other reference while the widget's members are
    // still in use.
    RefPtr<Widget> keep(this);
    touchStart_ = touchMove_ = touch->getLocation();
    pressCancelled_ = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, touch);
    pushDownEvent();
}

void Widget::onTouchMoved(Touch* touch)
{
    RefPtr<Widget> keep(this);
    touchMove_ = touch->getLocation();
    // Containers go first, so one that takes over the touch can cancel the press before the
    // highlight is worked out. A finger that slides out and back in lights the widget up again.
    propagateTouchEvent(TouchEventType::Moved, touch);
    setHighlighted(isStillPressedAt(touchMove_));
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch)
{
    RefPtr<Widget> keep(this);
    touchEnd_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Worked out before the lines below reset the state it reads.
    bool released = highlighted_ && isStillPressedAt(touchEnd_);
    pressCancelled_ = false;
    setHighlighted(false);
    if (released) releaseUpEvent();
    else cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch)
{
    RefPtr<Widget> keep(this);
    touchEnd_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::Canceled, touch);
    pressCancelled_ = false;
    setHighlighted(false);
    cancelUpEvent();
}

bool Widget::isStillPressedAt(const Vec2& worldPoint) const
{
    return !pressCancelled_ && isRunning() && acceptsTouchAt(worldPoint);
}

// The walk starts at this widget, which is how a Slider gets its own touches, and then climbs,
// which is how a ScrollView or PageView sees drags that began on its children.
void Widget::propagateTouchEvent(TouchEventType phase, Touch* touch)
{
    // Containers are held by their parents for the walk; none of them runs
    // game listeners synchronously here.
    for (Widget* w = this; w; w = w->getParentWidget()) w->interceptTouchEvent(phase, this, touch);
}

void Widget::pushDownEvent()
{
    callListener(pressListener_, this);
    callListener(touchListener_, this, TouchEventType::Began);
}

void Widget::moveEvent() { callListener(touchListener_, this, TouchEventType::Moved); }

void Widget::releaseUpEvent()
{
    callListener(releaseListener_, this);
    callListener(touchListener_, this, TouchEventType::Ended);
}

void Widget::cancelUpEvent()
{
    callListener(cancelListener_, this);
    callListener(touchListener_, this, TouchEventType::Canceled);
}

// --- drawing -----------------------------------------------------------------

bool Widget::isCulled(const AffineTransform& parentTransform) const
{
    // An empty size says nothing about where the children lie, so such a widget is not culled.
    if (clipStack().empty() || contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    Rect world = nodeToParentTransform().concat(parentTransform).apply(Rect(Vec2(), contentSize_));
    return !world.intersectsRect(clipStack().back());
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                   Color3B parentColor)
{
    if (!visible_ || isCulled(parentTransform)) return;
    // Keeps the colour without this widget's own dimming for drawVisual. A white parent colour
    // passed on by a widget that is not bright becomes 127 per channel.
    undimmedColor_ = cascadeColor_ ? multiply(color_, parentColor) : color_;
    Color3B passed = bright_ ? parentColor : dim(parentColor);
    if (!isClippingEnabled()) {
        Node::visit(renderer, parentTransform, parentOpacity, passed);
        return;
    }
    Rect mine = nodeToParentTransform().concat(parentTransform).apply(Rect(Vec2(), contentSize_));
    // The stack holds the overlap with the outer clips, so its top alone decides culling. The push
    // must be matched by the pop after Node::visit, or later widgets would be tested against a
    // stale rectangle.
    clipStack().push_back(clipStack().empty() ? mine : intersect(mine, clipStack().back()));
    renderer.pushClip(mine); // children straddling the edge are cut at it
    Node::visit(renderer, parentTransform, parentOpacity, passed);
    renderer.popClip();
    clipStack().pop_back();
}

void Widget::drawVisual(Renderer& renderer, Node* visual) const
{
    if (!visual) return;
    // A widget with its own disabled art already looks disabled, so it is drawn without the extra
    // dimming.
    Color3B color = !bright_ && hasOwnDisabledArt() ? undimmedColor_ : displayedColor_;
    visual->visit(renderer, worldTransform_, displayedOpacity_, color);
}

} // namespace engine::ui
