#include "menu/GameMenu.h"

#include <string>

#include "GameVersion.h"
#include "battle/GameLayer.h"
#include "effects/SoundManger.h"
#include "engine/base/Log.h"
#include "engine/label/LabelTTF.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "menu/GameMenuLayer.h"
#include "menu/MenuWidgets.h"
#include "menu/OptionsLayer.h"
#include "persistence/GameSettings.h"
#include "persistence/ShowTextData.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"
#include "player/Plane.h"
#include "shell/ControlsText.h"
#include "shell/ExitGame.h"
#include "shell/LateAtlases.h"

using namespace engine;
using namespace menu_widgets;

namespace {

// Title page.
constexpr int kTitleHolder = 64;
constexpr int kExitButton = 61;
constexpr int kOptionsButton = 65;
// The options screen lies over every page of the menu.
constexpr int kOptionsZ = 100;
// The release number, between the card and the way back.
constexpr float kVersionX = 240, kVersionY = 145, kVersionFontSize = 18;
constexpr Color3B kVersionColour(170, 205, 235);
// Score board (its other parts: score_board).
constexpr int kBoardShineHolder = 7;
// Daily gift: the boxes of the streak's days 1..7 (the collect button is tags::kCollect).
constexpr int kFirstGiftDay = 165;
constexpr int kLastGiftDay = 171;

// The sparkle over the title's corner.
constexpr const char* kTitleSparkle = "particle/p1.plist";
const Vec2 kTitleSparklePos(340, 699);
// Over the pages, which are added after it: stars twinkle on the title's letters.
constexpr int kSparkleZ = 1;

// Skips a null widget, so a layout without that button still loads. The listener keeps a raw menu
// pointer, so it must not fire once the menu is gone.
void onRelease(ui::Widget* w, GameMenu* menu, void (GameMenu::*handler)(ui::Widget*))
{
    if (w) w->setReleaseListener([menu, handler](ui::Widget* sender) { (menu->*handler)(sender); });
}

} // namespace

GameMenu::GameMenu()
{
    // propStatus belongs to GameLayer rather than to one menu, so values from an earlier visit
    // would carry over without this reset.
    for (int& taken : GameLayer::propStatus) taken = 0;
}

GameMenu::~GameMenu()
{
    // Gives back the reference planeLoop() retained. The slot of a plane that was never chosen is
    // still null.
    for (Animation*& loop : planeLoops) safeRelease(loop);
}

GameMenu* GameMenu::create()
{
    auto* menu = new GameMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    // The menu is not autoreleased on this path, so the reference from new is given back by hand.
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
    // The menu never shows the help pages; the gift's and the score board's
    // pictures are read when either is opened, the planes' when their page
    // is (at once when the menu opens on it).
    for (const late_atlases::Atlas* atlas : {&late_atlases::kOutcomes, &late_atlases::kHelp[0], &late_atlases::kHelp[1]})
        leftOut.insert(leftOut.end(), {atlas->image, atlas->plist});
    if (!GameLayer::isShowPlay)
        for (const late_atlases::Atlas& atlas : late_atlases::kPlanes) leftOut.insert(leftOut.end(), {atlas.image, atlas.plist});
    ShowTextData::shareTxtData()->readShowData("showData.xml");
    return true;
}

void GameMenu::onEnter()
{
    guiLayer = GameMenuLayer::create();
    // Gives the layer its way back to the menu; with no menu set it passes each touch straight to
    // the widgets.
    guiLayer->setMenuLayer(this);
    addChild(guiLayer);
    if (ParticleSystem* sparkle = ParticleSystem::create(kTitleSparkle)) {
        sparkle->setPosition(kTitleSparklePos);
        guiLayer->addChild(sparkle, kSparkleZ);
    }
    // Has to come before showSelectLayer(), which hides only pages that already exist; a title
    // page built later would stay visible along with the selection.
    buildTitlePage();
    // The flag works once: it is cleared before the jump, so the next menu opens on the title
    // unless it is set again.
    if (GameLayer::isShowPlay) {
        // Back from a lost battle with play-again: straight to the planes.
        GameLayer::isShowPlay = false;
        showSelectLayer();
    }
    // Built after the other pages so that it is added last and lies over whichever one is showing.
    if (publicres::checkGift() == 1) buildGiftPanel();
    ui::LayoutAnimationManager::getInstance().play(kTitleKey, kEnterAnimation);
    GameBaseView::onEnter();
    // Starts the calls to update(), which returns at once until the selection page is visible.
    scheduleUpdate();
}

