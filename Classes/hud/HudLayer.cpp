#include "hud/HudLayer.h"

#include <algorithm>

#include "battle/GameTypes.h"
#include "persistence/UserInfo.h"

HudLayer* HudLayer::create()
{
    auto* hud = new HudLayer();
    if (hud->init()) {
        hud->autorelease();
        return hud;
    }
    hud->release();
    return nullptr;
}

bool HudLayer::init()
{
    if (!Layer::init()) return false;
    shownMoney = UserInfo::shareUserInfo()->money;
    return true;
}

void HudLayer::update(float dt)
{
    comboTimer += dt;
    energyTimer += dt;
    lifeStepTimer += dt;
    if (lifeStepTimer > 0.1f) lifeStepTimer = 0;
    if (delegate && delegate->getGameStatus() == kGamePlaying) {
        overtakeTimer += dt;
        if (overtakeTimer > overtakeInterval) overtakeTimer = 0;
    }
}

void HudLayer::updateScore(int score) { shownScore = score; }

void HudLayer::updateMenoy(int money) { shownMoney = money; }

void HudLayer::updateLeft(int percent) { lifeTarget = static_cast<float>(percent); }

void HudLayer::updateBatterNum(const engine::Vec2&, int) {}

bool HudLayer::energyConsumption()
{
    if (cellsFull <= 0) return false;
    cellsFull -= 1;
    return true;
}

void HudLayer::setCellsFull(int cells) { cellsFull = std::clamp(cells, 0, 3); }

void HudLayer::clearData()
{
    shownScore = 0;
    shownMoney = UserInfo::shareUserInfo()->money;
    comboTimer = 0;
    energyTimer = 0;
    lifeTarget = 100;
    cellsFull = 0;
    energy = 0;
    bsLeft = kSuperAttacksPerBattle;
    overtakeTimer = 0;
}

void HudLayer::showWipedTake() {}

void HudLayer::showBuybsSure()
{
    if (!delegate || delegate->getGameStatus() != kGameBsOffer) return;
    delegate->setGameStatus(kGameBsNoMoney);
}

void HudLayer::unShowBuybsSure()
{
    if (!delegate) return;
    delegate->setGameStatus(kGamePlaying);
    delegate->simpleDPadTouch(1);
    bsLeft -= 1;
}

void HudLayer::pauseGame()
{
    if (delegate && delegate->getGameStatus() == kGamePlaying) delegate->simpleDPadTouch(0);
}

void HudLayer::helpOverGame()
{
    if (delegate) delegate->simpleDPadTouch(1);
}
