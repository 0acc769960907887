#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "PilotSteering.h"
#include "engine/base/Geometry.h"
#include "shell/OnScreen.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class PageView;
class Widget;
} // namespace ui
} // namespace engine

// What the pilot sees: one walk over the shown part of the running scene
// each frame. It asks the game what each node is (whatIsOnScreen): the plane,
// enemy ships, enemy bullets, items and coins, or the player's own shots (and
// it tells a shot of the kind both sides fire by the way it flies), notes
// how far each threat moved since the frame before, and keeps every shown
// widget with a tag, so that buttons can be found by tag and pressed where a
// finger would land on them, and digit labels read. It reads nothing but
// positions, sizes, visibility and what the widgets show: none of the
// battle's own lists or state. What it finds is good until the game's next frame.
class PilotSight : public ScreenLook {
public:
    /// Walks the scene (null: nothing is seen).
    void look(engine::Scene* scene);

    /// True while a battle's plane is on stage, shown or not (it is hidden while it goes down).
    bool inBattle() const { return planeFound_; }
    /// True while the plane is shown.
    bool planeShown() const { return planeShown_; }
    /// The battlefield as the steering sees it (the plane, threats, items, coins).
    const PilotView& view() const { return view_; }

    /// The shown button or check box with `tag` that a finger at its centre would press, or null.
    engine::ui::Widget* button(int tag) const;
    /// The first shown widget with `tag`, pressable or not, or null.
    engine::ui::Widget* shown(int tag) const;
    // What the game asks to tell which panel is up (panelUp).
    bool pressable(int tag) const override { return button(tag) != nullptr; }
    bool showing(int tag) const override { return shown(tag) != nullptr; }
    bool planeOnStage() const override { return inBattle(); }
    bool planeShowing() const override { return planeShown(); }
    /// The number a shown digit label with `tag` shows, or -1.
    int number(int tag) const;
    /// How many shown widgets carry a tag in [first, last].
    int countShown(int first, int last) const;
    /// The shown page view with `tag`, or null.
    engine::ui::PageView* pageView(int tag) const;
    /// True when a finger at the point would land on the field, not on a widget.
    bool onOpenField(engine::Vec2 point) const;
    /// The centre of a widget, in design points.
    static engine::Vec2 centreOf(const engine::ui::Widget& widget);

private:
    void visit(engine::Node* node, const engine::AffineTransform& parentToWorld);
    bool seeUnit(OnScreen kind, engine::Node* node, const engine::AffineTransform& toWorld);
    void addThreat(std::vector<PilotThreat>& list, engine::Node* node, engine::Vec2 at, float radius);

    engine::Scene* scene_ = nullptr;
    bool planeFound_ = false;
    bool planeShown_ = false;
    PilotView view_;
    std::vector<std::pair<int, engine::ui::Widget*>> widgets_;
    // Where each threat was in the frame before and is now, by node address,
    // sorted; the addresses are only compared, never followed.
    std::vector<std::pair<std::uintptr_t, engine::Vec2>> before_, now_;
};
