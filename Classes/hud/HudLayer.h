#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TouchGroup.h"

namespace engine {
class Layer;
class Node;
namespace ui {
class Button;
class CheckBox;
class DigitLabel;
class LoadingBar;
class Widget;
} // namespace ui
} // namespace engine

class HelpLayer;
class OptionsLayer;
class SimpleDPadDelegate;

// The battle HUD: score, coins, life, energy and the dialogs. It never
// changes the battle itself; every request goes through the battle layer's
// SimpleDPadDelegate, and the battle layer runs its frame step.
//
// A GUI root layer over the battlefield: only its buttons and open dialogs
// take touches, so a drag anywhere else still steers the plane. Dialogs are
// built the first time they are needed and then shown and hidden.
class HudLayer : public engine::ui::TouchGroup {
public:
    /// Super-attack purchases allowed in one battle.
    static constexpr int kSuperAttacksPerBattle = 5;
    /// Stored charges of the energy gauge, at most.
    static constexpr int kChargeCells = 3;
    /// The gauge fill that, passed, turns into a charge.
    static constexpr int kEnergyFull = 99;
    /// Where combo counters and energy orbs fly to: the energy gauge.
    static constexpr float kGaugeX = 140;
    static constexpr float kGaugeY = 760;

    // Widget tags of the layouts.
    static constexpr int kScoreTag = 6;
    static constexpr int kFirstCellTag = 9;
    static constexpr int kPauseButtonTag = 15;
    static constexpr int kLifeBarTag = 16;
    static constexpr int kLifeTrailTag = 216;
    static constexpr int kEnergyBarTag = 36;
    static constexpr int kBestPanelTag = 99;
    static constexpr int kBestLabelTag = 100;
    static constexpr int kBsButtonTag = 101;
    static constexpr int kBsLeftTag = 103;
    static constexpr int kMoneyTag = 114;
    static constexpr int kLowLifeTag = 131;
    static constexpr int kPercentTensTag = 40;
    static constexpr int kPercentUnitsTag = 41;
    static constexpr int kResumeTag = 25;
    static constexpr int kMenuTag = 27;
    static constexpr int kSoundTag = 30;
    static constexpr int kHelpTag = 31;
    static constexpr int kOptionsTag = 33;
    static constexpr int kBsTitleTag = 106;
    static constexpr int kBsBodyTag = 105;
    static constexpr int kBsDeclineTag = 107;
    static constexpr int kBsBuyTag = 108;

    /// A new HUD, autoreleased; null on failure.
    static HudLayer* create();
    bool init() override;

    virtual void setDelegate(SimpleDPadDelegate* d) { delegate = d; }
    SimpleDPadDelegate* getDelegate() const { return delegate; }
    /// Combo-point multiplier (1.3 with the faster-energy prop).
    virtual float getEneryAdd() const { return eneryAdd; }
    virtual void setEneryAdd(float factor) { eneryAdd = factor; }

    /// The HUD's frame step; the battle layer calls it first thing every frame, in every state.
    void update(float dt) override;
    /// Shows the battle's score; a new best also asks the battle for its record notice.
    virtual void updateScore(int score);
    /// Shows the coin balance.
    virtual void updateMenoy(int money);
    /// The life percentage the life bar moves to.
    virtual void updateLeft(int percent);
    /// Feeds the combo counter from a hit (0 points) or the combo item.
    virtual void updateBatterNum(const engine::Vec2& point, int points);
    /// Spends one stored charge of the energy gauge; false when none is shown.
    virtual bool energyConsumption();
    /// Resets the HUD for a new try.
    virtual void clearData();
    /// The wiped-out announcement and its coin pop-up.
    virtual void showWipedTake();
    /// The not-enough-coins notice over the super-attack offer (offer open only).
    virtual void showBuybsSure();
    /// Closes the offer after a successful purchase: the battle resumes and one use is gone.
    virtual void unShowBuybsSure();
    /// Pauses the battle (the pause button, or the application went to the background).
    virtual void pauseGame();
    /// The tutorial pages closed: they are removed and the battle starts or resumes.
    virtual void helpOverGame();
    /// The super-attack offer (while playing, or back from the notice).
    void showBuybs();

    // --- widget and animation call-backs ----------------------------------------
    /// The pause and super-attack buttons.
    void butnCallBack(engine::Node* sender);
    /// The pause panel's buttons and sound switch.
    void pauseCallBack(engine::Node* sender);
    /// The offer's and the notice's buttons.
    void bsCallBack(engine::Node* sender);
    /// A combo counter finished popping: the number flies off, the word turns into orbs.
    void updateBatter(engine::Node* node);
    /// An orb reached the gauge: its points go into the energy.
    void removeBatter(engine::Node* orb);
    /// A charge icon appears at the end of its fly-in.
    void showNode(engine::Node* icon);
    /// The percentage announcement.
    void showOverTake();
    /// The coin pop-up of the wiped-out announcement.
    void showWipedTakeMenoy();

