/*
 * Keeps the pickups lying on the battlefield, gathers those the hero reaches and turns item kinds
 * into effects. A pickup enters both the enemy layer and field.pickups; the collecting pass takes
 * it out of both, sums coins and hands other kinds to the battle layer. Power, score and life are
 * changed on the shared battlefield and hero, then mirrored to the HUD if there is one.
 */
#include "battle/Rewards.h"

#include <algorithm>
#include <cstdio>

#include "battle/GameLayer.h"
#include "player/Plane.h"
#include "effects/SoundManger.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/HudLayer.h"
#include "persistence/UserInfo.h"
#include "player/Hero.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet3.h"
#include "projectiles/Bull7.h"
#include "projectiles/BullBase.h"
#include "projectiles/Laser.h"
#include "projectiles/Tip.h"

using namespace engine;

namespace {

// Squared, to compare with distanceSquared without a root; a pickup exactly 50 away is not yet
// taken.
constexpr float kPickupRadiusSq = 50 * 50;
constexpr int kMaxPower = 7;
constexpr int kTopPowerBonus = 10;
constexpr int kComboBonus = 50;
constexpr int kNoticePieces = 4;
constexpr int kPickupZ = 100;

} // namespace

// --- pickups ----------------------------------------------------------------------

void Rewards::addPickup(Node* pickup)
{
    if (!pickup) return;
    field.enemyLayer->addChild(pickup, kPickupZ);
    field.pickups.pushBack(pickup);
}

void Rewards::menoyLogic()
{
    if (battle.getTickFlag() == 0 || field.pickups.empty()) return;
    collectPickups();
}

void Rewards::collectPickups()
{
    int coins = 0;
    // The index advances only past a pickup that stays, because swapRemove puts another one into
    // slot i that still has to be checked.
    for (std::size_t i = 0; i < field.pickups.size();) {
        Node* p = field.pickups[i];
        // A pickup that has left the running scene by other means only needs its list entry
        // dropped.
        if (!p->isRunning()) {
            field.pickups.swapRemove(i);
            continue;
        }
        if (!field.hero || p->getPosition().distanceSquared(field.hero->getPosition()) >= kPickupRadiusSq) {
            ++i;
            continue;
        }
        auto* pickup = dynamic_cast<BullBase*>(p);
        // A pickup that is not a BullBase counts as a coin. Kind and position are read before the
        // removal, after which the node may be gone.
        int kind = pickup ? pickup->getBtype() : item::kCoin;
        Vec2 at = p->getPosition(); // heard where it was picked up
        p->removeFromParent();
        field.pickups.swapRemove(i);
        if (kind == item::kCoin) {
            ++coins;
            SoundManger::shareManger()->playSoundAt(sound::kCoin, at);
        } else {
            battle.gameSlay(kind);
        }
    }
    // Coins are paid as one sum, so the money and the HUD change once per pass.
    if (coins == 0) return;
    UserInfo* user = UserInfo::shareUserInfo();
    user->addMoney(coins);
    if (field.hud) field.hud->updateMenoy(user->money);
}

void Rewards::raisePowerTo(int level)
{
    // Levels are climbed one at a time so that the plane hears of each: from 2 to 5 it is told 3,
    // 4 and 5. A target of 9 stops at 7, and one at or below the current level does nothing.
    for (int next = field.powerLevel + 1; next <= level && next <= kMaxPower; ++next) {
        field.powerLevel = next;
        if (Plane* plane = battle.getPlane()) plane->powerRaised(battle, field.powerLevel);
    }
}

void Rewards::applyItem(int kind)
{
    if (!field.hero) return;
    SoundManger* sounds = SoundManger::shareManger();
    switch (kind) {
    case item::kPower:
        sounds->playSound(sound::kPowerItem, false);
        if (field.powerLevel >= kMaxPower) {
            field.score += kTopPowerBonus;
            if (field.hud) field.hud->updateScore(field.score);
        } else {
            ++field.powerLevel;
            if (Plane* plane = battle.getPlane()) plane->powerRaised(battle, field.powerLevel);
        }
        break;
    case item::kRecordNotice: // shown once a battle
        // Returning here skips the notice, which a first pickup reaches through break.
        if (recordShown) return;
        recordShown = true;
        break;
    case item::kCombo:
        if (field.hud) field.hud->updateBatterNum(field.hero->getPosition(), kComboBonus);
        sounds->playSound(sound::kComboItem, false);
        break;
    case item::kRepair: {
        sounds->playSound(sound::kRepairItem, false);
        float total = field.hero->getLifeTotalPoints();
        // Restores a quarter of full life, capped at full: with 200 in total, 60 becomes 110 and
        // the HUD shows 55, while 170 stops at 200.
        field.hero->setLifePoints(std::min(total, field.hero->getLifePoints() + total / 4));
        if (field.hud) field.hud->updateLeft(static_cast<int>(field.hero->getLifePoints() * 100 / total));
        break;
    }
    case item::kShield:
        field.hero->doInvulnerability();
        // Shield and unknown kinds return, so no letter pieces fly for them.
        return;
    default:
        return;
    }
    showPickupNotice(kind);
}

// Four letter pieces hop over the hero and fly off.
void Rewards::showPickupNotice(int kind)
{
    // A piece that cannot be created is skipped and the others still appear.
    for (int i = 0; i < kNoticePieces; ++i)
        if (Tip* piece = Tip::create(kind - 1, i, field.hero->getPosition(), &battle)) field.enemyLayer->addChild(piece, kPickupZ);
}

// --- the slay attack ----------------------------------------------------------------
