/*
 * Checks the two questions the on-screen code answers: what kind of thing a scene node is, and
 * which panel the player is facing. For the first, real units are built on the fixture's field,
 * placed, and handed to whatIsOnScreen. For the second, no scene is needed: a Look filled from a
 * table row stands in for the screen and panelUp reads it through the ScreenLook interface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/BattleTags.h"
#include "battle/GameLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/FieldFixture.h"
#include "hud/HelpLayer.h"
#include "hud/HudLayer.h"
#include "hud/ScoreBoard.h"
#include "menu/MenuWidgets.h"
#include "player/Hero.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull2.h"
#include "projectiles/BullMenoy.h"
#include "shell/OnScreen.h"

using namespace engine;

namespace {

class OnScreenTest : public FieldTest {};

TEST_F(OnScreenTest, TellsEachKindOfUnitFromTheRest)
{
    // Each row holds a factory, not a node, so a unit is made only when its turn comes and a
    // failure is reported under that row's name.
    struct Case {
        const char* name;
        std::function<Node*()> make;
        OnScreen seen;
    } cases[] = {
        {"the player's shot", [this] { return Bull0::create(&field, 0, 240, 100); }, OnScreen::OwnShot},
        {"an enemy's aimed shot", [this] { return Bull2::create(4, Vec2(100, 100), Vec2(100, 0), 5, &field, 0, false); },
         OnScreen::Shot},
        {"a shot both sides fire", [this] { return Bull3::create(5, Vec2(240, 600), Vec2(200, 100), 3, &field); },
         OnScreen::EitherShot},
        {"a coin", [this] { return BullMenoy::create(BullMenoy::kCoin, Vec2(100, 100), nullptr, &field); }, OnScreen::Coin},
        {"a power item", [this] { return BullMenoy::create(item::kPower, Vec2(100, 100), nullptr, &field); },
         OnScreen::Item},
        {"a plain sprite", [] { return Sprite::createWithSpriteFrameName("b4.png"); }, OnScreen::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = c.make();
        // A null here ends the whole test, so the remaining rows do not run.
        ASSERT_NE(node, nullptr);
        place(node);
        EXPECT_EQ(whatIsOnScreen(node), c.seen);
    }
    // A missing node is an accepted input and counts as Other.
    EXPECT_EQ(whatIsOnScreen(nullptr), OnScreen::Other);
}

TEST_F(OnScreenTest, APlaneIsTheBattlesOnlyWhenItCarriesTheHeroTag)
{
    // The hero below is created from a frame name, so its sheet is read in first.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("game/play0.plist");
    Hero* hero = Hero::createWithSpriteFrameName("p_0_0_0.png", false);
    ASSERT_NE(hero, nullptr);
    place(hero);
    EXPECT_EQ(whatIsOnScreen(hero), OnScreen::Other) << "a plane of no battle (a preview)";
    // Only the tag changes between the two checks, so it alone turns Other into Plane.
    hero->setTag(GameLayer::kHeroTag);
    EXPECT_EQ(whatIsOnScreen(hero), OnScreen::Plane);
    hero->setVisible(false);
    EXPECT_EQ(whatIsOnScreen(hero), OnScreen::Plane) << "going down, hidden, it is still the plane";
}

// A screen described by the tags a finger could press and those that show.
struct Look : ScreenLook {
    // A pressed tag also counts as showing, so shown needs to list only what is visible but cannot
    // be pressed, such as the prop button in the props row.
    std::set<int> pressed, shown;
    // Two separate facts: a plane can be on stage yet hidden, as in the revive, result and
    // going-down rows.
    bool onStage = false, planeUp = false;
    bool pressable(int tag) const override { return pressed.count(tag) > 0; }
    bool showing(int tag) const override { return shown.count(tag) > 0 || pressed.count(tag) > 0; }
    bool planeOnStage() const override { return onStage; }
    bool planeShowing() const override { return planeUp; }
};

// The suite is named apart from OnScreenTest because googletest does not let TEST and TEST_F share
// one suite name.
TEST(OnScreen, TellsThePanelUpByTheButtonsAFingerCouldPress)
{
    namespace menu = menu_widgets::tags;
    // Several rows share a tag on purpose, to fix which clue wins. The rank button alone means
    // Title, but with the collect button it means Gift; the pause button means Playing until the
    // help's close button joins it. The play-again tag reads as Result with a plane on stage and
    // as Ranking without one.
    struct Case {
        const char* name;
        std::set<int> pressed, shown;
        bool onStage, planeUp;
        Panel panel;
    } cases[] = {
        {"a switch: nothing to press", {}, {}, false, false, Panel::None},
        {"the gift over the title", {menu::kCollect, menu::kRankButton}, {}, false, false, Panel::Gift},
        {"the title", {menu::kRankButton, menu::kAboutButton}, {}, false, false, Panel::Title},
        {"the about page", {menu::kAboutBack}, {}, false, false, Panel::About},
        {"the score board", {score_board::kGoTag}, {}, false, false, Panel::Ranking},
        {"the selection", {menu::kGo, menu::kFirstPlaneBox + 2}, {}, false, false, Panel::Select},
        {"the props page", {menu::kGo}, {menu::kFirstPropButton}, false, false, Panel::Props},
        {"the tutorial", {HelpLayer::kCloseTag, HudLayer::kPauseButtonTag}, {}, true, true, Panel::Help},
        {"the revive offer", {kGiveUpButtonTag}, {}, true, false, Panel::Revive},
        {"the result board", {kPlayAgainButtonTag}, {}, true, false, Panel::Result},
        {"paused", {HudLayer::kResumeTag}, {}, true, true, Panel::Paused},
        {"the super-attack offer", {HudLayer::kBsBuyTag}, {}, true, true, Panel::Offer},
        {"playing", {HudLayer::kPauseButtonTag}, {}, true, true, Panel::Playing},
        {"the plane going down", {HudLayer::kPauseButtonTag}, {}, true, false, Panel::Waiting},
        {"a battle's tags with no plane are the menu's", {kPlayAgainButtonTag}, {}, false, false, Panel::Ranking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Look for each row keeps tags from carrying over.
        Look look;
        look.pressed = c.pressed;
        look.shown = c.shown;
        look.onStage = c.onStage;
        look.planeUp = c.planeUp;
        EXPECT_EQ(panelUp(look), c.panel);
    }
}

} // namespace
