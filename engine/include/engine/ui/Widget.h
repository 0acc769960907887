#pragma once
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Touch;
}

namespace engine::ui {

/// The phases a widget's generic touch listener hears about.
enum class TouchEventType { Began, Moved, Ended, Canceled };

// The base of every GUI widget: a node with a name, a size (its content size,
// which is also its touch area), an enabled and a touch-enabled switch, a
// bright switch (not bright = a dimmed look), and the press behaviour that
// every clickable widget shares.
//
// Press behaviour, for the widget a touch began on:
// - began: the widget is highlighted and its press listener runs;
// - moved: it stays highlighted while the finger is over it (leaving and
//   coming back is allowed); a scrolling container that starts dragging
//   cancels the press for the rest of the touch;
// - ended over the widget, still highlighted and still taking touches: the
//   release listener runs; ended anywhere else, or a cancelled touch: the
//   cancel listener runs instead. Exactly one of the two ends every press.
// Before the widget's own listeners, every widget ancestor (and the widget
// itself) hears the phase through interceptTouchEvent, so page and scroll
// views can drag by touches that began on their buttons.
//
// A widget takes touches only while it and all its widget ancestors are
// visible and enabled, and only inside the rectangles of its clipping
// ancestors. Opacity cascades to children (node default); colour cascades
// too, so a widget's tint and dimming reach its images and child widgets.
// Widgets anchor at their centre unless a subclass says otherwise.
//
// A widget's own look (images, labels) is held outside the child list and
// drawn from draw(), so children are only ever other nodes the layout or the
// game added.
class Widget : public Node {
public:
    using Listener = std::function<void(Widget*)>;
    using TouchListener = std::function<void(Widget*, TouchEventType)>;
    enum class PressState { Normal, Pressed, Disabled };

    /// An empty widget (a plain container), autoreleased.
    static Widget* create();
    bool init() override;

    // --- identity and size ------------------------------------------------
    /// A name to find the widget by (tags are the usual way).
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Sets the touch area (the content size); image widgets stretch their image to it.
    virtual void setSize(const Size& size);
    const Size& getSize() const { return contentSize_; }
    /// Same as setSize for plain widgets; lets subclasses lay out their look.
    void setContentSize(const Size& size) override;
    /// The widget's rectangle in world (scene) space.
    Rect getWorldRect() const;
    /// The parent if it is a widget, else null.
    Widget* getParentWidget() const;

    // --- state ------------------------------------------------------------
    /// A disabled widget, and everything in it, takes no touches.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Whether this widget itself catches touches (its children decide for themselves).
    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Not bright: drawn dimmed (or with its disabled image), children included.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// Highlighted while a press is held over it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Ends the current press without a release: the touch's end becomes a cancel.
    void cancelPress();
    /// Disabled (not enabled or not bright), Pressed (highlighted) or Normal.
    PressState getPressState() const { return pressState_; }
    /// Marks the button a panel's keyboard or pad confirm presses (Return on
    /// the desktop); helper::findDefaultButton finds the front-most one shown.
    void setDefaultButton(bool isDefault) { defaultButton_ = isDefault; }
    bool isDefaultButton() const { return defaultButton_; }
    /// Marks the button that goes back or closes its panel: what Escape (or a
    /// pad's B) presses; FocusNavigator::backButton finds the front panel's.
    void setBackButton(bool isBack) { backButton_ = isBack; }
    bool isBackButton() const { return backButton_; }

    // --- hit tests --------------------------------------------------------
    /// True when the world point lies inside the widget's rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when every clipping widget ancestor contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// True while it and all its widget ancestors are visible and enabled.
    bool isTakingTouches() const;
    /// True when a touch at the point would land on this very widget.
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    /// The front-most widget of this subtree that accepts a touch at the point, or null.
    Widget* findTouchTarget(const Vec2& worldPoint);
    /// Whether children outside this widget's rectangle are cut away (layouts, page and scroll views).
    virtual bool isClippingEnabled() const { return false; }

    // --- showing ----------------------------------------------------------
    /// A layout's root that comes into view tells the animation manager (see LayoutAnimationManager).
    void setVisible(bool visible) override;
    void onEnter() override;

    // --- listeners --------------------------------------------------------
    /// Runs when a touch begins on the widget.
    void setPressListener(Listener listener) { pressListener_ = std::move(listener); }
    /// Runs when a press ends over the widget (a tap).
    void setReleaseListener(Listener listener) { releaseListener_ = std::move(listener); }
    /// Runs when a press ends any other way (lifted elsewhere, swiped, cancelled).
    void setCancelListener(Listener listener) { cancelListener_ = std::move(listener); }
    /// Hears every phase: Began on press, Moved, Ended on release, Canceled on cancel.
    void setTouchEventListener(TouchListener listener) { touchListener_ = std::move(listener); }

    // --- touches (delivered by the GUI layer) -------------------------------
    /// The press behaviour above; the GUI layer calls these for the widget a touch began on.
    virtual void onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Sees every phase of touches on this widget and its descendants; containers drag here.
    virtual void interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch) {}
    /// Where the last touch on the widget began, last moved and ended (world space).
    const Vec2& getTouchStartPos() const { return touchStart_; }
    const Vec2& getTouchMovePos() const { return touchMove_; }
    const Vec2& getTouchEndPos() const { return touchEnd_; }

    // --- drawing ----------------------------------------------------------
    /// Draws dimmed when not bright; clipping widgets skip children wholly outside them.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    Widget();
    ~Widget() override;

    /// The size changed; subclasses lay out their look.
    virtual void onSizeChanged() {}
    /// The press state changed; subclasses switch their images.
    virtual void onPressStateChanged(PressState state) {}
    /// True when the widget shows its own art while not bright (so it is not dimmed as well).
    virtual bool hasOwnDisabledArt() const { return false; }
    /// Listener calls; a check box toggles after the release listener.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    /// Draws one piece of the widget's look in the widget's space, colour and opacity.
    void drawVisual(Renderer& renderer, Node* visual) const;
    /// Re-evaluates the press state from enabled, bright and highlighted.
    void refreshPressState();

private:
    friend class LayoutAnimationManager;
    void propagateTouchEvent(TouchEventType phase, Touch* touch);
    bool isStillPressedAt(const Vec2& worldPoint) const;
    bool isCulled(const AffineTransform& parentTransform) const;

    std::string name_;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    bool defaultButton_ = false;
    bool backButton_ = false;
    bool layoutRoot_ = false; // the animation manager knows this tree
    PressState pressState_ = PressState::Normal;
    Color3B undimmedColor_;
    Vec2 touchStart_, touchMove_, touchEnd_;
    Listener pressListener_, releaseListener_, cancelListener_;
    TouchListener touchListener_;
};

/// Calls a listener through a copy, so a listener that replaces itself stays valid while it runs.
template <class Fn, class... Args>
void callListener(const Fn& listener, Args... args)
{
    if (!listener) return;
    Fn copy = listener;
    copy(args...);
}

} // namespace engine::ui