void GameMenu::buildTitlePage()
{
    mainPanel = loadPage(kTitleFile);
    if (!mainPanel) return;
    guiLayer->addWidget(mainPanel);
    addCentred(findWidget(mainPanel, kTitleHolder, "title"), shineSprite("m_name.png", "mn%d.png", 9));
    for (int tag : {tags::kRankButton, tags::kAboutButton, kExitButton, tags::kMusicBox, kOptionsButton})
        onRelease(findWidget(mainPanel, tag, "title"), this, &GameMenu::butnCallBack);
    // The box shows selected while the sound is off.
    if (auto* music = findAs<ui::CheckBox>(mainPanel, tags::kMusicBox, "title"))
        music->setSelectedState(!SoundManger::shareManger()->isEnabled());
}

void GameMenu::buildGiftPanel()
{
    late_atlases::loadNow(late_atlases::kOutcomes);
    giftPanel = loadPage(kGiftFile);
    if (!giftPanel) return;
    // Today's box is the day the streak reaches with this gift; a streak of
    // seven days or more keeps showing the last box.
    int today = kFirstGiftDay + UserInfo::shareUserInfo()->giftDays;
    if (today < kFirstGiftDay || today > kLastGiftDay) today = kLastGiftDay;
    for (int tag = kFirstGiftDay; tag <= kLastGiftDay; ++tag)
        if (auto* day = findAs<ui::CheckBox>(giftPanel, tag, "gift")) day->setSelectedState(tag == today);
    ui::Widget* collect = findWidget(giftPanel, tags::kCollect, "gift");
    onRelease(collect, this, &GameMenu::butnGiftCallBack);
    addCentred(collect, shineSprite("place.png", "mrl%d.png", 5));
    guiLayer->addWidget(giftPanel);
}

bool GameMenu::isTitleTapOpen() const
{
    // The gift panel is tested by pointer because collecting it clears the pointer, while pages
    // are merely hidden. Score board and selection need no test here, since showing either hides
    // mainPanel.
    return !giftPanel && mainPanel && mainPanel->isVisible() && !(aboutPanel && aboutPanel->isVisible());
}

const char* GameMenu::getPageName() const
{
    auto shown = [](const ui::Widget* page) { return page && page->isVisible(); };
    if (giftPanel) return "gift";
    if (shown(propsPanel)) return "props";
    if (shown(selectPanel)) return "select";
    if (shown(rankPanel)) return "ranking";
    if (shown(aboutPanel)) return "about";
    if (optionsLayer && optionsLayer->isOpen()) return "options";
    return "title";
}

void GameMenu::butnCallBack(ui::Widget* sender)
{
    // The gift panel lies over the title page until it is collected.
    if (giftPanel || !sender) return;
    playSound(sound::kButton);
    switch (sender->getTag()) {
    case tags::kRankButton:
        showRankPanel();
        break;
    case kExitButton:
        exitGame();
        break;
    case tags::kMusicBox:
        // The box toggles after this handler: selected (sound off) before the tap turns sound on.
        if (auto* box = dynamic_cast<ui::CheckBox*>(sender)) GameSettings::shared().setSoundOn(box->getSelectedState());
        break;
    case tags::kAboutButton:
        showAboutPanel();
        break;
    case kOptionsButton:
        showOptions();
        break;
    case score_board::kGoTag:
        showSelectLayer();
        break;
    case tags::kAboutBack:
        if (aboutPanel && aboutPanel->isVisible()) aboutPanel->setVisible(false);
        if (mainPanel) mainPanel->setVisible(true);
        break;
    default:
        break;
    }
}

