/*
 * Scrolls an inner container vertically behind a clipping view. Children added to the view go into
 * the container, whose y runs from minInnerY(), with the top of the content showing, up to 0, with
 * the bottom showing. Drags, glides and jumps move it through setInnerY(), which clamps and
 * reports to the listener, while resizes place it silently. During a touch update() measures the
 * speed, and after the release it uses that speed to glide.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Maths.h"
#include "engine/platform/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create()
{
    auto* w = new ScrollView();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool ScrollView::init()
{
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    inner_ = Layout::create();
    Layout::addChild(inner_.get(), 0, kInvalidTag);
    return true;
}

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
    // The container itself, and anything added before it exists, goes to the view directly.
    if (!inner_ || child == inner_.get()) Layout::addChild(child, zOrder, tag);
    else inner_->addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    if (inner_ && child && child->getParent() == inner_.get()) inner_->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}

// Empties the container but keeps it, as the view cannot scroll without it.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

// Zero or negative as long as the container is at least as high as the view: a view of 100 with
// content of 300 gives -200.
float ScrollView::minInnerY() const { return contentSize_.height - inner_->getSize().height; }

void ScrollView::setInnerContainerSize(const Size& size)
{
    float fromTop = inner_ ? scrolledFromTop() : 0;
    // Never lower than the view: otherwise minInnerY() would rise above 0 and the clamps would get
    // their bounds in the wrong order.
    inner_->setSize(Size(size.width, std::max(size.height, contentSize_.height)));
    keepScrollFromTop(fromTop);
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    if (!inner_) return;
    float fromTop = scrolledFromTop();
    Size inner = inner_->getSize();
    inner_->setSize(Size(std::max(inner.width, contentSize_.width), std::max(inner.height, contentSize_.height)));
    keepScrollFromTop(fromTop);
}

void ScrollView::keepScrollFromTop(float fromTop)
{
    // Placed directly: a resize is no scroll, so it reports nothing.
    float y = std::clamp(minInnerY() + fromTop, minInnerY(), 0.0f);
    inner_->setPosition(0, y);
    // update() reads speed from the change since lastFrameY_, so a resize during a drag must not
    // look like motion.
    lastFrameY_ = y;
}

// 0 at the top and 100 at the bottom: with minInnerY() at -200, a y of -150 gives 50 / 200 * 100 =
// 25. Content that just fits gives 0, which avoids dividing by zero.
float ScrollView::getScrollPercent() const
{
    float range = -minInnerY();
    if (range <= 0) return 0;
    return (innerY() - minInnerY()) / range * 100;
}

void ScrollView::jumpToPercentVertical(float percent)
{
    percent = std::clamp(percent, 0.0f, 100.0f);
    setInnerY(minInnerY() + (-minInnerY()) * percent / 100);
}

void ScrollView::setInnerY(float y)
{
    float bottom = 0, top = minInnerY();
    y = std::clamp(y, top, bottom);
    float old = innerY();
    // No movement, no report: pushing on against an end does not repeat its event.
    if (y == old) return;
    inner_->setPosition(0, y);
    // Reported last: a listener may remove this view.
    callListener(listener_, this, EventType::Scrolling);
    if (y == bottom) callListener(listener_, this, EventType::ScrollToBottom);
    else if (y == top) callListener(listener_, this, EventType::ScrollToTop);
}

void ScrollView::stopGlide()
{
    gliding_ = false;
    velocity_ = 0;
}

void ScrollView::interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch)
{
    switch (phase) {
    case TouchEventType::Began:
        drag_.began();
        stopGlide();
        dragStartY_ = lastFrameY_ = innerY();
        // Needed from the first touch, since update() takes the speed that a later glide starts
        // with.
        scheduleUpdate();
        break;
    case TouchEventType::Moved:
        // Counted from where the drag began rather than added up, so after running past an end the
        // content meets the finger again at the same spot.
        if (drag_.moved(sender, touch)) setInnerY(dragStartY_ + drag_.travel(touch));
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        // velocity_ is that of the last measured frame, so a finger that rests before lifting
        // starts no glide.
        if (drag_.ended() && std::fabs(velocity_) >= kMinGlideSpeed) gliding_ = true;
        else stopGlide();
        break;
    }
}

void ScrollView::update(float dt)
{
    if (dt <= 0) return;
    if (drag_.isTouching()) {
        velocity_ = (innerY() - lastFrameY_) / dt;
        lastFrameY_ = innerY();
        return;
    }
    if (!gliding_) {
        unscheduleUpdate();
        return;
    }
    float before = innerY();
    setInnerY(before + velocity_ * dt);
    // Raised to dt, so the speed left after a second is the same at any frame rate.
    velocity_ *= maths::pow(kGlideDecayPerSecond, dt);
    bool atEnd = innerY() == before || innerY() <= minInnerY() || innerY() >= 0;
    if (atEnd || std::fabs(velocity_) < kMinGlideSpeed) {
        stopGlide();
        unscheduleUpdate();
    }
    lastFrameY_ = innerY();
}

} // namespace engine::ui
