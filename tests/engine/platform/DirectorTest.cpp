/*
 * Tests the frame loop by letting nodes and dying objects write into a journal, whose order then
 * shows the order of the steps within a frame. Further tests check scene switches, a stopped
 * animation, draw statistics, capture, cache purging and reset. Many run one frame first to settle
 * the scene and then clear the journal, so it holds only the frames under test. Journals are plain
 * pointers held by the nodes and must outlive what writes to them.
 */
#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Tells the journal when it dies.
struct Witness : Ref {
    explicit Witness(Journal* j) : journal(j) {}
    ~Witness() override { journal->push_back("witness freed"); }
    Journal* journal;
};

// Writes its update and draw into the journal; its update can run code.
class Recorder : public Node {
public:
    // The new node is only autoreleased, so the caller must add it to a parent before the running
    // frame ends. It is already scheduled for updates at this point, before it is on any stage.
    static Recorder* create(Journal* j)
    {
        auto* r = new Recorder();
        r->journal_ = j;
        r->init();
        r->autorelease();
        r->scheduleUpdate();
        return r;
    }
    void update(float) override
    {
        journal_->push_back("update");
        // The entry is written first, so "update" stands before whatever the callback adds.
        if (onUpdate) onUpdate();
    }
    void draw(Renderer&) override { journal_->push_back("draw"); }
    std::function<void()> onUpdate;

private:
    Journal* journal_ = nullptr;
};

class DirectorTest : public testing_support::EngineTest {
protected:
    Director& director() { return Director::getInstance(); }
    Journal j_;
};

TEST_F(DirectorTest, FrameRunsActionsThenUpdatesThenDrawsThenDrainsThePool)
{
    Recorder* r = Recorder::create(&j_);
    startScene()->addChild(r);
    runFrames(1);
    j_.clear();
    r->runAction(CallFunc::create([this] { j_.push_back("action"); }));
    // Only the autorelease pool holds the witness, so it dies when the pool drains. Its entry
    // after "draw" places the drain at the end of the frame.
    r->onUpdate = [this] { (new Witness(&j_))->autorelease(); };
    runFrames(1);
    EXPECT_EQ(j_, (Journal{"action", "update", "draw", "witness freed"}));
}

TEST_F(DirectorTest, SceneReplacedDuringUpdatesIsTheOneDrawnThatFrame)
{
    Recorder* first = Recorder::create(&j_);
    Scene* a = startScene();
    a->addChild(first);
    runFrames(1);
    Scene* b = Scene::create();
    // The second scene gets a journal of its own, so an entry shows which scene wrote it.
    Journal inB;
    b->addChild(Recorder::create(&inB));
    // The request comes from the middle of the updates. The switch must happen between updates and
    // drawing, so the new scene draws once without having been updated.
    first->onUpdate = [&] { director().replaceScene(b); };
    j_.clear();
    runFrames(1);
    EXPECT_EQ(j_, (Journal{"update"})) << "the old scene was not drawn";
    EXPECT_EQ(inB, (Journal{"draw"})) << "the new scene drew in the frame of the switch; it updates from the next";
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, StoppedAnimationNeitherUpdatesNorDrawsButStillDrains)
{
    Recorder* r = Recorder::create(&j_);
    startScene()->addChild(r);
    runFrames(1);
    unsigned long frames = director().getTotalFrames();
    int ended = recording().framesEnded();
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    j_.clear();
    (new Witness(&j_))->autorelease();
    // Five frames pass, yet neither the frame total nor the renderer's count moves. Only the pool
    // still drains, which keeps temporary objects from piling up while stopped.
    runFrames(5);
    EXPECT_EQ(j_, (Journal{"witness freed"}));
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(recording().framesEnded(), ended);
    director().startAnimation();
    runFrames(1);
    EXPECT_EQ(j_, (Journal{"witness freed", "update", "draw"}));
    // The first step after the restart is one ordinary frame; the five held frames are not added
    // to it.
    EXPECT_EQ(director().getDeltaTime(), testing_support::kFrame);
}

