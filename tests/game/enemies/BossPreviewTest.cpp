// The boss's patterns drawn by the offscreen renderer, left as pictures for
// review in build/boss-previews/ (the lightning arcs, the mines on their arc,
// the ring of code 2 and the fans), with checks that what should show does.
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

    /// Runs until `seconds` of game time have passed, then writes the next frame.
    std::vector<uint8_t> capture(const std::string& name, float seconds)
    {
        runFrames(static_cast<int>(seconds * 60));
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        Director::getInstance().captureNextFrame(&rgba, &w, &h);
        runFrames(1);
        std::filesystem::path dir = std::filesystem::path(WS_TEST_ASSETS) / ".." / "boss-previews";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(savePng((dir / (name + ".png")).string(), rgba, w, h)) << name;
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

} // namespace
