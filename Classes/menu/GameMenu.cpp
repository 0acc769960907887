#include "menu/GameMenu.h"

#include "battle/GameLayer.h"
#include "persistence/ShowTextData.h"

GameMenu::GameMenu()
{
    for (int& taken : GameLayer::propStatus) taken = 0;
}

GameMenu* GameMenu::create()
{
    auto* menu = new GameMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    menu->release();
    return nullptr;
}

bool GameMenu::init()
{
    if (!GameBaseView::init()) return false;
    resList = {"menu/menu0.png", "menu/menu0.plist", "menu/menu1.jpg", "menu/menu1.plist",
               "menu/menu2.png", "menu/menu2.plist"};
    addPlaneAtlases();
    for (const char* f : {"rateLayer/rateLayer0.png", "rateLayer/rateLayer0.plist", "rateLayer/rateLayer1.png",
                          "rateLayer/rateLayer1.plist", "rateLayer/rateLayer2.jpg", "rateLayer/rateLayer2.plist",
                          "bullet/gameBullet00.png", "bullet/gameBullet00.plist"})
        resList.emplace_back(f);
    ShowTextData::shareTxtData()->readShowData("showData.xml");
    return true;
}
