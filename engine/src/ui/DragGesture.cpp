/*
 * Tells a drag from a tap along one axis: began() arms it, moved() reports a drag once the travel
 * passes kThreshold, and ended() says whether it was one and resets.
 */
#include "engine/ui/DragGesture.h"

#include <cmath>

#include "engine/platform/Touch.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void DragGesture::began()
{
    touching_ = true;
    dragging_ = false;
}

bool DragGesture::moved(Widget* sender, const Touch* touch)
{
    if (!touching_) return false;
    // Measured from the touch's start point; once set, dragging_ stays set even if the finger
    // moves back.
    if (!dragging_ && std::fabs(travel(touch)) > kThreshold) {
        dragging_ = true;
        if (sender) sender->cancelPress();
    }
    return dragging_;
}

bool DragGesture::ended()
{
    bool wasDragging = dragging_;
    touching_ = dragging_ = false;
    return wasDragging;
}

float DragGesture::travel(const Touch* touch) const
{
    Vec2 d = touch->getLocation() - touch->getStartLocation();
    return axis_ == Axis::Horizontal ? d.x : d.y;
}

} // namespace engine::ui
