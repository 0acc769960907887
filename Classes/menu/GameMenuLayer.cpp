/*
 * Divides touches between the title tap and the widgets: a touch that opens the selection is kept
 * in titleTouch and its end or cancel is swallowed, so TouchGroup gets no end for a touch it never
 * saw begin.
 */
#include "menu/GameMenuLayer.h"

#include "engine/platform/Touch.h"
#include "menu/GameMenu.h"

using namespace engine;

GameMenuLayer* GameMenuLayer::create()
{
    auto* layer = new GameMenuLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool GameMenuLayer::onTouchBegan(Touch* touch)
{
    if (menuLayer && menuLayer->isTitleTapOpen()) {
        Vec2 p = convertTouchToNodeSpace(touch);
        // A touch at exactly 70 still goes to the widgets.
        if (p.y > GameMenu::kTitleTapMinY) {
            // Taken here: no widget of the title page hears this touch.
            titleTouch = touch;
            menuLayer->showSelectLayer();
            return true;
        }
    }
    return TouchGroup::onTouchBegan(touch);
}

void GameMenuLayer::onTouchEnded(Touch* touch)
{
    if (touch == titleTouch) {
        // Forgotten at once, so a later touch reusing this object is not swallowed.
        titleTouch = nullptr;
        return;
    }
    TouchGroup::onTouchEnded(touch);
}

void GameMenuLayer::onTouchCancelled(Touch* touch)
{
    if (touch == titleTouch) {
        titleTouch = nullptr;
        return;
    }
    TouchGroup::onTouchCancelled(touch);
}
