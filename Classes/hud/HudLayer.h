#pragma once
#include "engine/scene/Layer.h"

class SimpleDPadDelegate;

// The battle HUD: score, coins, life, energy, dialogs.
class HudLayer : public engine::Layer {
public:
    /// A new HUD, autoreleased; null on failure.
    static HudLayer* create();
    bool init() override;

    virtual void setDelegate(SimpleDPadDelegate* d) { delegate = d; }
    SimpleDPadDelegate* getDelegate() const { return delegate; }
    /// Pauses the battle (the application went to the background).
    virtual void pauseGame();

protected:
    HudLayer() = default;
    SimpleDPadDelegate* delegate = nullptr;
};
