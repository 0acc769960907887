#pragma once
#include "engine/base/RefVector.h"
#include "engine/ui/TouchGroup.h"

// The warning banner that announces a heavy ship: two rows of "WARNING"
// strips scroll past each other over the title for 4 s, then the banner
// folds away, the background speeds up again and the banner goes.
class WaningLayer : public engine::ui::TouchGroup {
public:
    /// Seconds the banner shows before it folds away.
    static constexpr float kShowSeconds = 4;
    /// Background speed once the banner is gone (it slowed to 30 for it).
    static constexpr int kCruiseSpeed = 500;

    /// Builds the banner and starts it, autoreleased; null when its layout cannot be read.
    static WaningLayer* create();
    bool init() override;

    /// Moves the strips (5 points a frame) and folds the banner after 4 s.
    void update(float dt) override;
    /// Folds the banner away: cruising speed, the closing animation, removal 0.5 s later.
    void deleteThis();

    float getShownTime() const { return shownTime; }
    bool isClosing() const { return closing; }

private:
    WaningLayer() = default;

    engine::RefVector<engine::ui::Widget> rightStrips;
    engine::RefVector<engine::ui::Widget> leftStrips;
    float shownTime = 0;
    bool closing = false;
};
