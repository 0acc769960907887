/*
 * Checks the texture cache: loading by name at once, loading in the background with a call-back,
 * and letting go of textures. The images are real files in a temporary directory that serves as
 * the resource root. Background requests are queued and answered in request order on the main
 * thread when a frame runs, so those tests queue first, run a frame and then look at what arrived.
 * The last tests tell the cache's own reference from the one a sprite holds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;

namespace {

// Writes the images before each test and starts a scene, so that sprites have somewhere to go and
// frames can run.
class TextureCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root_ = std::make_unique<testing_support::ScopedResourceRoot>(dir_.path());
        // Sizes tell the images apart; the big one takes the loader a while.
        ASSERT_TRUE(testing_support::writeSolidPng(dir_.file("big.png"), 1024, 1024, Color4B(2, 2, 2, 255)));
        // Width and height differ, so swapped sides would show.
        ASSERT_TRUE(testing_support::writeSolidPng(dir_.file("small.png"), 7, 2, Color4B(3, 3, 3, 255)));
        dir_.write("garbage.png", "this is not an image");
        startScene();
    }
    void TearDown() override
    {
        // The engine goes down while the resource root is still in place; the root is given up
        // only afterwards.
        EngineTest::TearDown();
        root_.reset();
    }
    TextureCache& cache() { return TextureCache::getInstance(); }

    // Declared before root_, which was made from its path, so it is also destroyed after it.
    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ScopedResourceRoot> root_;
};

// The second request returns the same pointer and the count stays at 1: the name is looked up
// before anything is loaded.
TEST_F(TextureCacheTest, SynchronousLoadIsCachedUnderItsName)
{
    Texture2D* t = cache().addImage("small.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 7);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getContentSize(), Size(7, 2));
    EXPECT_EQ(cache().addImage("small.png"), t);
    EXPECT_EQ(cache().textureForKey("small.png"), t);
    EXPECT_EQ(cache().textureCount(), 1u);
}

TEST_F(TextureCacheTest, UnreadableImagesGiveNullAndALogLine)
{
    for (const char* name : {"missing.png", "garbage.png", ""}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the single line expected belongs to that name alone.
        testing_support::LogCapture logs;
        EXPECT_EQ(cache().addImage(name), nullptr);
        EXPECT_EQ(logs.lines().size(), 1u) << logs.text();
    }
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache().textureCount(), 0u);
}

// The slow image is asked for first and the failing and the small one after it, so answers given
// as soon as each was ready could come in another order. The call-backs only note what they see;
// the checks follow once the frame is over.
TEST_F(TextureCacheTest, BackgroundLoadsCompleteOnTheMainThreadInRequestOrder)
{
    // What a call-back saw at the moment it ran: the image's width (-1 for a null texture),
    // whether it was on the main thread, and the frame counter.
    struct Done {
        std::string name;
        int width;
        bool mainThread;
        unsigned long frame;
    };
    std::vector<Done> done;
    auto main = std::this_thread::get_id();
    auto callback = [&](const std::string& name) {
        // The name is copied because the parameter is gone by the time the call-back runs. The
        // rest is captured by reference, which holds since the frame runs inside this test.
        return [&, name](Texture2D* t) {
            done.push_back({name, t ? t->getPixelsWide() : -1, std::this_thread::get_id() == main,
                            Director::getInstance().getTotalFrames()});
        };
    };
    testing_support::LogCapture logs;
    cache().addImageAsync("big.png", callback("big"));
    cache().addImageAsync("missing.png", callback("missing"));
    cache().addImageAsync("small.png", callback("small"));
    EXPECT_TRUE(done.empty()) << "nothing is delivered outside a frame";
    EXPECT_EQ(cache().pendingAsyncLoads(), 3u);
    // Read before the frame runs: the call-backs must see this same number, so they come before
    // the counter moves on.
    unsigned long frame = Director::getInstance().getTotalFrames();
    runFrames(1);
    ASSERT_EQ(done.size(), 3u) << "with a fixed frame time every request is in at the next frame";
    EXPECT_EQ(done[0].name, "big");
    EXPECT_EQ(done[0].width, 1024);
    EXPECT_EQ(done[1].name, "missing");
    EXPECT_EQ(done[1].width, -1) << "a failed load calls back with null";
    EXPECT_EQ(done[2].name, "small");
    EXPECT_EQ(done[2].width, 7);
    for (const auto& d : done) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(d.mainThread);
        EXPECT_EQ(d.frame, frame) << "delivered at the start of the frame";
    }
    EXPECT_EQ(logs.count("missing.png"), 1) << logs.text();
    EXPECT_EQ(cache().textureForKey("big.png")->getPixelsHigh(), 1024);
    EXPECT_EQ(cache().pendingAsyncLoads(), 0u);
}

// The small image is at hand already, but its answer still waits behind the big one asked for
// earlier. It is the texture loaded before, not a second copy, so the count ends at 2.
TEST_F(TextureCacheTest, BackgroundLoadOfACachedImageAnswersWithItInOrder)
{
    Texture2D* small = cache().addImage("small.png");
    std::vector<Texture2D*> got;
    cache().addImageAsync("big.png", [&](Texture2D* t) { got.push_back(t); });
    cache().addImageAsync("small.png", [&](Texture2D* t) { got.push_back(t); });
    runFrames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->getPixelsWide(), 1024);
    EXPECT_EQ(got[1], small);
    EXPECT_EQ(cache().textureCount(), 2u);
}

TEST_F(TextureCacheTest, ChainedBackgroundLoadsCompleteInOrder)
{
    // The preloader asks for the next image from the call-back of the last.
    std::vector<std::string> order;
    // Kept in a variable of the test because the first call-back refers to it when it asks for the
    // second image.
    std::function<void(Texture2D*)> second = [&](Texture2D*) { order.push_back("small"); };
    cache().addImageAsync("big.png", [&](Texture2D*) {
        order.push_back("big");
        cache().addImageAsync("small.png", second);
    });
    // A request made during delivery may be answered in a later frame, so up to three are allowed;
    // the loop stops once both have come.
    for (int i = 0; i < 3 && order.size() < 2; ++i) runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "small"}));
    EXPECT_EQ(cache().pendingAsyncLoads(), 0u);
}

// A preloader that passes a picture over still takes that picture's turn:
// answered after the loads asked for before it, at the frame boundary, with
// no texture, no log line and nothing cached.
TEST_F(TextureCacheTest, ATurnIsAnsweredInOrderAtTheBoundaryWithNothingLoaded)
{
    testing_support::LogCapture log;
    std::vector<std::string> order;
    cache().addImageAsync("big.png", [&](Texture2D*) { order.push_back("big"); });
    cache().addTurnAsync([&](Texture2D* t) { order.push_back(t ? "texture" : "turn"); });
    EXPECT_TRUE(order.empty()) << "answered at the boundary, not at once";
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "turn"}));
    // The one texture is the big image; the turn added none.
    EXPECT_EQ(cache().textureCount(), 1u);
    EXPECT_EQ(cache().pendingAsyncLoads(), 0u);
    EXPECT_FALSE(log.contains("cannot load"));
}

// The sprite holds its own reference, so the texture outlives its cache entry: the backend keeps
// it, and the next frame draws with the same handle.
TEST_F(TextureCacheTest, RemovingATextureDropsOnlyTheCachesReference)
{
    Texture2D* t = cache().addImage("small.png");
    Sprite* s = Sprite::createWithTexture(t);
    Director::getInstance().getRunningScene()->addChild(s);
    runFrames(1);
    int alive = recording().texturesAlive();
    cache().removeTexture(t);
    EXPECT_EQ(cache().textureForKey("small.png"), nullptr);
    EXPECT_EQ(recording().texturesAlive(), alive);
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(recording().calls()[0].texture, t->backendHandle());
    Texture2D* again = cache().addImage("small.png");
    // The sprite still keeps the old texture alive, so the new one cannot happen to get its
    // address and the comparison means something.
    EXPECT_NE(again, t) << "a fresh load after removal";
}

// The small image is held by the cache and a sprite, the big one by the cache alone, so the sweep
// drops only the big one.
TEST_F(TextureCacheTest, UnusedMeansNoReferenceButTheCaches)
{
    Texture2D* used = cache().addImage("small.png");
    cache().addImage("big.png");
    Sprite* s = Sprite::createWithTexture(used);
    Director::getInstance().getRunningScene()->addChild(s);
    runFrames(1);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureForKey("small.png"), used);
    EXPECT_EQ(cache().textureForKey("big.png"), nullptr);
    // Removal by name does not ask about use: the entry goes although the sprite still shows the
    // texture.
    cache().removeTextureForKey("small.png");
    EXPECT_EQ(cache().textureCount(), 0u);
    cache().removeTextureForKey("small.png"); // removing twice is harmless
}

} // namespace
