#include "shell/OnScreen.h"

#include "battle/GameLayer.h"
#include "enemies/Robot.h"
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
    if (dynamic_cast<Bull0*>(node) || dynamic_cast<Bull1*>(node) || dynamic_cast<Bull7*>(node) ||
        dynamic_cast<Tip*>(node))
        return OnScreen::OwnShot;
    return dynamic_cast<Bull3*>(node) ? OnScreen::EitherShot : OnScreen::Shot;
}

} // namespace

OnScreen whatIsOnScreen(Node* node)
{
    if (!node) return OnScreen::Other;
    if (dynamic_cast<Hero*>(node)) return node->getTag() == GameLayer::kHeroTag ? OnScreen::Plane : OnScreen::Other;
    if (dynamic_cast<Robot*>(node)) return OnScreen::Ship;
    if (auto* pickup = dynamic_cast<BullMenoy*>(node))
        return pickup->getBtype() == BullMenoy::kCoin ? OnScreen::Coin : OnScreen::Item;
    if (dynamic_cast<BullBase*>(node)) return whatShotIs(node);
    return OnScreen::Other;
}
