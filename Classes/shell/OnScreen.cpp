/*
 * Tells what a node on screen stands for and which panel the player currently faces. Nodes are
 * sorted by their class, with a tag check for the plane; panels are recognised by which buttons
 * can be pressed, the first match winning.
 */
#include "shell/OnScreen.h"

#include "battle/BattleTags.h"
#include "battle/GameLayer.h"
#include "enemies/Robot.h"
#include "hud/HelpLayer.h"
#include "hud/HudLayer.h"
#include "hud/ScoreBoard.h"
#include "menu/GameMenu.h"
#include "menu/MenuWidgets.h"
#include "player/Hero.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull1.h"
#include "projectiles/Bull2.h"
#include "projectiles/Bull7.h"
#include "projectiles/BullMenoy.h"
#include "projectiles/Tip.h"

using namespace engine;

namespace {

OnScreen whatShotIs(Node* node)
{
    // Tip derives from BullBase, so without this test the letters of a pickup notice would count
    // as plain shots.
    if (dynamic_cast<Bull0*>(node) || dynamic_cast<Bull1*>(node) || dynamic_cast<Bull7*>(node) ||
        dynamic_cast<Tip*>(node))
        return OnScreen::OwnShot;
    return dynamic_cast<Bull3*>(node) ? OnScreen::EitherShot : OnScreen::Shot;
}

} // namespace

OnScreen whatIsOnScreen(Node* node)
{
    if (!node) return OnScreen::Other;
    // A Hero without the battle's hero tag is settled here as Other and does not reach the later
    // tests.
    if (dynamic_cast<Hero*>(node)) return node->getTag() == GameLayer::kHeroTag ? OnScreen::Plane : OnScreen::Other;
    if (dynamic_cast<Robot*>(node)) return OnScreen::Ship;
    // Asked before BullBase, so that a pickup is not taken for a shot.
    if (auto* pickup = dynamic_cast<BullMenoy*>(node))
        return pickup->getBtype() == BullMenoy::kCoin ? OnScreen::Coin : OnScreen::Item;
    if (dynamic_cast<BullBase*>(node)) return whatShotIs(node);
    return OnScreen::Other;
}

Panel panelUp(const ScreenLook& look)
{
    namespace menu = menu_widgets::tags;
    // With the plane on stage only battle panels are considered. The pause button comes last, so a
    // panel whose own button can be pressed wins even if the pause button still can be too.
    if (look.planeOnStage()) {
        if (look.pressable(HelpLayer::kCloseTag)) return Panel::Help;
        if (look.pressable(kReviveButtonTag) || look.pressable(kGiveUpButtonTag)) return Panel::Revive;
        if (look.pressable(kPlayAgainButtonTag)) return Panel::Result;
        if (look.pressable(HudLayer::kResumeTag)) return Panel::Paused;
        if (look.pressable(HudLayer::kBsDeclineTag) || look.pressable(HudLayer::kBsBuyTag)) return Panel::Offer;
        if (look.planeShowing() && look.pressable(HudLayer::kPauseButtonTag)) return Panel::Playing;
        // The plane is on stage, but no panel is open and it is not showing or the pause button
        // cannot be pressed.
        return Panel::Waiting;
    }
    if (look.pressable(menu::kCollect)) return Panel::Gift;
    if (look.pressable(menu::kAboutBack)) return Panel::About;
    if (look.pressable(score_board::kGoTag)) return Panel::Ranking;
    // The props page has a go button too: its prop cards tell it from the selection.
    if (look.pressable(menu::kGo) && look.showing(menu::kFirstPropButton)) return Panel::Props;
    // One pressable plane box is enough to mean the selection page.
    for (int i = 0; i < GameMenu::kPlanes; ++i)
        if (look.pressable(menu::kFirstPlaneBox + i)) return Panel::Select;
    if (look.pressable(menu::kRankButton)) return Panel::Title;
    return Panel::None;
}
