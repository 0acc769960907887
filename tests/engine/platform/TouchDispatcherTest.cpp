/*
 * Checks how touches travel from the Director's TouchDispatcher to its handlers: in what order,
 * who is left out once a touch is claimed or swallowed, and what happens when handlers or delivery
 * change midway. The handlers here write each call into a shared journal, and a test compares that
 * journal with the exact sequence it expects. Layers are tested through the same dispatcher, which
 * they join by being on stage. The dispatcher is reached through the Director, so tests that
 * register local handlers remove them before those go out of scope. The last test covers the
 * Director's conversion from window pixels to design points.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/app/Director.h"
#include "engine/platform/Touch.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;
using Phase = TouchDispatcher::Phase;

// Takes touches one at a time. What `claims` makes onTouchBegan return decides whether the later
// phases of that touch come here too. The journal is borrowed and has to outlive the handler.
struct Targeted : TargetedTouchHandler {
    Targeted(Journal* j, std::string n, bool claims) : journal(j), name(std::move(n)), claims(claims) {}
    bool onTouchBegan(Touch*) override
    {
        journal->push_back(name + " began");
        // Runs in the middle of a delivery, after the entry is written and before the claim is
        // returned, so a test can change the handlers at that very moment.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { journal->push_back(name + " moved"); }
    void onTouchEnded(Touch*) override { journal->push_back(name + " ended"); }
    void onTouchCancelled(Touch*) override { journal->push_back(name + " cancelled"); }
    Journal* journal;
    std::string name;
    bool claims;
    std::function<void()> onBegan;
};

// Takes touches in batches and has no say in claiming them. The size is noted only for the start
// of a touch; a cancelled touch leaves no entry, as that call is not overridden.
struct Standard : StandardTouchHandler {
    Standard(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void onTouchesBegan(const std::vector<Touch*>& t) override { journal->push_back(name + " began x" + std::to_string(t.size())); }
    void onTouchesMoved(const std::vector<Touch*>&) override { journal->push_back(name + " moved"); }
    void onTouchesEnded(const std::vector<Touch*>&) override { journal->push_back(name + " ended"); }
    Journal* journal;
    std::string name;
};

class TouchDispatcherTest : public testing_support::EngineTest {
protected:
    TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }
    // Sends one touch through began, moved and ended. A handler that claims it without changing
    // anything adds three entries for a Targeted and two for a TouchLayer, which does not record
    // moves.
    void tap(Vec2 at = Vec2(100, 100))
    {
        Touch* t = Touch::create(0, at);
        dispatcher().dispatch(Phase::Began, t);
        t->moveTo(at + Vec2(1, 1));
        dispatcher().dispatch(Phase::Moved, t);
        dispatcher().dispatch(Phase::Ended, t);
    }
    Journal j_;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstThenRegistrationOrder)
{
    // None of them claims the touch, so it goes on to every handler and the journal shows the full
    // order. `a` and `c` share priority 5 and are told apart only by which was added first.
    Targeted a(&j_, "a", false), b(&j_, "b", false), c(&j_, "c", false), d(&j_, "d", false);
    dispatcher().addTargetedDelegate(&a, 5, false);
    dispatcher().addTargetedDelegate(&b, -10, false);
    dispatcher().addTargetedDelegate(&c, 5, false);
    dispatcher().addTargetedDelegate(&d, 0, false);
    Touch* t = Touch::create(0, Vec2());
    dispatcher().dispatch(Phase::Began, t);
    EXPECT_EQ(j_, (Journal{"b began", "d began", "a began", "c began"}));
    dispatcher().removeAllDelegates();
}

// `expected` is the whole journal of one tap, so an extra call fails a case just as a missing one
// does.
struct SwallowCase {
    const char* name;
    bool firstClaims, firstSwallows;
    Journal expected;
};

TEST_F(TouchDispatcherTest, ClaimedTouchesFollowTheirHandlerAndSwallowingStopsTheRest)
{
    const SwallowCase cases[] = {
        {"claimed and swallowed", true, true, {"first began", "first moved", "first ended"}},
        {"claimed, not swallowed",
         true,
         false,
         {"first began", "second began", "all began x1", "first moved", "second moved", "all moved", "first ended",
          "second ended", "all ended"}},
        {"not claimed: swallowing does not apply",
         false,
         true,
         {"first began", "second began", "all began x1", "second moved", "all moved", "second ended", "all ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        j_.clear();
        // `second` always claims and never swallows, so its entries vanish only when `first` has
        // both claimed and swallowed. `all` shares its priority of 0 and is still expected after
        // it: targeted handlers go before standard ones.
        Targeted first(&j_, "first", c.firstClaims), second(&j_, "second", true);
        Standard all(&j_, "all");
        dispatcher().addTargetedDelegate(&first, -1, c.firstSwallows);
        dispatcher().addTargetedDelegate(&second, 0, false);
        dispatcher().addStandardDelegate(&all, 0);
        tap();
        EXPECT_EQ(j_, c.expected);
        // The handlers live for one pass of the loop, so they are removed before the next pass
        // builds new ones.
        dispatcher().removeAllDelegates();
    }
}

TEST_F(TouchDispatcherTest, DeliveryOffDropsTouches)
{
    Targeted a(&j_, "a", true);
    dispatcher().addTargetedDelegate(&a, 0, true);
    dispatcher().setDispatchEvents(false);
    tap();
    EXPECT_TRUE(j_.empty());
    dispatcher().setDispatchEvents(true);
    tap();
    // Began, moved and ended of the second tap; nothing of the first is delivered late.
    EXPECT_EQ(j_.size(), 3u);
    dispatcher().removeAllDelegates();
}

TEST_F(TouchDispatcherTest, SwitchingDeliveryOffCancelsTouchesInProgress)
{
    Targeted a(&j_, "a", true);
    dispatcher().addTargetedDelegate(&a, 0, true);
    // The reference keeps the touch alive across the separate dispatches.
    RefPtr<Touch> t(Touch::create(0, Vec2(50, 50)));
    dispatcher().dispatch(Phase::Began, t);
    // The cancel is sent by this call itself: the Ended that follows is dropped, and the Moved
    // after switching on again finds no handler that still owns the touch.
    dispatcher().setDispatchEvents(false); // a transition starts mid-drag
    dispatcher().dispatch(Phase::Ended, t);
    dispatcher().setDispatchEvents(true);
    dispatcher().dispatch(Phase::Moved, t);
    EXPECT_EQ(j_, (Journal{"a began", "a cancelled"})) << "the drag ends once, and the stale touch is forgotten";
    dispatcher().removeAllDelegates();
}

TEST_F(TouchDispatcherTest, HandlersChangedDuringDeliveryApplyAfterTheEvent)
{
    Targeted a(&j_, "a", false), b(&j_, "b", false), late(&j_, "late", false);
    // Removing and adding differ in timing. A removed handler must not be called even later in the
    // same event, while an added one waits for the next event, though its priority of -100 would
    // put it first.
    a.onBegan = [&] {
        dispatcher().removeDelegate(&b);
        dispatcher().addTargetedDelegate(&late, -100, false);
    };
    dispatcher().addTargetedDelegate(&a, 0, false);
    dispatcher().addTargetedDelegate(&b, 1, false);
    Touch* t = Touch::create(0, Vec2());
    dispatcher().dispatch(Phase::Began, t);
    EXPECT_EQ(j_, (Journal{"a began"})) << "b was removed before its turn; late joins after the event";
    j_.clear();
    // Without this the second dispatch would remove and add the same handlers again.
    a.onBegan = nullptr;
    dispatcher().dispatch(Phase::Began, t);
    EXPECT_EQ(j_, (Journal{"late began", "a began"}));
    EXPECT_TRUE(dispatcher().hasDelegate(&late));
    EXPECT_FALSE(dispatcher().hasDelegate(&b));
    dispatcher().removeAllDelegates();
}

// A layer that takes touches one by one and reports them.
class TouchLayer : public Layer {
public:
    // Mode, priority and swallowing are all set before the layer can reach the stage. The caller
    // gets an autoreleased pointer: a layer that is to live past the next frame has to be added to
    // a parent.
    static TouchLayer* create(Journal* j, const std::string& name, int priority, bool swallows)
    {
        auto* l = new TouchLayer();
        l->init();
        l->journal_ = j;
        l->name_ = name;
        l->setTouchMode(TouchMode::OneByOne);
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch* t) override
    {
        // Recorded in the layer's own coordinates, cut to whole numbers, so the entry also shows
        // where the layer stands.
        Vec2 p = convertTouchToNodeSpace(t);
        journal_->push_back(name_ + " began at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        // The hook may destroy this layer, so the journal entry comes before it and no member is
        // used after it.
        if (onBegan) onBegan(this);
        return true;
    }
    void onTouchEnded(Touch*) override { journal_->push_back(name_ + " ended"); }
    std::function<void(TouchLayer*)> onBegan;

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

TEST_F(TouchDispatcherTest, LayersTakeTouchesOnlyWhileOnStage)
{
    Scene* scene = startScene();
    TouchLayer* menu = TouchLayer::create(&j_, "menu", -5, true);
    TouchLayer* game = TouchLayer::create(&j_, "game", 0, true);
    // Moves the menu 100 to the right, so a touch at 150,30 is 50,30 inside it, while the game
    // layer at the origin sees 150,30.
    menu->setPosition(100, 0);
    tap(Vec2(150, 30));
    EXPECT_TRUE(j_.empty()) << "not on stage yet";
    scene->addChild(game);
    scene->addChild(menu);
    tap(Vec2(150, 30));
    EXPECT_EQ(j_, (Journal{"menu began at 50,30", "menu ended"}));
    j_.clear();
    // With the menu gone nothing swallows the touch before the game layer, which had no entry from
    // the tap before.
    menu->removeFromParent();
    tap(Vec2(150, 30));
    EXPECT_EQ(j_, (Journal{"game began at 150,30", "game ended"}));
}

TEST_F(TouchDispatcherTest, LayerThatDestroysItselfInItsHandlerIsSafe)
{
    Scene* scene = startScene();
    TouchLayer* layer = TouchLayer::create(&j_, "dialog", 0, true);
    scene->addChild(layer);
    runFrames(1); // the pool lets go: the scene holds the only reference
    layer->onBegan = [](TouchLayer* self) { self->removeFromParent(); };
    // The layer is gone after the first of the three phases, so the Moved and Ended of this tap
    // must not reach it although it claimed the touch.
    tap();
    EXPECT_EQ(j_, (Journal{"dialog began at 100,100"})) << "the removed layer gets no end";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Takes every move quietly (a journal entry would allocate).
struct QuietStandard : StandardTouchHandler {
    // Adds up touches, not calls, so a batch of two would count as two.
    void onTouchesMoved(const std::vector<Touch*>& t) override { moves += static_cast<int>(t.size()); }
    int moves = 0;
};

TEST_F(TouchDispatcherTest, DraggingAFingerAllocatesNothing)
{
    if (!testing_support::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
    Scene* scene = startScene();
    // These layers claim each touch without swallowing it, so every move has three claiming layers
    // to serve as well as the standard handler. They do not override the move call, so the journal
    // stays out of the count.
    for (int priority : {-5, 0, 3}) scene->addChild(TouchLayer::create(&j_, "layer", priority, false));
    QuietStandard everyone;
    dispatcher().addStandardDelegate(&everyone, 0, scene);
    runFrames(1);
    // A first drag gives the dispatcher its room; later ones must need none.
    for (int drag = 0; drag < 3; ++drag) {
        Touch* finger = Touch::create(0, Vec2(100, 100));
        finger->retain();
        dispatcher().dispatch(Phase::Began, finger);
        // Taken after Began and compared before Ended, because both of those write journal
        // entries.
        const std::size_t before = testing_support::allocationCount();
        for (int step = 0; step < 200; ++step) {
            finger->moveTo(Vec2(100.0f + static_cast<float>(step % 50), 100));
            dispatcher().dispatch(Phase::Moved, finger);
        }
        const std::size_t made = testing_support::allocationCount() - before;
        if (drag > 0) {
            EXPECT_EQ(made, 0u) << "drag " << drag;
        }
        dispatcher().dispatch(Phase::Ended, finger);
        finger->release();
        j_.clear();
    }
    // Three drags of 200 steps, the first one included: it is left out of the allocation check
    // only.
    EXPECT_EQ(everyone.moves, 600) << "every move reached the standard handler";
    dispatcher().removeDelegate(&everyone);
}

TEST_F(TouchDispatcherTest, WindowPixelsBecomeDesignPointsWithYUp)
{
    Director& d = Director::getInstance();
    struct Case {
        const char* name;
        Size frame;
        Vec2 pixel;
        Vec2 design;
    };
    // Each axis is scaled by itself to the 480 by 800 design, then y is turned over. For half
    // size, 60 * 480 / 240 = 120 and 800 - 100 * 800 / 400 = 600.
    const Case cases[] = {
        {"same size", {480, 800}, {0, 0}, {0, 800}},
        {"same size, bottom", {480, 800}, {480, 800}, {480, 0}},
        {"half size", {240, 400}, {60, 100}, {120, 600}},
        {"stretched unevenly", {960, 800}, {480, 200}, {240, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.setFrameSize(c.frame.width, c.frame.height);
        EXPECT_EQ(d.convertToGL(c.pixel), c.design);
    }
    // The Director keeps its frame size after the test, so it goes back to the design size.
    d.setFrameSize(480, 800);
}

} // namespace
