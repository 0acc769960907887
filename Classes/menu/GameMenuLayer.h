#pragma once
#include "engine/ui/TouchGroup.h"

class GameMenu;

// The menu's GUI root layer: it holds every page of the menu and feeds
// their widgets the touches, except that on the title page a touch above the
// bottom bar opens the plane selection before any widget sees it.
class GameMenuLayer : public engine::ui::TouchGroup {
public:
    /// An empty menu layer taking touches, autoreleased.
    static GameMenuLayer* create();

    /// The menu whose pages this layer holds (not owned).
    GameMenu* getMenuLayer() const { return menuLayer; }
    void setMenuLayer(GameMenu* menu) { menuLayer = menu; }

    /// A title-page tap above the bottom bar opens the selection; any other touch goes to the widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    /// The end of a touch the title page took goes nowhere; others to the widgets.
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    GameMenuLayer() = default;

private:
    GameMenu* menuLayer = nullptr;
    const engine::Touch* titleTouch = nullptr; // the touch a title tap took, until it ends
};
