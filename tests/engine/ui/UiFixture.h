#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/platform/Touch.h"
#include "engine/ui/TouchGroup.h"
#include "support/EngineFixture.h"

namespace ui_testing {

// A finger on the screen: touches go through the director's dispatcher,
// exactly as the host delivers them.
class Finger {
public:
    Finger(int id, engine::Vec2 at);
    /// Moves to a point (one move event).
    Finger& moveTo(engine::Vec2 at);
    /// Moves in `steps` even moves to a point.
    Finger& slideTo(engine::Vec2 at, int steps);
    void lift();
    void cancel();
    engine::Touch* touch() const { return touch_.get(); }

private:
    engine::RefPtr<engine::Touch> touch_;
};

// A headless engine with a GUI layer on stage; the layout reader, the
// animation manager and the director are emptied after each test.
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The GUI layer on the running scene.
    engine::ui::TouchGroup* gui() const { return gui_; }
    /// Registers a solid sprite frame named `name` of w x h.
    void addFrame(const std::string& name, int w, int h, engine::Color4B color = {255, 255, 255, 255});
    /// A tap (down and up) at a point.
    void tap(engine::Vec2 at);

public:
    /// For helpers built outside the test body.
    void addFrameForTest(const std::string& name) { addFrame(name, 60, 60); }
    void runFramesForTest(int count) { runFrames(count); }

protected:

    engine::Scene* scene_ = nullptr;
    engine::ui::TouchGroup* gui_ = nullptr;
};

} // namespace ui_testing
