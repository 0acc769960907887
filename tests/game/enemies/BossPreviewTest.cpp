// The boss's patterns drawn by the offscreen renderer, left as pictures for
// review in build/boss-previews/ (the lightning arcs, the mines on their arc,
// the ring of code 2, the fans and more), and the lightning checked to reach
// the pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/Layer.h"
#include "enemies/BossRobot.h"
#include "game/FieldFixture.h"
#include "projectiles/Bull4.h"
#include "projectiles/Bull5.h"

using namespace engine;

namespace {

class BossPreviewTest : public FieldTest {
protected:
    BossPreviewTest() : FieldTest(Backend::Offscreen) {}

    void SetUp() override
    {
        FieldTest::SetUp();
        field.down->getParent()->addChild(LayerColor::create(Color4B(14, 20, 38, 255)), -10);
    }

    BossRobot* boss(int size, int type, std::vector<int> codes, Vec2 at = {240, 640})
    {
        char name[32];
        std::snprintf(name, sizeof name, "e%dt%dp0.png", type, size);
        BossRobot* b = BossRobot::createRobot(name, &field, 0, 0, type, size);
        if (!b) return nullptr;
        for (int c : codes) b->addNewBullet(c);
        b->setPosition(at);
        b->setIsCanFire(true);
        b->setTargetPosition(Vec2(200, 120));
        place(b, 10);
        return b;
    }

    template <class Done>
    void runUntil(Done done, int limit)
    {
        for (int n = 0; n < limit && !done(); ++n) runFrames(1);
    }

    /// The pixels of the next frame.
    std::vector<uint8_t> nextFrame()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        Director::getInstance().captureNextFrame(&rgba, &w, &h);
        runFrames(1);
        return rgba;
    }

    /// Runs until `seconds` of game time have passed, then writes the next frame.
    std::vector<uint8_t> capture(const std::string& name, float seconds)
    {
        runFrames(static_cast<int>(seconds * 60));
        std::vector<uint8_t> rgba = nextFrame();
        std::filesystem::path dir = std::filesystem::path(WS_TEST_ASSETS) / ".." / "boss-previews";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(savePng((dir / (name + ".png")).string(), rgba, 480, 800)) << name;
        return rgba;
    }
};

TEST_F(BossPreviewTest, Patterns)
{
    struct Case {
        const char* name;
        int size, type, code;
        float seconds;
    } cases[] = {
        {"lightning-field", 3, 1, 7, 2.5f}, {"chain-lightning", 2, 3, 9, 3.0f}, {"ring", 3, 0, 2, 1.6f},
        {"fan-wide", 1, 2, 13, 1.5f},       {"fan-narrow", 1, 2, 14, 1.5f},    {"gather-burst", 3, 2, 4, 1.9f},
        {"star", 2, 1, 10, 4.0f},           {"curtain", 2, 4, 16, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossRobot* b = boss(c.size, c.type, {c.code});
        ASSERT_NE(b, nullptr);
        capture(c.name, c.seconds);
        b->removeFromParent();
        field.units->removeAllChildren();
        field.up->removeAllChildren();
        for (auto& list : field.bullets) list.clear();
        placed.clear();
    }
}

/// Pixels that differ between two frames.
int changedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

TEST_F(BossPreviewTest, TheLightningReachesThePixels)
{
    // A chain lightning holding its first arc of mines, over a still scene:
    // with the arcs hidden the next frame differs only where they were.
    BossRobot* b = boss(2, 3, {9});
    ASSERT_NE(b, nullptr);
    runUntil([&] { return b->getChainLightning() && b->getChainLightning()->getMines().size() >= 6; }, 600);
    ASSERT_TRUE(b->getChainLightning());
    b->unscheduleUpdate(); // the scene holds still from here
    std::vector<uint8_t> lit = nextFrame();
    b->getChainLightning()->setVisible(false);
    std::vector<uint8_t> dark = nextFrame();
    // Three arcs of 3-point lines from the boss down to the mines: thousands of pixels.
    int changed = changedPixels(lit, dark);
    EXPECT_GT(changed, 1000);
    EXPECT_LT(changed, 10000) << "and nothing else changed";

    // The spark field's thin arc on its own.
    Bull4* sparks = Bull4::create(&field);
    sparks->setStartPoint(Vec2(240, 300));
    field.up->addChild(sparks);
    lit = nextFrame();
    sparks->setVisible(false);
    dark = nextFrame();
    changed = changedPixels(lit, dark);
    EXPECT_GT(changed, 40) << "four segments of 1-point lines, 44 points across";
    EXPECT_LT(changed, 400);
}

} // namespace
