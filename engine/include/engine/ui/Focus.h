#pragma once
#include <vector>

#include "engine/ui/Widget.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

/// The four ways a key or a d-pad moves the focus.
enum class FocusDirection { Left, Right, Up, Down };

// Keyboard and game-pad focus over the widgets of a screen, for any screen
// built from layouts: nothing is declared per screen.
//
// The widgets a key can reach are the buttons, check boxes and sliders (those
// someone listens to) of the front panel that a finger could tap now: shown, enabled, taking touches, and the
// front-most widget at their centre (a dialog's buttons, never those under
// it). The front panel is the layout tree, drawn last, that has any; so a
// dialog over a page holds the focus until it closes, the way it holds the
// finger. A button scrolled out of its list still counts: focusing it scrolls
// the list to show it.
//
// The focus stays on its widget while that widget can be reached and its
// panel stays in front. A panel that comes to the front starts on its default
// button, or on its first widget in reading order (top row first, left to
// right); one shown again when a dialog over it closes gets the focus back
// where the player left it.
//
// The navigator only chooses; pressing is the host's business (a tap at the
// widget's centre, so keys and fingers share one press behaviour).
class FocusNavigator {
public:
    /// Reads the screen under `root` again and puts the focus where it belongs now.
    void refresh(Node* root);
    /// The focused widget, or null when nothing can be reached (as of the last refresh).
    Widget* focused() const { return focused_.get(); }
    /// The widgets a key can reach, in drawing order (as of the last refresh).
    const std::vector<Widget*>& reachable() const { return reachable_; }
    /// Moves the focus to the nearest reachable widget that way (the one
    /// straight that way before one off to the side); false, the focus
    /// staying, when there is none.
    bool move(FocusDirection direction);
    /// Puts the focus on `widget` if it can be reached; false otherwise.
    bool focus(Widget* widget);
    /// Turns the front panel's page view (the help pages) one page that way;
    /// false when it has none or no page is left that way.
    bool turnPage(int step);
    /// The front panel's back or close button (the last drawn, should it have
    /// several), or null (as of the last refresh).
    Widget* backButton() const;
    /// Forgets the focus (the next refresh chooses afresh).
    void clear();

    /// Percent a sideways key moves a focused slider.
    static constexpr int kSliderStep = 10;

    /// Where a press on the widget taps, in world points: its centre (a slider's thumb).
    static Vec2 pressPoint(const Widget& widget);
    /// A focused slider takes the sideways keys itself: true, with the point
    /// on its track a finger would touch to move it one step that way.
    bool sidewaysPoint(FocusDirection direction, Vec2& point) const;

private:
    void collect(Node* root);
    Widget* defaultWidget() const;
    void scrollIntoView(Widget* widget) const;
    bool isReachable(const Widget* widget) const;

    RefPtr<Widget> focused_;
    std::vector<Widget*> reachable_;
    std::vector<Widget*> shown_; // every shown candidate, before the front panel is picked
    // Where the player left the focus on panels that went behind another, so
    // that closing a dialog brings it back where it was.
    struct LeftOn {
        const Widget* panel = nullptr; // compared only: it may be gone
        RefPtr<Widget> widget;
    };
    static constexpr int kPanelsRemembered = 4;
    void remember(const Widget* panel);
    bool recall();

    bool chosen_ = false; // the player put the focus where it is (else it follows the default)
    Widget* frontPanel_ = nullptr; // valid from a refresh until the screen changes
    LeftOn leftOn_[kPanelsRemembered];
    int nextLeftOn_ = 0;
};

} // namespace engine::ui
