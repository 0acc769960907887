// The props page: five props in a scrolling list, bought with coins for the
// next battle, and the start of that battle. Coins go the moment a prop is
// taken; giving it back or leaving the page does not return them.
#include <algorithm>
#include <string>

#include "battle/GameLayer.h"
#include "engine/label/LabelTTF.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "menu/GameMenu.h"
#include "menu/GameMenuLayer.h"
#include "menu/MenuWidgets.h"
#include "persistence/ShowTextData.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"
#include "shell/GameLoadingScene.h"

using namespace engine;
using namespace menu_widgets;

namespace {

constexpr int kScrollBar = 1142;
// The indicator runs from 15 (list at the top) to 85 (at the bottom).
constexpr int kScrollBarTop = 15;
constexpr int kScrollBarRange = 70;

constexpr int kMenuScreen = 0, kBattleScreen = 1;

void switchScreen(int code)
{
    if (GameLoadingScene* loading = GameLoadingScene::shareLoading()) loading->changeScene(code);
}

} // namespace

void GameMenu::showFitLayer()
{
    if (selectPanel) selectPanel->setVisible(false);
    if (propsPanel) propsPanel->setVisible(true);
    else buildPropsPage();
    showMoney(propsPanel);
    playSound(sound::kPageOpened);
}

void GameMenu::buildPropsPage()
{
    propsPanel = loadPage(kPropsFile);
    if (!propsPanel) return;
    auto fit = [this](ui::Widget* w) { butnFitCallBack(w); };
    for (int tag = tags::kFirstPropButton; tag < tags::kFirstPropButton + kProps; ++tag)
        if (ui::Widget* b = findWidget(propsPanel, tag, "props")) b->setReleaseListener(fit);
    for (int tag : {tags::kGo, tags::kBack})
        if (ui::Widget* b = findWidget(propsPanel, tag, "props")) b->setReleaseListener(fit);
    propList = findAs<ui::ListView>(propsPanel, tags::kPropList, "props");
    if (propList) {
        propList->setEventListener([this](ui::ScrollView* list, ui::ScrollView::EventType type) {
            if (type == ui::ScrollView::EventType::Scrolling) butnScrollCallBack(list);
            else if (type == ui::ScrollView::EventType::ScrollToBottom) butnFitCallBack(list);
        });
    }
    propScrollBar = findAs<ui::Slider>(propsPanel, kScrollBar, "props");
    guiLayer->addWidget(propsPanel);
    ui::LayoutAnimationManager::getInstance().play(kPropsKey, kEnterAnimation);
}

void GameMenu::butnScrollCallBack(ui::Widget* sender)
{
    if (!propList || !propScrollBar) return;
    int percent = static_cast<int>(propList->getScrollPercent());
    propScrollBar->setPercent(percent * kScrollBarRange / 100 + kScrollBarTop);
}

void GameMenu::butnFitCallBack(ui::Widget* sender)
{
    if (!sender) return;
    int tag = sender->getTag();
    if (tag == tags::kGo) {
        startBattle();
        return;
    }
    bool isProp = tag >= tags::kFirstPropButton && tag < tags::kFirstPropButton + kProps;
    if (tag == tags::kBack) {
        // The menu is built afresh; coins paid for props on this page stay spent.
        switchScreen(kMenuScreen);
    } else if (isProp) {
        toggleProp(tag - tags::kFirstPropButton, sender);
    } else {
        return; // the list reaching its end: nothing to do
    }
    playSound(sound::kButton);
    showMoney(propsPanel);
}

void GameMenu::toggleProp(int prop, ui::Widget* sender)
{
    auto* button = dynamic_cast<ui::Button*>(sender);
    UserInfo* user = UserInfo::shareUserInfo();
    if (!propTaken[prop]) {
        playSound(sound::kPropTaken);
        if (user->money < propPrice[prop]) {
            if (LabelTTF* notice = publicres::tip(ShowTextData::shareTxtData()->getShowTxt("needMenoy")))
                guiLayer->addChild(notice);
            return;
        }
        if (button) button->loadTextures("haveEquip.png", "haveEquiped.png", "haveEquip.png");
        propTaken[prop] = 1;
        user->money -= propPrice[prop];
        return;
    }
    // Given back: the prop stays home, its coins are not returned.
    playSound(sound::kPropReturned);
    if (button) button->loadTextures("equip.png", "equiped.png", "equip.png");
    propTaken[prop] = 0;
}

void GameMenu::startBattle()
{
    // The list goes with the first start, so a second tap finds none.
    if (!propList) return;
    playSound(sound::kBattleStart);
    ui::ListView* list = propList;
    propList = nullptr;
    list->setVisible(false);
    list->setEnabled(false);
    list->removeFromParent();
    std::copy(std::begin(propTaken), std::end(propTaken), std::begin(GameLayer::propStatus));
    std::fill(std::begin(propTaken), std::end(propTaken), 0);
    UserInfo::shareUserInfo()->saveUserInfo();
    GameLayer::playerIndex = selectedPlane;
    switchScreen(kBattleScreen);
}
