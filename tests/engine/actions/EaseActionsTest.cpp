/*
 * Checks the easing curves, mostly by driving them by hand and once through real frames. A
 * Recorder stands in as the wrapped action and writes the progress it is handed into a float on
 * the test's stack, so that float shows what the curve made of a given input. Calls follow the
 * order a running action would see: start, updates, stop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Hands its progress back to the test.
class Recorder : public ActionInterval {
public:
    // The float behind the pointer has to outlive the action and its clones, which write to the
    // same place.
    static Recorder* create(float* seen)
    {
        auto* r = new Recorder();
        r->initWithDuration(1);
        r->seen_ = seen;
        r->autorelease();
        return r;
    }
    void update(float t) override { *seen_ = t; }
    Recorder* clone() const override { return create(seen_); }

private:
    float* seen_ = nullptr;
};

struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> wrap;
    float atQuarter; // the curve's value at t = 0.25
};

class EaseActions : public testing_support::EngineTest {};

TEST_F(EaseActions, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne)
{
    // The power curves can be worked out by hand: 0.25 squared is 0.0625, its square root is 0.5,
    // and in-out at rate 2 gives half of 0.5 squared, 0.125. The back curves leave the range 0 to
    // 1, hence the negative values.
    const EaseCase cases[] = {
        {"ease in, rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f},
        {"ease in, rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.015625f},
        {"ease out, rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f},
        {"ease in-out, rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f},
        {"ease in-out, rate 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.0625f},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641365f},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174097f},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.0996818f},
    };
    Node* node = Node::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the expected values is near this one, so an update that never reaches the
        // recorder cannot pass.
        float seen = -99;
        ActionEase* ease = c.wrap(Recorder::create(&seen));
        ease->startWithTarget(node);
        ease->update(0);
        EXPECT_EQ(seen, 0.0f);
        ease->update(1);
        EXPECT_EQ(seen, 1.0f);
        // Going back from 1 to 0.25 also shows that the result depends on the given t alone.
        ease->update(0.25f);
        EXPECT_NEAR(seen, c.atQuarter, 1e-5);
        EXPECT_EQ(ease->getDuration(), 1.0f) << "an ease lasts as long as what it wraps";
        ease->stop();
    }
}

TEST_F(EaseActions, EasedMoveEndsOnItsTargetInTheSameFrameAsThePlainMove)
{
    Node* eased = Node::create();
    Node* plain = Node::create();
    Node* root = startScene();
    root->addChild(eased);
    root->addChild(plain);
    eased->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(100, 200))));
    plain->runAction(MoveTo::create(0.5f, Vec2(100, 200)));
    // Half a second is 30 frames, plus the starting frame.
    runFrames(31);
    EXPECT_EQ(eased->getPosition(), Vec2(100, 200));
    EXPECT_EQ(eased->numberOfRunningActions(), 0u);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

} // namespace
