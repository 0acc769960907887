/*
 * Plays animations on a sprite and reads back which sprite frame it shows as engine frames pass.
 * The fixture cuts a 64 x 16 texture into four frames and starts the sprite on frame 0, which none
 * of the animations contain, so a result of 0 means the original picture. The second argument of
 * runFrames sets the time step, which lets a test land exactly on the delays.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
        Texture2D* sheet = solidTexture(64, 16, Color4B(255, 255, 255, 255));
        // Left edges at 0, 16, 32 and 48, so no two frames share a rectangle and shown() can tell
        // them apart.
        for (int i = 0; i < 4; ++i) frames_.push_back(SpriteFrame::create(sheet, Rect(16.0f * i, 0, 16, 16)));
        sprite_ = Sprite::createWithSpriteFrame(frames_[0]);
        scene_->addChild(sprite_);
    }
    /// Index of the frame the sprite shows, or -1.
    int shown() const
    {
        for (std::size_t i = 0; i < frames_.size(); ++i)
            if (sprite_->isFrameDisplayed(frames_[i])) return static_cast<int>(i);
        return -1;
    }
    Scene* scene_ = nullptr;
    std::vector<SpriteFrame*> frames_;
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimationTest, FrameIShowsFromIDelaysOnEveryLoop)
{
    // Three frames of 0.25 make one pass of 0.75 seconds, and two loops make 1.5.
    Animation* anim = Animation::createWithSpriteFrames({frames_[1], frames_[2], frames_[3]}, 0.25f, 2);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.75f);
    Animate* animate = Animate::create(anim);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.5f);
    sprite_->runAction(animate);
    std::vector<int> seen;
    // The first step starts the action at elapsed 0, so the seventh reaches 1.5. The eighth shows
    // that the last frame stays once the action is gone.
    for (int i = 0; i < 8; ++i) {
        runFrames(1, 0.25f);
        seen.push_back(shown());
    }
    // Elapsed 0, .25, ... 1.5: two passes over frames 1, 2, 3, ending on the last.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 3, 3}));
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, RestoreOriginalFramePutsTheEarlierFrameBack)
{
    Animation* anim = Animation::createWithSpriteFrames({frames_[2], frames_[3]}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(anim));
    runFrames(2);
    EXPECT_EQ(shown(), 2);
    // Carries the action past its 0.2 seconds, after which the frame shown before it started must
    // return.
    runFrames(20);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimationTest, AnimationSkipsMissingFramesAndForeverKeepsCycling)
{
    // The null entry takes up no time: a pass is 1 second and not 1.5, so at elapsed 1.0 the
    // sprite is back on frame 1.
    Animation* anim = Animation::createWithSpriteFrames({frames_[1], nullptr, frames_[2]}, 0.5f);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    sprite_->runAction(RepeatForever::create(Animate::create(anim)));
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        runFrames(1, 0.5f);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimationTest, AnimationKeepsItsFramesAliveAfterEveryoneElseLetGo)
{
    Animation* anim = Animation::createWithSpriteFrames({frames_[1], frames_[2]}, 0.5f);
    // The test's own reference, needed because the pool is drained before any action holds the
    // animation. The release below balances it.
    anim->retain();
    SpriteFrame* second = frames_[2];
    // These are plain pointers, so clearing them releases nothing.
    frames_.clear();
    runFrames(1); // the pool lets go: only the animation holds frames 1 and 2
    EXPECT_EQ(second->getReferenceCount(), 1u);
    sprite_->runAction(Animate::create(anim));
    // Elapsed 0 and then 0.5, which brings up the second frame.
    runFrames(2, 0.5f);
    EXPECT_EQ(sprite_->getDisplayFrame(), second);
    // From here the running action alone keeps the animation alive.
    anim->release();
    runFrames(1, 0.5f); // the animation ends and goes with its action
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
    EXPECT_EQ(second->getReferenceCount(), 1u) << "only the sprite showing it holds it now";
}

} // namespace
