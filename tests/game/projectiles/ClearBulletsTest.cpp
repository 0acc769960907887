// Clear bullets: with the option the enemy's shots take their clear pictures
// (same size, so hit boxes and play are unchanged); the player's shots and
// every shot without the option keep the game's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/FieldFixture.h"
#include "persistence/GameSettings.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull2.h"
#include "projectiles/Bull9.h"

using namespace engine;

namespace {

class ClearBulletsTest : public FieldTest {
protected:
    void TearDown() override
    {
        // The option lives in the shared settings and would carry over into later tests, so it is
        // reset before the base fixture is taken down.
        GameSettings::shared().resetToDefaults();
        FieldTest::TearDown();
    }
};

// A null sprite counts as not showing the frame, so the caller's check fails instead of crashing.
bool shows(Sprite* s, const std::string& frame)
{
    return s && s->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

} // namespace

TEST_F(ClearBulletsTest, TheEnemysShotsTakeTheirClearPicturesOnlyWithTheOption)
{
    // For the player's shots both names are the same, so the option must leave them alone. Bull3
    // is on both sides: made with 5 it changes from b5.png to b5_clear.png, made with 7 it stays
    // b7.png, so the class alone does not decide.
    struct Case {
        const char* what;
        std::function<BullBase*()> make;
        const char* game;
        const char* clear;
    } cases[] = {
        {"aimed shot", [this] { return Bull2::create(4, Vec2(240, 600), Vec2(240, 100), 3, &field, 0, false); }, "b4.png",
         "b4_clear.png"},
        {"stream shot", [this] { return Bull3::create(5, Vec2(240, 600), Vec2(200, 100), 3, &field); }, "b5.png",
         "b5_clear.png"},
        {"path shot", [this] { return Bull9::create(6, Vec2(240, 500), 10, &field); }, "b13.png", "b13_clear.png"},
        {"burst shot", [this] { return BullBase::create(9, &field); }, "b9.png", "b9_clear.png"},
        {"the player's shot", [this] { return Bull0::create(&field, 0, 240, 100); }, "b0.png", "b0.png"},
        {"the player's aimed shot", [this] { return Bull3::create(7, Vec2(240, 100), Vec2(240, 700), 9, &field); },
         "b7.png", "b7.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool clear : {false, true}) {
            // Set before the shot is made; a shot made earlier would have been built under the
            // other setting.
            GameSettings::shared().setClearBullets(clear);
            BullBase* b = c.make();
            ASSERT_NE(b, nullptr);
            place(b);
            EXPECT_TRUE(shows(b, clear ? c.clear : c.game)) << (clear ? "with" : "without") << " the option";
            // Measured from the game's own picture in both passes, so a clear picture of another
            // size fails here.
            Size game = SpriteFrameCache::getInstance().getSpriteFrameByName(c.game)->getOriginalSize();
            EXPECT_EQ(b->getContentSize().width, game.width) << "the same size either way";
            EXPECT_EQ(b->getContentSize().height, game.height);
        }
    }
}
