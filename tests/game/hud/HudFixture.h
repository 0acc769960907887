#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "game/battle/BattleFixture.h"
#include "hud/HudLayer.h"

namespace engine::ui {
class Widget;
}

// A real battle under a real HUD, wired as the battle screen wires them, with
// the level script held. Time runs in frames of 1/64 s, so timers add up
// exactly.
class HudTest : public BattleTest {
protected:
    explicit HudTest(Backend kind = Backend::Recording) : BattleTest(kind) {}
    static constexpr float kExactFrame = 1.0f / 64;

    /// Builds and enters the battle (plane 0); the tutorial counts as done unless told otherwise.
    HudLayer* startHud(bool helpDone = true);
    /// Runs whole frames of 1/64 s for `seconds`.
    void runExact(float seconds);
    /// A tap (down and up) at a world point, through the real dispatcher.
    void tap(engine::Vec2 at);
    /// The middle of a widget on screen.
    static engine::Vec2 centreOf(const engine::ui::Widget* w);
    /// The widget with `tag` in the HUD (dialogs and help pages included), or null.
    engine::ui::Widget* widget(int tag) const;
    /// Nodes of the combo layer with `tag`.
    int comboNodesTagged(int tag) const;

    HudLayer* realHud = nullptr;
};
