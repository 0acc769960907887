#pragma once
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// The GUI root layer: hosts widget trees (as children, with any other nodes
// beside them) and feeds them touches from the targeted touch dispatcher.
//
// A touch that begins on a widget goes to the front-most widget under the
// finger that takes touches; the layer claims it (and swallows it from the
// handlers after it) and sends that widget the touch's moves and end. A touch
// that begins on no widget is left to the handlers after the layer, so the
// battlefield under the HUD still gets its drags. Subclasses may override the
// touch handlers and call these for the usual behaviour.
//
// Priority: touch priority -1 by default, so GUI layers go before ordinary
// layers; a GUI layer inside another GUI layer goes one step earlier per
// level, so a dialog layer over the HUD answers first.
//
// A listener may hide, remove or destroy the widget, its tree or this very
// layer: the layer and the widget are held until the handler returns, and
// nothing of them is used after the widget has been told.
class TouchGroup : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -1;

    /// An empty GUI layer taking touches, autoreleased.
    static TouchGroup* create();
    bool init() override;

    /// Adds a widget tree on top of what the layer holds.
    void addWidget(Widget* root);
    void removeWidget(Widget* root);
    /// Removes every widget tree (other children stay).
    void clearWidgets();
    /// The first widget with `tag` in any hosted tree, or null.
    Widget* getWidgetByTag(int tag) const;
    Widget* getWidgetByName(const std::string& name) const;
    /// The widget a touch at the point would land on, or null.
    Widget* widgetAt(const Vec2& worldPoint);
    /// The widget a live touch is held by, or null.
    Widget* getTouchTarget(const Touch* touch) const;

    /// The dispatch described above; subclasses may take touches first.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    /// Registers targeted, one step earlier per enclosing GUI layer.
    void registerWithTouchDispatcher() override;
    /// Drops the touches in flight without events.
    void onExit() override;

protected:
    TouchGroup() = default;

private:
    /// Takes the touch's widget out of the table (the caller holds it).
    RefPtr<Widget> takeTarget(const Touch* touch);
    int nestingDepth() const;

    std::map<const Touch*, RefPtr<Widget>> targets_;
};

} // namespace engine::ui
