#pragma once
#include <functional>

#include "engine/scene/Node.h"
#include "engine/ui/Focus.h"

namespace engine::ui {

// The highlight round the focused widget: a gold frame with a dark rim and
// corner brackets, in the look of the game's panels, breathing slowly (less
// than once a second, so it never flashes). It keeps its own navigator and,
// while shown, reads the running screen again every frame it draws, so the
// frame follows a panel that slides in and moves to the next panel's default
// button the moment a dialog opens or closes. Hidden, it costs nothing.
//
// Give it to the director as its overlay (Director::setOverlay) so it draws
// over every screen; it draws nothing during a switch between screens.
class FocusRing : public Node {
public:
    /// How far the frame stands out from the widget's edges, in points.
    static constexpr float kMargin = 6;
    /// One breath of the frame's brightness, in seconds.
    static constexpr float kBreathSeconds = 1.4f;

    static FocusRing* create();

    /// Shown once keys or a pad are used, hidden when a finger or the mouse is.
    void setShown(bool shown) { shown_ = shown; }
    bool isShown() const { return shown_; }
    /// While `hidden` says so the ring draws nothing, shown or not (the keys steer the plane then).
    void setHiddenWhile(std::function<bool()> hidden) { hiddenWhile_ = std::move(hidden); }
    /// The focus it shows.
    FocusNavigator& navigator() { return navigator_; }
    /// Reads the running screen again (the host calls it before acting on a key).
    void refresh();

    void draw(Renderer& renderer) override;

protected:
    FocusRing() = default;

private:
    void drawFrame(Renderer& renderer, const Rect& around, float breath) const;

    FocusNavigator navigator_;
    bool shown_ = false;
    std::function<bool()> hiddenWhile_;
    float clock_ = 0;
};

} // namespace engine::ui
