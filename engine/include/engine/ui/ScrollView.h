#pragma once
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/ui/DragGesture.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// A vertically scrolling view: an inner container (at least as tall as the
// view) that holds the content and moves up and down inside the clipped view.
// Children added to the view go into the inner container. The view starts
// scrolled to the top.
//
// A touch that moves vertically becomes a drag (DragGesture: a button it
// began on gets a cancel, not a release) and drags the content with the
// finger, never past its top or bottom. On letting go the content keeps the
// speed it had over the last frame and slows down to a tenth of it each
// second until it stops or reaches an end. Dragging and gliding run on the
// node's per-frame update, so pausing the view pauses them.
//
// Scroll percent: 0 with the content's top at the view's top, 100 with its
// bottom at the view's bottom (0 when the content fits the view). Every move
// of the content reports Scrolling; arriving at an end also reports
// ScrollToTop or ScrollToBottom (once per arrival).
class ScrollView : public Layout {
public:
    enum class EventType { Scrolling, ScrollToTop, ScrollToBottom };
    using Listener = std::function<void(ScrollView*, EventType)>;
    /// Release speeds below this, in points per second, do not glide.
    static constexpr float kMinGlideSpeed = 30;
    /// The glide speed keeps this fraction of itself per second.
    static constexpr float kGlideDecayPerSecond = 0.1f;

    /// An empty view scrolled to the top, autoreleased.
    static ScrollView* create();
    bool init() override;

    /// The moving content that holds the children.
    Layout* getInnerContainer() const { return inner_.get(); }
    /// Content size; the height is raised to the view's height if smaller.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getSize(); }

    using Layout::addChild;
    /// Adds to the inner container.
    void addChild(Node* child, int zOrder, int tag) override;
    /// Removes from the inner container (or the view itself).
    void removeChild(Node* child, bool cleanup = true) override;
    /// Empties the inner container.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// 0 at the top .. 100 at the bottom.
    float getScrollPercent() const;
    /// Jumps report Scrolling (and an arrival at an end) like drags.
    void jumpToTop() { setInnerY(minInnerY()); }
    void jumpToBottom() { setInnerY(0); }
    /// 0 top .. 100 bottom.
    void jumpToPercentVertical(float percent);
    bool isDragging() const { return drag_.isDragging(); }
    bool isGliding() const { return gliding_; }
    /// The content's speed in points per second (up is positive).
    float getVelocity() const { return velocity_; }

    /// Hears scrolling and arrivals at either end.
    void setEventListener(Listener listener) { listener_ = std::move(listener); }

    /// Drags the content by touches on the view or anything in it.
    void interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch) override;
    /// Measures the drag speed and runs the glide.
    void update(float dt) override;

protected:
    ScrollView() = default;
    void onSizeChanged() override;
    /// The content's distance below its top position, kept across size changes.
    void keepScrollFromTop(float fromTop);
    float scrolledFromTop() const { return innerY() - minInnerY(); }

private:
    float innerY() const { return inner_->getPositionY(); }
    float minInnerY() const;
    void setInnerY(float y);
    void stopGlide();

    RefPtr<Layout> inner_;
    DragGesture drag_{DragGesture::Axis::Vertical};
    bool gliding_ = false;
    float dragStartY_ = 0;
    float lastFrameY_ = 0;
    float velocity_ = 0;
    Listener listener_;
};

} // namespace engine::ui
