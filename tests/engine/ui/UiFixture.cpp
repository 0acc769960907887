/*
 * Turns test gestures into touch events sent through the director's dispatcher, and gives each
 * test a scene with a GUI layer. A Finger presses when constructed, and the test has to lift or
 * cancel it, as its destruction sends nothing. Gestures run no frames themselves.
 */
#include "UiFixture.h"

#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/GuiCaches.h"

using engine::Director;
using engine::TouchDispatcher;

namespace ui_testing {

Finger::Finger(int id, engine::Vec2 at) : touch_(engine::Touch::create(id, at))
{
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, touch_.get());
}

Finger& Finger::moveTo(engine::Vec2 at)
{
    // Updated before the dispatch, so that handlers read the new point.
    touch_->moveTo(at);
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Moved, touch_.get());
    return *this;
}

Finger& Finger::slideTo(engine::Vec2 at, int steps)
{
    // Fixed before the loop because moveTo changes the location: 300 to 150 in 6 steps moves 25
    // points each time.
    engine::Vec2 from = touch_->getLocation();
    for (int i = 1; i <= steps; ++i) moveTo(from + (at - from) * (static_cast<float>(i) / steps));
    return *this;
}

void Finger::lift() { Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Ended, touch_.get()); }

void Finger::cancel()
{
    Director::getInstance().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Cancelled, touch_.get());
}

void UiTest::SetUp()
{
    EngineTest::SetUp();
    // Emptied here too, so that a test does not depend on what ran before it.
    engine::ui::purgeWidgetReader();
    engine::ui::purgeActionManager();
    scene_ = startScene();
    gui_ = engine::ui::TouchGroup::create();
    scene_->addChild(gui_);
}

void UiTest::TearDown()
{
    engine::ui::purgeSceneReader();
    engine::ui::purgeWidgetReader();
    engine::ui::purgeActionManager();
    EngineTest::TearDown();
}

void UiTest::addFrame(const std::string& name, int w, int h, engine::Color4B color)
{
    engine::Texture2D* texture = solidTexture(w, h, color);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))), name);
}

// Id 99 differs from the ids 1 and 2 that tests give their own fingers.
void UiTest::tap(engine::Vec2 at) { Finger(99, at).lift(); }

} // namespace ui_testing
