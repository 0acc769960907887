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

constexpr float kPickupRadiusSq = 50 * 50;
constexpr int kMaxPower = 7;
constexpr int kTopPowerBonus = 10;
constexpr int kComboBonus = 50;
constexpr float kTurnSeconds = 0.1f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kWingScale = 0.5f;
constexpr float kWingDamage = 0.5f, kWingFullDamage = 1.0f;
constexpr int kNoticePieces = 4;
constexpr int kPickupZ = 100;

// Where each wing plane sits round the hero (w: its width), and how it tilts in the slay attack.
struct WingPlace {
    int tag;
    float xOffSign, xOffMargin; // XOff = sign * w / 2 + margin
    float yOff;
    float slideWidths, slideX, slideY; // slides to (widths * w + x, y)
    float tilt;
};
constexpr WingPlace kWings[4] = {
    {300, 1, 20, -60, 1, 20, 0, 15},
    {100, -1, -20, -60, 0, -20, 0, -15},
    {100, -1, 20, 60, 0, 20, 100, 15},
    {100, 1, -20, 60, 1, -20, 100, -15},
};

void turn(Node* n, float degrees)
{
    if (n) n->runAction(RotateTo::create(kTurnSeconds, degrees));
}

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
    for (std::size_t i = 0; i < field.pickups.size();) {
        Node* p = field.pickups[i];
        if (!p->isRunning()) {
            field.pickups.swapRemove(i);
            continue;
        }
        if (!field.hero || p->getPosition().distanceSquared(field.hero->getPosition()) >= kPickupRadiusSq) {
            ++i;
            continue;
        }
        auto* pickup = dynamic_cast<BullBase*>(p);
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
    if (coins == 0) return;
    UserInfo* user = UserInfo::shareUserInfo();
    user->addMoney(coins);
    if (field.hud) field.hud->updateMenoy(user->money);
}

void Rewards::raisePowerTo(int level)
{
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
        field.hero->setLifePoints(std::min(total, field.hero->getLifePoints() + total / 4));
        if (field.hud) field.hud->updateLeft(static_cast<int>(field.hero->getLifePoints() * 100 / total));
        break;
    }
    case item::kShield:
        field.hero->doInvulnerability();
        return;
    default:
        return;
    }
    showPickupNotice(kind);
}

// Four letter pieces hop over the hero and fly off.
void Rewards::showPickupNotice(int kind)
{
    for (int i = 0; i < kNoticePieces; ++i)
        if (Tip* piece = Tip::create(kind - 1, i, field.hero->getPosition(), &battle)) field.enemyLayer->addChild(piece, kPickupZ);
}

// --- the slay attack ----------------------------------------------------------------

// --- wing planes -----------------------------------------------------------------------

Hero* Rewards::makeWing(int k)
{
    char frame[32];
    std::snprintf(frame, sizeof frame, "p_%d_0_0.png", battle.getPlane() ? battle.getPlane()->artIndex() : GameLayer::playerIndex);
    Hero* wing = Hero::createWithSpriteFrameName(frame, false);
    if (!wing) return nullptr;
    const WingPlace& place = kWings[k];
    wing->setScale(kWingScale);
    wing->setTag(place.tag);
    wing->updateAnimationList(field.hero->getAnimations());
    Size s = wing->getContentSize();
    wing->setPosition(s.width * 0.5f, s.height * 0.5f); // the hero's centre, as its child
    wing->setXOff(place.xOffSign * s.width * 0.5f + place.xOffMargin);
    wing->setYOff(place.yOff);
    wing->runAction(EaseBackInOut::create(
        MoveTo::create(kSlideSeconds, Vec2(place.slideWidths * s.width + place.slideX, place.slideY))));
    wing->setDamage(kWingDamage);
    field.hero->addChild(wing);
    return wing;
}

void Rewards::createAttach(int index, int mode)
{
    if (!field.hero || index < 0) return;
    int k = index / 2;
    auto wingAt = [this](int w) { return w < static_cast<int>(field.attachPlanes.size()) ? dynamic_cast<Hero*>(field.attachPlanes[w]) : nullptr; };
    if (index % 2 == 1) {
        if (Hero* wing = wingAt(k)) wing->setDamage(kWingFullDamage);
        return;
    }
    if (k > 3) return;
    Laser* laser = battle.getLaser(k);
    if (k == 0) {
        Hero* wing = wingAt(0);
        if (mode == 0) return;
        float to = mode == 1 ? kWings[0].tilt : 0;
        turn(wing, to);
        turn(laser, to);
        return;
    }
    Hero* wing = wingAt(k);
    if (!wing) {
        wing = makeWing(k);
        if (!wing) return;
        field.attachPlanes.pushBack(wing);
    } else if (mode == 2) {
        // A wing stays after the slay only once the power level has earned it.
        if (field.powerLevel <= 2 * k - 1) {
            wing->setVisible(false);
            wing->setRotation(0);
        }
    } else {
        wing->setVisible(true);
    }
    if (mode == 1) {
        turn(wing, kWings[k].tilt);
        turn(laser, kWings[k].tilt);
    } else if (mode == 2 && wing->isVisible()) {
        turn(wing, 0);
        turn(laser, 0);
    }
}

void Rewards::initWingPlane()
{
    Hero* wing = makeWing(0);
    if (!wing) return;
    field.attachPlanes.clear();
    field.attachPlanes.pushBack(wing);
    field.hero->setSlayList(&field.attachPlanes);
}
