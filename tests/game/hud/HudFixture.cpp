/*
 * Puts a battle layer and a HUD above it into one scene, links the two both ways and runs the
 * first frame, so startHud must come before the other helpers. They then step time in whole
 * frames, send taps as a down and up pair, and search whichever HUD startHud stored last.
 */
#include "game/hud/HudFixture.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "persistence/UserInfo.h"

using namespace engine;

HudLayer* HudTest::startHud(bool helpDone)
{
    GameLayer::playerIndex = 0;
    UserInfo::shareUserInfo()->helpDone = helpDone ? 1 : 0;
    scene = Scene::create();
    layer = GameLayer::shareGameLayer();
    realHud = HudLayer::create();
    if (!layer || !realHud) return nullptr;
    scene->addChild(layer, 0);
    scene->addChild(realHud, 1);
    layer->setHud(realHud);
    realHud->setDelegate(layer);
    Director::getInstance().runWithScene(scene);
    layer->holdLevelScript(true); // no ships: these tests watch the HUD
    runFrames(1, kExactFrame);
    return realHud;
}

// Rounds to the nearest frame, so 0.6875 s is exactly 44 frames, while 1.7 s (108.8 frames)
// becomes 109.
void HudTest::runExact(float seconds) { runFrames(static_cast<int>(std::lround(seconds / kExactFrame)), kExactFrame); }

void HudTest::tap(Vec2 at)
{
    touch(TouchDispatcher::Phase::Began, at.x, at.y);
    touch(TouchDispatcher::Phase::Ended, at.x, at.y);
}

Vec2 HudTest::centreOf(const ui::Widget* w)
{
    Rect r = w->getWorldRect();
    return Vec2(r.getMidX(), r.getMidY());
}

ui::Widget* HudTest::widget(int tag) const { return ui::helper::seekWidgetByTag(realHud, tag); }

int HudTest::comboNodesTagged(int tag) const
{
    int n = 0;
    for (Node* child : realHud->getComboLayer()->getChildren())
        if (child->getTag() == tag) ++n;
    return n;
}