    // --- state, for tools, traces and tests ---------------------------------------
    int getShownScore() const { return shownScore; }
    int getShownMoney() const { return shownMoney; }
    float getLifeTarget() const { return lifeTarget; }
    /// What the life bar and its trail show now (percent).
    int getLifeShown() const { return lifeShown; }
    int getTrailShown() const { return trailShown; }
    int getBsLeft() const { return bsLeft; }
    /// Combo points gathered and not yet shown.
    int getComboPoints() const { return comboPoints; }
    /// The energy gauge's fill (0..99).
    int getEnergy() const { return energy; }
    /// Charges stored in the energy gauge (0..3).
    int getCellsFull() const { return cellsFull; }
    /// Stores charges at once, icons included (a testing aid; no fly-in).
    void setCellsFull(int cells);
    /// Whether charge icon `index` (0..2) is shown.
    bool isCellShown(int index) const;
    /// Number of the next percentage announcement, and the time until it is due.
    int getOvertakeCount() const { return overtakeCount; }
    float getOvertakeInterval() const { return overtakeInterval; }
    bool isPauseShowing() const;
    bool isOfferShowing() const;
    bool isNoMoneyShowing() const;
    bool isLowLifeShowing() const;
    /// Whether the super-attack button takes touches (it is dimmed after the last purchase).
    bool isBsButtonActive() const;
    /// The help pages while they are open, or null.
    HelpLayer* getHelpLayer() const { return helpLayer; }
    bool isHelpShowing() const;
    /// The options screen opened from the pause panel, or null before its first use.
    OptionsLayer* getOptionsLayer() const { return optionsLayer; }
    /// The help pages' current page, or -1 when they are not open.
    int getHelpPage() const;
    /// The layer holding combo counters, orbs and coin pop-ups.
    engine::Layer* getComboLayer() const { return comboLayer; }
    engine::ui::Widget* getPausePanel() const { return pausePanel; }
    engine::ui::Widget* getOfferPanel() const { return bsOfferPanel; }
    engine::ui::Widget* getNoMoneyPanel() const { return noMoneyPanel; }

protected:
    HudLayer() = default;

private:
    // Building.
    void findWidgets(engine::ui::Widget* root);
    engine::ui::Widget* loadLayout(const char* path);
    void listen(engine::ui::Widget* root, int tag, void (HudLayer::*callback)(engine::Node*));
    engine::ui::Widget* buildPausePanel();
    void hidePause();
    engine::ui::Widget* buildBsPanel(bool notice);
    void openHelp(int showType);
    void openOptions();

    // Steps.
    void updateLeftData();
    void setLowLife(bool low);
    /// The low-life vignette pulsing, or steady with reduced flashing.
    void showLowLifeLook();
    void showCombo(const engine::Vec2& point, int points);
    void makeOrbs(engine::Node* word);
    /// A number drawn with character map `file` (cells from '0'), the map looked up once and kept in `kept`.
    static engine::Node* digits(const std::string& text, const char* file, engine::Size cell,
                                engine::RefPtr<engine::Texture2D>& kept);
    void alignCells();
    void flyInCell(int index);
    void showEnergy();
    void showBsLeft();

    // Dialogs.
    static void fadeIn(engine::ui::Widget* panel);
    static void fadeOutAndHide(engine::ui::Widget* panel);
    static void hide(engine::ui::Widget* panel);
    static bool isShowing(const engine::ui::Widget* panel);
    bool inState(int status) const;
    void command(int c);

    SimpleDPadDelegate* delegate = nullptr;
    float eneryAdd = 1.0f;
    float comboTimer = 0;
    float energyTimer = 0;
    float overtakeTimer = 0;
    float overtakeInterval = 20;
    float lifeStepTimer = 0;
    int comboPoints = 0;
    int overtakeCount = 0;
    int bsLeft = kSuperAttacksPerBattle;
    engine::ui::Widget* energyCells[kChargeCells] = {nullptr, nullptr, nullptr};
    engine::ui::DigitLabel* scoreLabel = nullptr;
    engine::ui::DigitLabel* moneyLabel = nullptr;
    engine::ui::DigitLabel* bestLabel = nullptr;
    engine::ui::LoadingBar* lifeBar = nullptr;
    engine::ui::LoadingBar* lifeTrailBar = nullptr;
    engine::ui::LoadingBar* energyBar = nullptr;
    engine::ui::Button* bsButton = nullptr;
    engine::ui::DigitLabel* bsLeftLabel = nullptr;
    float lifeTarget = 100;
    engine::ui::Widget* pausePanel = nullptr;
    engine::ui::Widget* announcePanel = nullptr;
    engine::ui::Widget* bsOfferPanel = nullptr;
    engine::ui::Widget* noMoneyPanel = nullptr;
    HelpLayer* helpLayer = nullptr;
    OptionsLayer* optionsLayer = nullptr; // a child of the HUD, made on first use
    engine::ui::Widget* lowLifeWarning = nullptr;
    engine::ui::Widget* bestPanel = nullptr;
    engine::Layer* comboLayer = nullptr;
    // Character maps of the combo counts and the wave bonus: the counts come with every few kills.
    engine::RefPtr<engine::Texture2D> comboDigits, bonusDigits;
    int energy = 0;
    int cellsFull = 0;

    // What the widgets show, kept also when a layout is missing.
    bool cellShown[kChargeCells] = {false, false, false};
    int lifeShown = 100;
    int trailShown = 100;
    bool lowLife = false;
    int shownScore = 0;
    int shownMoney = 0;
};
