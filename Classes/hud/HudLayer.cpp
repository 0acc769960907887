/*
 * Builds the battle HUD from its layouts, keeps the values it shows and steps them each frame.
 * init() loads the main layout and findWidgets() fills the widget pointers; any of these may stay
 * null, so they are tested before use while the values live on in plain fields. update() runs the
 * timers behind the life bar and the percentage announcement, and steps the help pages while they
 * are visible. The battle is reached through inState() and command(), which answer false or do
 * nothing without a delegate. clearData() prepares the same HUD for a new try.
 */
#include "hud/HudLayer.h"

#include <algorithm>
#include <string>

#include "battle/BattleCodes.h"
#include "battle/GameTypes.h"
#include "engine/scene/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UIHelper.h"
#include "hud/HelpLayer.h"
#include "hud/HudLayouts.h"
#include "persistence/GameSettings.h"
#include "persistence/UserInfo.h"

using namespace engine;

namespace {

// The life bars step ten times a second.
constexpr float kLifeStepSeconds = 0.1f;
// A drop bigger than this slides down this much per step.
constexpr int kLifeSlide = 5;
// Under this percentage the low-life vignette throbs.
constexpr int kLowLifePercent = 30;

// The widget with `tag` below `root` if it is a T; a log line names what is missing.
template <class T>
T* findTagged(ui::Widget* root, int tag, const char* what)
{
    // A missing widget and one of the wrong type both give null here, so callers need only one
    // test.
    auto* w = dynamic_cast<T*>(ui::helper::seekWidgetByTag(root, tag));
    if (!w) log("HUD: the layout has no %s (tag %d)", what, tag);
    return w;
}

} // namespace

void hudShowNumber(ui::DigitLabel* label, int value)
{
    if (label) label->setStringValue(std::to_string(value));
}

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
    if (!TouchGroup::init()) return false;
    // Without its layout the HUD still keeps score, energy and the battle
    // state; it only has nothing to show them with.
    if (ui::Widget* root = loadLayout(hudlayout::kHud)) {
        addWidget(root);
        ui::LayoutAnimationManager::getInstance().play(hudlayout::kHudKey, "Animation0");
        findWidgets(root);
    }
    UserInfo* user = UserInfo::shareUserInfo();
    hudShowNumber(bestLabel, user->highScores[0]);
    comboLayer = Layer::create();
    addChild(comboLayer, 0);
    announcePanel = loadLayout(hudlayout::kAnnounce);
    if (announcePanel) addWidget(announcePanel);
    updateMenoy(user->money);
    if (user->helpDone == 0) openHelp(0);
    return true;
}

ui::Widget* HudLayer::loadLayout(const char* path)
{
    ui::Widget* root = ui::LayoutReader::getInstance().widgetFromJsonFile(path);
    if (!root) logError("HUD: layout \"%s\" could not be read; the HUD goes without it", path);
    return root;
}

void HudLayer::listen(ui::Widget* root, int tag, void (HudLayer::*callback)(Node*))
{
    ui::Widget* w = root ? ui::helper::seekWidgetByTag(root, tag) : nullptr;
    if (!w) {
        log("HUD: no button with tag %d to listen to", tag);
        return;
    }
    // The listener keeps a bare this, so a widget wired here must not outlive the HUD.
    w->setReleaseListener([this, callback](ui::Widget* sender) { (this->*callback)(sender); });
}

void HudLayer::findWidgets(ui::Widget* root)
{
    // The icons have consecutive tags from kFirstCellTag: 9, 10 and 11.
    for (int i = 0; i < kChargeCells; ++i) energyCells[i] = findTagged<ui::Widget>(root, kFirstCellTag + i, "charge icon");
    scoreLabel = findTagged<ui::DigitLabel>(root, kScoreTag, "score label");
    moneyLabel = findTagged<ui::DigitLabel>(root, kMoneyTag, "coin label");
    bestLabel = findTagged<ui::DigitLabel>(root, kBestLabelTag, "best-score label");
    lifeBar = findTagged<ui::LoadingBar>(root, kLifeBarTag, "life bar");
    lifeTrailBar = findTagged<ui::LoadingBar>(root, kLifeTrailTag, "life trail");
    energyBar = findTagged<ui::LoadingBar>(root, kEnergyBarTag, "energy gauge");
    bsButton = findTagged<ui::Button>(root, kBsButtonTag, "super-attack button");
    bsLeftLabel = findTagged<ui::DigitLabel>(root, kBsLeftTag, "super-attack uses label");
    lowLifeWarning = findTagged<ui::Widget>(root, kLowLifeTag, "low-life warning");
    bestPanel = findTagged<ui::Widget>(root, kBestPanelTag, "best-score panel");
    listen(root, kPauseButtonTag, &HudLayer::butnCallBack);
    listen(root, kBsButtonTag, &HudLayer::butnCallBack);
    // Hidden to agree with cellShown, which starts all false.
    for (ui::Widget* cell : energyCells)
        if (cell) cell->setVisible(false);
}

// --- frame step ---------------------------------------------------------------------

