/*
 * Runs scene changes frame by frame and checks the order of the scenes' stage calls, the frame on
 * which the new scene takes over, what is drawn on the way and whether touches are delivered.
 * SetUp puts A on stage, and a test replaces it with B, directly or wrapped in a transition.
 * Screens write their stage calls into one shared journal, while the recorded draw calls show the
 * picture. A transition needs one frame to go on stage and one for its step at 0, so d seconds end
 * on frame 60 d + 2.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/platform/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/app/Transitions.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A scene that reports its stage life and draws one sprite of its own texture.
class Screen : public Scene {
public:
    // The journal pointer has to be set before the Screen enters or dies, since both write through
    // it, and the journal must outlive every Screen.
    static Screen* create(Journal* j, const std::string& name, Texture2D* texture)
    {
        auto* s = new Screen();
        s->init();
        s->journal_ = j;
        s->name_ = name;
        Sprite* art = Sprite::createWithTexture(texture);
        art->setPosition(240, 400);
        s->addChild(art);
        s->autorelease();
        return s;
    }
    ~Screen() override { journal_->push_back(name_ + " destroyed"); }
    // Like the other overrides, this logs before it calls Scene's version, so the journal shows
    // the order in which the calls begin.
    void onEnter() override
    {
        journal_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        journal_->push_back(name_ + " shown");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        journal_->push_back(name_ + " leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override
    {
        journal_->push_back(name_ + " exit");
        Scene::onExit();
    }

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

class TransitionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        texA_ = solidTexture(8, 8, Color4B(255, 0, 0, 255));
        texB_ = solidTexture(8, 8, Color4B(0, 0, 255, 255));
        texB_->retain(); // B is made after the first frame drained the pool
        a_ = Screen::create(&j_, "A", texA_);
        Director::getInstance().runWithScene(a_);
        runFrames(1);
        // Drops A's own "enter" and "shown", so a test sees only what follows its replaceScene.
        j_.clear();
    }
    void TearDown() override
    {
        texB_->release();
        EngineTest::TearDown();
    }
    Director& director() { return Director::getInstance(); }
    /// Frames until the running scene is `target` (capped).
    int framesUntilRunning(Scene* target, int cap = 200)
    {
        // A transition that never ends gives the cap back instead of hanging the run.
        int n = 0;
        while (director().getRunningScene() != target && n < cap) {
            runFrames(1);
            ++n;
        }
        return n;
    }
    /// Texture handle and vertex alpha of each draw call of the last frame.
    std::vector<std::pair<BackendTexture, int>> drawn()
    {
        std::vector<std::pair<BackendTexture, int>> out;
        for (const auto& c : recording().calls()) out.push_back({c.texture, c.corner(0, 0).color.a});
        return out;
    }
    BackendTexture white() { return renderer().whiteTexture()->backendHandle(); }

    Journal j_;
    Texture2D* texA_ = nullptr;
    Texture2D* texB_ = nullptr;
    Screen* a_ = nullptr;
};

TEST_F(TransitionsTest, CrossFadeHandsTheStageOverAfterItsDuration)
{
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(TransitionCrossFade::create(0.5f, b));
    // Frame 1 puts the transition on stage, frame 2 is its first step (elapsed
    // 0), and 30 steps of 1/60 s later half a second has passed.
    EXPECT_EQ(framesUntilRunning(b), 32);
    // B enters while A is still on stage, and "B shown" waits until A has exited. From "A
    // destroyed" on, a_ must not be used.
    EXPECT_EQ(j_, (Journal{"A leaving", "B enter", "A exit", "B shown", "A destroyed"}));
}

TEST_F(TransitionsTest, FadeThroughBlackTakesItsDurationToo)
{
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(TransitionFade::create(0.3f, b));
    // 0.3 s is 18 steps of 1/60 s, plus the two frames at the start.
    EXPECT_EQ(framesUntilRunning(b), 20);
}

TEST_F(TransitionsTest, TouchDeliveryIsOffWhileATransitionIsOnStage)
{
    TouchDispatcher& touches = director().getTouchDispatcher();
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(TransitionCrossFade::create(0.5f, b));
    runFrames(1);
    EXPECT_FALSE(touches.isDispatchEvents());
    runFrames(30);
    EXPECT_FALSE(touches.isDispatchEvents());
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_TRUE(touches.isDispatchEvents()) << "the transition turns delivery back on as it leaves";
}

TEST_F(TransitionsTest, DeliveryOffAtLaunchStaysOffUntilTheFirstTransitionEnds)
{
    TouchDispatcher& touches = director().getTouchDispatcher();
    touches.setDispatchEvents(false); // what the game does at launch
    runFrames(10);
    EXPECT_FALSE(touches.isDispatchEvents());
    Screen* b = Screen::create(&j_, "B", texB_);
    // Nothing in the test turns delivery on again: the transition does it as it ends, even though
    // delivery was off before it began.
    director().replaceScene(TransitionFade::create(0.3f, b));
    framesUntilRunning(b);
    EXPECT_TRUE(touches.isDispatchEvents());
}

TEST_F(TransitionsTest, TouchesDuringATransitionAreDropped)
{
    struct Catcher : Layer {
        bool onTouchBegan(Touch*) override
        {
            ++count;
            return true;
        }
        int count = 0;
    };
    auto* catcher = new Catcher();
    catcher->init();
    catcher->autorelease();
    catcher->setTouchMode(Layer::TouchMode::OneByOne);
    catcher->setTouchEnabled(true);
    Screen* b = Screen::create(&j_, "B", texB_);
    b->addChild(catcher);
    director().replaceScene(TransitionCrossFade::create(0.5f, b));
    // B and its catcher have entered by now, so it is the switched-off delivery that keeps the
    // touch from them. An equal touch after the handover arrives, which shows that the catcher
    // does listen.
    runFrames(5);
    Touch* t = Touch::create(0, Vec2(10, 10));
    director().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, t);
    EXPECT_EQ(catcher->count, 0);
    framesUntilRunning(b);
    director().getTouchDispatcher().dispatch(TouchDispatcher::Phase::Began, Touch::create(0, Vec2(10, 10)));
    EXPECT_EQ(catcher->count, 1);
}

TEST_F(TransitionsTest, CrossFadeDrawsTheNewSceneUnderTheFadingOldOne)
{
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(TransitionCrossFade::create(0.5f, b));
    runFrames(2); // on stage, first step: nothing has faded yet
    using Calls = std::vector<std::pair<BackendTexture, int>>;
    EXPECT_EQ(drawn(), (Calls{{texB_->backendHandle(), 255}, {texA_->backendHandle(), 255}}));
    // 0.25 s of 0.5 s leaves half the opacity: 255 * 0.5 = 127.5, cut to 127.
    runFrames(15); // a quarter of a second: half way
    EXPECT_EQ(drawn(), (Calls{{texB_->backendHandle(), 255}, {texA_->backendHandle(), 127}}));
    framesUntilRunning(b);
    runFrames(1);
    EXPECT_EQ(drawn(), (Calls{{texB_->backendHandle(), 255}}));
}

TEST_F(TransitionsTest, FadeShowsTheOldSceneDarkeningThenTheNewOneBrightening)
{
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(TransitionFade::create(1.0f, b));
    // The cover goes from clear to opaque over the first half second and back over the second, so
    // 0.25 s and 0.75 s both give alpha 127, with A under it the first time and B the next.
    runFrames(2 + 15); // a quarter of the way
    using Calls = std::vector<std::pair<BackendTexture, int>>;
    EXPECT_EQ(drawn(), (Calls{{texA_->backendHandle(), 255}, {white(), 127}}));
    runFrames(30); // three quarters
    EXPECT_EQ(drawn(), (Calls{{texB_->backendHandle(), 255}, {white(), 127}}));
    // Call 0 is the scene and call 1 the cover: the white texture tinted black, with its right
    // edge at 480, twice the x of the sprite's centre.
    const auto& cover = recording().calls()[1];
    EXPECT_EQ(cover.corner(0, 0).color, Color4B(0, 0, 0, 127)) << "black by default";
    EXPECT_FLOAT_EQ(cover.corner(0, 3).x, 480);
}

TEST_F(TransitionsTest, ReplacingWithoutATransitionSwitchesAtTheNextFrame)
{
    Screen* b = Screen::create(&j_, "B", texB_);
    director().replaceScene(b);
    // replaceScene only books the change, so A stays the running scene until a frame is run.
    // Without a transition A is gone before B enters, while in the cross-fade the two overlap.
    EXPECT_EQ(director().getRunningScene(), a_);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(j_, (Journal{"A leaving", "A exit", "A destroyed", "B enter", "B shown"}));
}

} // namespace
