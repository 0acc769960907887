// The generated atlases and particle definitions load through the engine's
// own sprite-frame cache and particle emitter without a single complaint.
#include <gtest/gtest.h>

#include <memory>

#include "AssetFiles.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace asset_files;

namespace {

// Runs each test with the engine started and its resource root pointing at the generated folder,
// so engine calls can take resource-relative names. The order matters on both sides: the base
// class is set up first, and the root is released last.
class EngineLoaders : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root_ = std::make_unique<testing_support::ScopedResourceRoot>(WS_TEST_ASSETS);
    }
    void TearDown() override
    {
        // The cache is a singleton that outlives the fixture, so its frames would otherwise carry
        // over into the next test. It is emptied while the engine is still up.
        engine::SpriteFrameCache::getInstance().removeAll();
        EngineTest::TearDown();
        root_.reset();
    }

private:
    std::unique_ptr<testing_support::ScopedResourceRoot> root_;
};

} // namespace

TEST_F(EngineLoaders, EveryAtlasLoadsThroughTheSpriteFrameCache)
{
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> atlases;
    for (const auto& p : filesWithExtension(".plist"))
        if (p.rfind("particle/", 0) != 0) atlases.push_back(p);
    ASSERT_FALSE(atlases.empty());
    for (const auto& plist : atlases) {
        SCOPED_TRACE(plist);
        // One atlas at a time: the menu keeps its own copy of a frame the enemy atlas also has.
        cache.removeAll();
        AtlasInfo info = readAtlas(plist);
        ASSERT_TRUE(info.ok);
        // Starts after readAtlas(), so only what the cache itself logs is judged.
        testing_support::LogCapture log;
        cache.addSpriteFramesWithFile(plist);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        // An equal count together with every name being found means the cache holds exactly the
        // frames of this atlas, with none dropped or added.
        EXPECT_EQ(cache.frameCount(), info.frames.size());
        for (const auto& [name, rect] : info.frames) EXPECT_TRUE(cache.hasSpriteFrame(name)) << name;
    }
}

TEST_F(EngineLoaders, EveryParticleFileBuildsAnEmitterWithItsTexture)
{
    for (int i = 0; i <= 14; ++i) {
        const std::string name = "particle/p" + std::to_string(i) + ".plist";
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        engine::ParticleSystem* p = engine::ParticleSystem::create(name);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        // Fatal, because the following checks use the pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->getTexture(), nullptr);
        EXPECT_GT(p->getTotalParticles(), 0u);
    }
}
