/*
 * Builds the battle scene and the front menu and checks what they ask to preload, then checks the
 * state a new menu starts from. Prop flags, text data and the Director are shared by the whole
 * process, so the tests set or purge what they rely on first and reset the Director at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "persistence/ShowTextData.h"
#include "menu/GameMenu.h"
#include "shell/GameScene.h"

using namespace engine;

namespace {

// What each screen preloads, in order: every image comes before the atlas
// description that uses it.
TEST(ScreenResources, EachScreenListsItsFilesInPreloadOrder)
{
    // map/m0.jpg stands alone, with no atlas description after it; the other entries come as an
    // image followed by its plist.
    const std::vector<std::string> battle = {
        "map/m0.jpg", "map/sceneMap0.png", "map/sceneMap0.plist", "game/play0.png", "game/play0.plist",
        "game/play1.png", "game/play1.plist", "game/play2.png", "game/play2.plist", "bullet/gameBullet01.jpg",
        "bullet/gameBullet01.plist", "bullet/gameBullet00.png", "bullet/gameBullet00.plist", "enemy/enemyList.png",
        "enemy/enemyList.plist", "gameIng/gameIng0.png", "gameIng/gameIng0.plist", "rateLayer/rateLayer0.png",
        "rateLayer/rateLayer0.plist", "rateLayer/rateLayer1.png", "rateLayer/rateLayer1.plist",
        "rateLayer/rateLayer2.jpg", "rateLayer/rateLayer2.plist"};
    const std::vector<std::string> menu = {
        "menu/menu0.png", "menu/menu0.plist", "menu/menu1.jpg", "menu/menu1.plist", "menu/menu2.png",
        "menu/menu2.plist", "game/play0.png", "game/play0.plist", "game/play1.png", "game/play1.plist",
        "game/play2.png", "game/play2.plist", "rateLayer/rateLayer0.png", "rateLayer/rateLayer0.plist",
        "rateLayer/rateLayer1.png", "rateLayer/rateLayer1.plist", "rateLayer/rateLayer2.jpg",
        "rateLayer/rateLayer2.plist", "bullet/gameBullet00.png", "bullet/gameBullet00.plist"};

    GameScene* scene = GameScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getResList(), battle);
    GameMenu* front = GameMenu::create();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getResList(), menu);
    EXPECT_EQ(scene->getResIndex(), -2) << "the preloader starts before the list";
    Director::getInstance().reset();
}

// Props are bought for one battle: a menu built afresh has none taken, and it
// has the game's texts at hand for its notices.
TEST(ScreenResources, AFreshMenuHasNoPropsTakenAndItsTexts)
{
    FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    ShowTextData::purgeTxtData();
    // Marks the props as taken beforehand, so that the zeros checked below have to come from
    // building the menu and not from a fresh process.
    for (int& taken : GameLayer::propStatus) taken = 1;
    GameMenu* front = GameMenu::create();
    ASSERT_NE(front, nullptr);
    // The bound is written out here: a sixth prop would need it raised to be checked.
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE("prop " + std::to_string(p));
        EXPECT_EQ(GameLayer::propStatus[p], 0);
    }
    for (const char* key : {"needMenoy", "getMenoy"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(ShowTextData::shareTxtData()->getShowTxt(key), nullptr);
    }
    ShowTextData::purgeTxtData();
    Director::getInstance().reset();
}

} // namespace