void GameMenu::showRankPanel()
{
    if (mainPanel) mainPanel->setVisible(false);
    if (selectPanel) selectPanel->setVisible(false);
    late_atlases::loadNow(late_atlases::kOutcomes); // the board's pictures, if the gift has not read them
    if (rankPanel) {
        rankPanel->setVisible(true);
    } else if ((rankPanel = loadPage(score_board::kFile))) {
        ui::Widget* go = findWidget(rankPanel, score_board::kGoTag, "score board");
        onRelease(go, this, &GameMenu::butnCallBack);
        if (go) {
            go->setPressListener([this](ui::Widget* w) { butnDownCallBack(w); });
            go->setCancelListener([this](ui::Widget* w) { butnUpCallBack(w); });
        }
        const int* best = UserInfo::shareUserInfo()->highScores;
        for (int i = 0; i < score_board::kBestShown; ++i)
            if (auto* label = findAs<ui::DigitLabel>(rankPanel, score_board::kFirstBestTag + i, "score board"))
                label->setStringValue(std::to_string(best[i]));
        addCentred(findWidget(rankPanel, kBoardShineHolder, "score board"), shineSprite("place.png", "rate%d.png", 5));
        // The board shared with the result panel: outside a battle there is no flight to show.
        if (ui::Widget* flight = findWidget(rankPanel, score_board::kThisScoreTag, "score board")) flight->setVisible(false);
        if (ui::Widget* box = ui::helper::seekWidgetByName(rankPanel, "flightBox")) box->setVisible(false);
        guiLayer->addWidget(rankPanel);
        ui::LayoutAnimationManager::getInstance().play(score_board::kKey, kEnterAnimation);
    }
    playSound(sound::kPageOpened);
}

void GameMenu::showAboutPanel()
{
    if (aboutPanel) {
        aboutPanel->setVisible(true);
    } else if ((aboutPanel = loadPage(kAboutFile))) {
        onRelease(findWidget(aboutPanel, tags::kAboutBack, "about"), this, &GameMenu::butnCallBack);
        addVersionLabel(aboutPanel);
        guiLayer->addWidget(aboutPanel);
    }
    showControls(aboutPanel);
    if (mainPanel) mainPanel->setVisible(false);
}

void GameMenu::addVersionLabel(ui::Widget* page)
{
    ui::TextLabel* label = ui::TextLabel::create(std::string("Version ") + kGameVersion, "Arial", kVersionFontSize);
    if (!label) return;
    label->setName("version");
    label->setPosition(kVersionX, kVersionY);
    label->setColor(kVersionColour);
    page->addChild(label);
}

void GameMenu::showOptions()
{
    if (!optionsLayer) {
        optionsLayer = OptionsLayer::create();
        if (!optionsLayer) return;
        guiLayer->addChild(optionsLayer, kOptionsZ);
    }
    if (mainPanel) mainPanel->setVisible(false);
    optionsLayer->open([this] {
        if (!mainPanel) return;
        mainPanel->setVisible(true);
        // The sound may have been switched on the options screen.
        if (auto* music = findAs<ui::CheckBox>(mainPanel, tags::kMusicBox, "title"))
            music->setSelectedState(!SoundManger::shareManger()->isEnabled());
    });
}

void GameMenu::butnDownCallBack(ui::Widget* sender)
{
    if (!sender) return;
    auto& animations = ui::LayoutAnimationManager::getInstance();
    if (sender->getTag() == score_board::kGoTag) animations.stop(score_board::kKey, kEnterAnimation);
    else if (sender->getTag() == tags::kGo) animations.stop(kSelectKey, kEnterAnimation);
}

void GameMenu::butnUpCallBack(ui::Widget* sender)
{
    if (!sender) return;
    auto& animations = ui::LayoutAnimationManager::getInstance();
    if (sender->getTag() == score_board::kGoTag) animations.play(score_board::kKey, kEnterAnimation);
    else if (sender->getTag() == tags::kGo) animations.play(kSelectKey, kEnterAnimation);
}

void GameMenu::butnGiftCallBack(ui::Widget* sender)
{
    playSound(sound::kButton);
    if (!sender || sender->getTag() != tags::kCollect || !giftPanel) return;
    bool anyDay = false;
    for (int tag = kFirstGiftDay; tag <= kLastGiftDay && !anyDay; ++tag)
        if (auto* day = dynamic_cast<ui::CheckBox*>(findWidget(giftPanel, tag, "gift")))
            anyDay = day->getSelectedState();
    if (!anyDay) return;
    const char* text = ShowTextData::shareTxtData()->getShowTxt("getMenoy");
    std::string line = std::string(text ? text : "") + ":" + std::to_string(publicres::GetGift());
    if (LabelTTF* notice = publicres::tip(line.c_str())) addChild(notice);
    // Gone for good: the title page's buttons and tap work again.
    ui::Widget* panel = giftPanel;
    giftPanel = nullptr;
    panel->removeFromParent();
    if (!rankPanel) late_atlases::drop(late_atlases::kOutcomes); // nothing else on the menu shows them
}
