#include "hud/HudLayer.h"

#include "battle/GameTypes.h"

HudLayer* HudLayer::create()
{
    auto* hud = new HudLayer();
    if (hud->init()) {
        hud->autorelease();
        return hud;
    }
    hud->release();
    return nullptr;
}

bool HudLayer::init() { return Layer::init(); }

void HudLayer::pauseGame()
{
    if (delegate && delegate->getGameStatus() == kGamePlaying) delegate->simpleDPadTouch(0);
}
