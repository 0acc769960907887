#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/RefPtr.h"
#include "shell/GameBaseView.h"

class Plane;

namespace engine {
class Animation;
class Node;
class Sprite;
class SpriteBatchNode;
namespace ui {
class CheckBox;
class ListView;
class Slider;
class Widget;
} // namespace ui
} // namespace engine

class GameMenuLayer;
class OptionsLayer;

// The front-end screen: the title page with its bottom bar (score board,
// about, exit, music switch), the daily gift laid over it on the first visit
// of a day, the plane selection where each plane is previewed firing in a
// small frame, and the props page that spends coins and starts the battle.
// Every page is a layout tree on one GUI layer, made on first use and then
// only shown or hidden. A new menu is built for every visit.
class GameMenu : public GameBaseView {
public:
    /// The planes to choose from, and the props on offer.
    static constexpr int kPlanes = 3;
    static constexpr int kProps = 5;
    /// Coins each prop costs (armour, extra life, faster energy, stronger bullets, better drops).
    static constexpr int kPropPrice[kProps] = {1500, 2000, 2500, 5000, 3500};
    /// Title-page taps above this height (layer space) open the plane selection.
    static constexpr float kTitleTapMinY = 70;

    /// A new menu screen listing the menu's atlases, autoreleased; null on failure.
    static GameMenu* create();
    bool init() override;
    void onEnter() override;
    /// The preview planes' fire, while the selection page shows.
    void update(float dt) override;

    // --- widget handlers (each acts by the touched widget's tag) -------------
    /// Title page, score board and about page.
    void butnCallBack(engine::ui::Widget* sender);
    /// Plane selection page.
    void butnSelectCallBack(engine::ui::Widget* sender);
    /// A go button pressed: its beckoning stops.
    void butnDownCallBack(engine::ui::Widget* sender);
    /// A go button's press cancelled: it beckons again.
    void butnUpCallBack(engine::ui::Widget* sender);
    /// The daily gift's collect button.
    void butnGiftCallBack(engine::ui::Widget* sender);
    /// Props page: take or give back a prop, start the battle, back.
    void butnFitCallBack(engine::ui::Widget* sender);
    /// The props list moved: its position indicator follows.
    void butnScrollCallBack(engine::ui::Widget* sender);

    // --- pages and preview ---------------------------------------------------
    /// Shows the plane selection (built on first use), with the coin balance.
    void showSelectLayer();
    /// Shows the props page (built on first use), with the coin balance.
    void showFitLayer();
    /// Flies the shown preview plane out and plane `plane` in.
    void createHero(int plane);
    /// A side cannon shot of the preview at (x, y), with its trail.
    void createBullet0(float x, float y);
    /// Plane 0's weaving twin streams, one pair per 0.05 s.
    void showPlay0Bullet();
    /// Starts a plane box's glow loop.
    void changeShowPlayer(engine::Node* glow);
    /// The preview plane has arrived: it may fire.
    void startFire();

    /// True while a title-page tap opens the selection: no gift panel, the
    /// title shown and the about page not.
    bool isTitleTapOpen() const;
    /// The page in front, for traces: "gift", "props", "select", "ranking", "about" or "title".
    const char* getPageName() const;

    // --- read by tools and tests -------------------------------------------
    GameMenuLayer* getGuiLayer() const { return guiLayer; }
    engine::ui::Widget* getMainPanel() const { return mainPanel; }
    engine::ui::Widget* getGiftPanel() const { return giftPanel; }
    engine::ui::Widget* getAboutPanel() const { return aboutPanel; }
    OptionsLayer* getOptionsLayer() const { return optionsLayer; }
    engine::ui::Widget* getRankPanel() const { return rankPanel; }
    engine::ui::Widget* getSelectPanel() const { return selectPanel; }
    engine::ui::Widget* getPropsPanel() const { return propsPanel; }
    engine::ui::ListView* getPropList() const { return propList; }
    int getSelectedPlane() const { return selectedPlane; }
    int getPropTaken(int prop) const { return prop >= 0 && prop < 5 ? propTaken[prop] : 0; }
    engine::Sprite* getPreviewPlane() const { return previewPlane.get(); }
    engine::Sprite* getPreviewTarget() const { return previewTarget.get(); }
    engine::SpriteBatchNode* getPreviewBatch() const { return previewBatch; }
    engine::ui::Widget* getPreviewFrame() const { return previewFrame; }
    bool isFireStarted() const { return fireStarted; }

    // --- the preview's fire, which the shown plane runs (player/Plane) -------
    /// Where the preview's guns fire from, and the opacity of its faint shots.
    static constexpr float kPreviewGunX = 100, kPreviewGunY = 100;
    static constexpr uint8_t kPreviewFaintOpacity = 200;
    /// The preview's two fire timers (the page itself advances the first one every frame).
    float& previewBurstTimer() { return burstTimer; }
    float& previewShotTimer() { return shotTimer; }
    /// The plane the preview shows, or null.
    Plane* getPreviewedPlane() const { return previewedPlane.get(); }

protected:
    /// Props are bought for one battle: a new menu starts with none taken.
    GameMenu();
    ~GameMenu() override;

private:
    // Title page and its dialogs (GameMenu.cpp).
    void buildTitlePage();
    void buildGiftPanel();
    void showRankPanel();
    void showAboutPanel();
    /// The release number on the about page.
    void addVersionLabel(engine::ui::Widget* page);
    void showOptions();
    // Selection page (GameMenuPages.cpp).
    void buildSelectPage();
    void buildPlaneBox(int plane);
    void selectPlane(int plane);
    engine::Animation* planeLoop(int plane);
    void showPlaneTarget(bool shown);
    void showMoney(engine::ui::Widget* page);
    // Props page (GameMenuProps.cpp).
    void buildPropsPage();
    void toggleProp(int prop, engine::ui::Widget* button);
    void startBattle();

    GameMenuLayer* guiLayer = nullptr;
    engine::ui::Widget* mainPanel = nullptr;
    engine::ui::Widget* giftPanel = nullptr;
    engine::ui::Widget* aboutPanel = nullptr;
    OptionsLayer* optionsLayer = nullptr; // a child of guiLayer, made on first use
    engine::ui::Widget* rankPanel = nullptr;
    engine::ui::Widget* selectPanel = nullptr;
    engine::ui::Widget* propsPanel = nullptr;
    engine::ui::CheckBox* planeBoxes[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* planePortraits[3] = {nullptr, nullptr, nullptr};
    engine::Animation* planeLoops[3] = {nullptr, nullptr, nullptr}; // counted references
    int selectedPlane = 0;
    engine::ui::Widget* previewFrame = nullptr;
    engine::SpriteBatchNode* previewBatch = nullptr;
    engine::RefPtr<engine::Sprite> previewPlane;
    engine::RefPtr<engine::Sprite> previewTarget;
    std::unique_ptr<Plane> previewedPlane; // the plane previewPlane shows
    bool fireStarted = false;
    float burstTimer = 0;
    float shotTimer = 0;
    float spreadA = 0;
    float spreadB = 0;
    bool spreadAUp = true;
    bool spreadBUp = false;
    int propTaken[5] = {0, 0, 0, 0, 0};
    int propPrice[5] = {kPropPrice[0], kPropPrice[1], kPropPrice[2], kPropPrice[3], kPropPrice[4]};
    engine::ui::ListView* propList = nullptr;
    engine::ui::Slider* propScrollBar = nullptr;
};
