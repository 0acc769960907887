#pragma once

namespace engine {
class Touch;
}

namespace engine::ui {

class Widget;

// The drag behaviour every scrolling container shares (page views, scroll
// and list views), as Widget holds the press behaviour every clickable widget
// shares. A touch on the container or on anything inside it becomes a drag
// once it has moved more than kThreshold points along the container's axis
// from where it began; from then on the widget the touch began on has its
// press cancelled, so lifting the finger gives it a cancel, not a release (a
// swipe is no tap). Movement across the axis never starts a drag.
class DragGesture {
public:
    enum class Axis { Horizontal, Vertical };
    /// Movement along the axis, in points, after which a touch becomes a drag.
    static constexpr float kThreshold = 10;

    explicit DragGesture(Axis axis) : axis_(axis) {}

    /// A touch began on the container or inside it.
    void began();
    /// The touch moved; true while it is a drag. The move that starts the drag cancels `sender`'s press.
    bool moved(Widget* sender, const Touch* touch);
    /// The touch ended or was cancelled; true when it had become a drag.
    bool ended();

    bool isTouching() const { return touching_; }
    bool isDragging() const { return dragging_; }
    /// How far the touch has moved along the axis since it began (points, right or up positive).
    float travel(const Touch* touch) const;

private:
    Axis axis_;
    bool touching_ = false;
    bool dragging_ = false;
};

} // namespace engine::ui
