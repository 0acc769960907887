/*
 * Builds, scrolls and ends a banner of two strip rows. After init has collected the strips by tag,
 * update moves both rows each frame and counts the time shown. The closing flag lets the clock in
 * update and an outside caller both use deleteThis, whichever comes first.
 */
#include "battle/WaningLayer.h"

#include <string>

#include "battle/GameLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "hud/MapLayer.h"
#include "persistence/GameSettings.h"

using namespace engine;
using namespace engine::ui;

namespace {

const char* const kLayoutFile = "gameIng/gameIng_6.ExportJson";
// A string made once: the layout key is too long to be made on the stack at each play.
const std::string kLayoutKey = "gameIng_6.ExportJson";
constexpr int kFirstRightStrip = 80, kFirstLeftStrip = 85, kStripsPerRow = 5;
constexpr float kStripStep = 5;    // points a frame, whatever the frame time
constexpr float kRowLength = 630;  // five strips of 126
constexpr float kRightWrapX = 308, kLeftWrapX = -313;
constexpr float kFoldSeconds = 0.5f;

} // namespace

WaningLayer* WaningLayer::create()
{
    auto* layer = new WaningLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WaningLayer::init()
{
    if (!TouchGroup::init()) return false;
    Widget* root = LayoutReader::getInstance().widgetFromJsonFile(kLayoutFile);
    if (!root) return false;
    addWidget(root);
    for (int i = 0; i < kStripsPerRow; ++i) {
        // A strip the layout lacks is skipped and init still succeeds, so a row may hold fewer
        // than five.
        if (Widget* w = getWidgetByTag(kFirstRightStrip + i)) rightStrips.pushBack(w);
        if (Widget* w = getWidgetByTag(kFirstLeftStrip + i)) leftStrips.pushBack(w);
    }
    // Reduced flashing: the same banner with its title shown steady, not pulsing.
    LayoutAnimationManager::getInstance().play(kLayoutKey, GameSettings::shared().reducedFlashing() ? "calm" : "Animation0");
    scheduleUpdate();
    return true;
}

void WaningLayer::update(float dt)
{
    for (Widget* w : rightStrips) {
        float x = w->getPositionX() + kStripStep;
        // Shifting by the whole row length keeps the overshoot, so the strips stay evenly spaced:
        // one at 305 moves to 310, passes 308 and goes on from -320.
        w->setPositionX(x > kRightWrapX ? x - kRowLength : x);
    }
    for (Widget* w : leftStrips) {
        float x = w->getPositionX() - kStripStep;
        w->setPositionX(x < kLeftWrapX ? x + kRowLength : x);
    }
    shownTime += dt;
    // The strips go on scrolling during the fold, so the closing flag has to stop this from firing
    // again each frame.
    if (!closing && shownTime > kShowSeconds) deleteThis();
}

void WaningLayer::deleteThis()
{
    if (closing) return;
    closing = true;
    GameLayer* battle = GameLayer::runningLayer();
    if (battle && battle->getTileMap()) battle->getTileMap()->updateSpeed(kCruiseSpeed);
    LayoutAnimationManager::getInstance().play(kLayoutKey, "Animation1");
    // The wait leaves the closing animation half a second on screen before the layer goes.
    runAction(Sequence::create({DelayTime::create(kFoldSeconds), RemoveSelf::create()}));
}