void HudLayer::update(float dt)
{
    comboTimer += dt;
    energyTimer += dt;
    lifeStepTimer += dt;
    if (lifeStepTimer > kLifeStepSeconds) {
        // Set to zero, not reduced by the interval, so a slow frame of half a second still makes
        // one life step, not five.
        lifeStepTimer = 0;
        updateLeftData();
    }
    // Time spent paused or in a dialog does not count towards the next announcement.
    if (inState(kGamePlaying)) {
        overtakeTimer += dt;
        if (overtakeTimer > overtakeInterval) {
            overtakeTimer = 0;
            showOverTake();
        }
    }
    if (helpLayer && helpLayer->isVisible()) helpLayer->update(dt);
}

// The bar moves first because the trail chases the new lifeShown. After a drop from 100 to 60 the
// bar arrives in 8 steps, while the trail stands at 92 and drains for 32 more.
void HudLayer::updateLeftData()
{
    int target = static_cast<int>(lifeTarget);
    // A gap of exactly 5 is closed in one go, as is any rise, so the bar never slides past its
    // target.
    if (lifeShown - target > kLifeSlide) lifeShown -= kLifeSlide;
    else lifeShown = target;
    // Judged by what the bar shows, not by the target, so the warning waits for the slide. 30 is
    // not yet low, 29 is.
    setLowLife(lifeShown < kLowLifePercent);
    // The trail shows how much was just lost, draining a point per step.
    if (trailShown < lifeShown) trailShown = lifeShown;
    else if (trailShown > lifeShown) trailShown -= 1;
    if (lifeBar) lifeBar->setPercent(lifeShown);
    if (lifeTrailBar) lifeTrailBar->setPercent(trailShown);
}

void HudLayer::setLowLife(bool low)
{
    // updateLeftData() calls this at every life step; without this test the animation would be
    // started again each time.
    if (low == lowLife) return;
    // Stored before the widget test, so isLowLifeShowing() is right even without the layout.
    lowLife = low;
    if (!lowLifeWarning) return;
    lowLifeWarning->setVisible(low);
    showLowLifeLook();
}

void HudLayer::showLowLifeLook()
{
    if (!lowLifeWarning) return;
    auto& animations = ui::LayoutAnimationManager::getInstance();
    // Reduced flashing: the vignette stays, steady, instead of pulsing.
    bool calm = GameSettings::shared().reducedFlashing();
    if (lowLife && !calm) {
        animations.play(hudlayout::kHudKey, "Animation1");
        return;
    }
    // Reached when life has recovered and also when it is low with reduced flashing. The steady
    // opacity is set after the stop, so the pulse cannot change it afterwards.
    animations.stop(hudlayout::kHudKey, "Animation1");
    if (calm) lowLifeWarning->setOpacity(GameSettings::kCalmOpacity);
}

// --- labels -----------------------------------------------------------------------

void HudLayer::updateScore(int score)
{
    shownScore = score;
    hudShowNumber(scoreLabel, score);
    // highScores[0] is only read here, so the notice is requested at every call with a score above
    // it, not just at the first.
    if (score > UserInfo::shareUserInfo()->highScores[0]) {
        hudShowNumber(bestLabel, score);
        command(hudCommand::kRecordNotice);
    }
}

void HudLayer::updateMenoy(int money)
{
    shownMoney = money;
    hudShowNumber(moneyLabel, money);
}

// Only sets the goal; updateLeftData() moves the bar there.
void HudLayer::updateLeft(int percent) { lifeTarget = static_cast<float>(percent); }

void HudLayer::showBsLeft() { hudShowNumber(bsLeftLabel, bsLeft); }

// --- a new try --------------------------------------------------------------------

void HudLayer::clearData()
{
    shownScore = 0;
    hudShowNumber(scoreLabel, 0);
    updateMenoy(UserInfo::shareUserInfo()->money);
    comboTimer = 0;
    comboPoints = 0;
    energyTimer = 0;
    lifeTarget = 100;
    setCellsFull(0);
    // Set together with the target, so the bar starts full without a slide. trailShown needs no
    // reset, as the next life step lifts it to lifeShown.
    lifeShown = 100;
    if (lifeBar) lifeBar->setPercent(lifeShown);
    energy = 0;
    // Stopped before showEnergy(), so that an action still running does not move the emptied
    // gauge.
    if (energyBar) energyBar->stopAllActions();
    showEnergy();
    if (bsButton) {
        bsButton->setBright(true);
        bsButton->setTouchEnabled(true);
    }
    bsLeft = kSuperAttacksPerBattle;
    showBsLeft();
    hidePause();
    if (helpLayer) comboLayer->removeAllChildren();
    setLowLife(false);
    overtakeTimer = 0;
    overtakeCount = 1;
    // The first announcement after a reset is due in 60 to 65 seconds of play; a HUD that was
    // never reset uses the field's initial 20.
    overtakeInterval = 60 + 5 * randomFraction();
    ui::LayoutAnimationManager::getInstance().play(hudlayout::kHudKey, "Animation0");
}

// --- state for tools ------------------------------------------------------------------

bool HudLayer::isCellShown(int index) const { return index >= 0 && index < kChargeCells && cellShown[index]; }

bool HudLayer::isLowLifeShowing() const { return lowLife; }

// Without a button widget the remaining uses alone decide.
bool HudLayer::isBsButtonActive() const { return bsLeft > 0 && (!bsButton || bsButton->isTouchEnabled()); }

bool HudLayer::inState(int status) const { return delegate && delegate->getGameStatus() == status; }

void HudLayer::command(int c)
{
    if (delegate) delegate->simpleDPadTouch(c);
}