TEST_F(DirectorTest, RunWithSceneWhileRunningReplacesWithALogLine)
{
    Scene* a = startScene();
    // The capture begins after the first scene has started, so the single line comes from the
    // second call.
    testing_support::LogCapture logs;
    Scene* b = Scene::create();
    director().runWithScene(b);
    EXPECT_EQ(logs.lines().size(), 1u);
    // The running scene does not change inside the call; the switch waits for the next frame.
    EXPECT_EQ(director().getRunningScene(), a);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, StatisticsCountDrawCallsAndQuadsPerFrame)
{
    Scene* s = startScene();
    Texture2D* a = solidTexture(4, 4, Color4B(255, 255, 255, 255));
    Texture2D* b = solidTexture(4, 4, Color4B(0, 0, 0, 255));
    // A change of texture ends a batch, and draw order is kept, so a a a, b b, a makes three calls
    // for six quads. The last sprite cannot join the first three.
    for (Texture2D* t : {a, a, a, b, b, a}) s->addChild(Sprite::createWithTexture(t));
    runFrames(1);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer().lastFrameStats().quads, 6);
    EXPECT_EQ(static_cast<int>(recording().calls().size()), renderer().lastFrameStats().drawCalls);
}

TEST_F(DirectorTest, CaptureWithABackendThatKeepsNoPixelsGivesNothing)
{
    startScene();
    // Ten bytes and sizes of -1 are put in beforehand, so the empty result must have been written
    // by the capture.
    std::vector<uint8_t> pixels(10, 1);
    int w = -1, h = -1;
    // The three targets are filled during the next frame and must stay valid until then.
    director().captureNextFrame(&pixels, &w, &h);
    runFrames(1);
    EXPECT_TRUE(pixels.empty());
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(DirectorTest, PurgeDropsOnlyTexturesAndFramesNobodyUses)
{
    testing_support::TempDir dir;
    testing_support::ScopedResourceRoot root(dir.path());
    ASSERT_TRUE(testing_support::writeSolidPng(dir.file("used.png"), 4, 4, Color4B(9, 9, 9, 255)));
    ASSERT_TRUE(testing_support::writeSolidPng(dir.file("unused.png"), 4, 4, Color4B(9, 9, 9, 255)));
    TextureCache& textures = TextureCache::getInstance();
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    Texture2D* used = textures.addImage("used.png");
    Texture2D* unused = textures.addImage("unused.png");
    frames.addSpriteFrame(SpriteFrame::create(used, Rect(0, 0, 4, 4)), "used");
    frames.addSpriteFrame(SpriteFrame::create(unused, Rect(0, 0, 4, 4)), "unused");
    startScene()->addChild(Sprite::createWithSpriteFrameName("used"));
    // The frame drains the autorelease pool, so temporary references from loading no longer make
    // the unused texture and frame look used.
    runFrames(1);
    // The frame "unused" is built on unused.png, so this one call has to let go of both. The
    // sprite on stage keeps the other pair.
    director().purgeCachedData();
    EXPECT_TRUE(frames.hasSpriteFrame("used"));
    EXPECT_FALSE(frames.hasSpriteFrame("unused"));
    EXPECT_EQ(textures.textureForKey("used.png"), used);
    EXPECT_EQ(textures.textureForKey("unused.png"), nullptr);
    (void)unused;
}

TEST_F(DirectorTest, ResetEndsTheSceneAndEmptiesEverything)
{
    Recorder* r = Recorder::create(&j_);
    startScene()->addChild(r);
    // An action and a scheduled update are both in place, so the reset has more than the scene to
    // clear. The silent frames afterwards show that neither update nor draw is still called.
    r->runAction(CallFunc::create([] {}));
    runFrames(1);
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    j_.clear();
    runFrames(2);
    EXPECT_TRUE(j_.empty());
}

} // namespace
