// The HUD's buttons and dialogs: pause panel, help pages, the super-attack
// offer and the not-enough-coins notice.
#include "battle/BattleCodes.h"
#include "battle/GameTypes.h"
#include "effects/SoundManger.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/UIHelper.h"
#include "hud/HelpLayer.h"
#include "hud/HudLayer.h"
#include "hud/HudLayouts.h"
#include "menu/OptionsLayer.h"
#include "persistence/GameSettings.h"
#include "shell/LateAtlases.h"

using namespace engine;

namespace {

// Dialogs fade in and out this fast.
constexpr float kFadeSeconds = 0.1f;
// Action tag of a dialog's fade, so a new one replaces it.
constexpr int kFadeAction = 0x4846;

void click() { SoundManger::shareManger()->playSound(sound::kButton, false); }

} // namespace

// --- HUD buttons -------------------------------------------------------------------

void HudLayer::butnCallBack(Node* sender)
{
    // The click sounds before any check, so a press that is then ignored is still heard.
    click();
    if (!inState(kGamePlaying) || !sender) return;
    // The offer also needs the hero in kActionNormal, while pausing needs only a running battle.
    // inState() is false without a delegate, so past the check above delegate can be used
    // untested.
    if (sender->getTag() == kPauseButtonTag) pauseGame();
    else if (sender->getTag() == kBsButtonTag && delegate->getHeroStatus() == kActionNormal) showBuybs();
}

// --- pause panel --------------------------------------------------------------------

void HudLayer::pauseGame()
{
    // Tested here as well as in butnCallBack, because pauseGame() is public and can be called
    // without the button; outside kGamePlaying it does nothing.
    if (!inState(kGamePlaying)) return;
    if (!pausePanel) pausePanel = buildPausePanel();
    if (pausePanel) {
        // A selected box means silence, hence the negation. It is set at every opening, not once
        // when built, since the panel is kept between pauses.
        if (auto* box = dynamic_cast<ui::CheckBox*>(ui::helper::seekWidgetByTag(pausePanel, kSoundTag)))
            box->setSelectedState(!SoundManger::shareManger()->isEnabled());
        pausePanel->setVisible(true);
        auto& animations = ui::LayoutAnimationManager::getInstance();
        for (const char* name : {"out", "light", "pause"}) animations.play(hudlayout::kPauseKey, name);
    }
    // Sent even when the panel could not be loaded, so the pause itself does not depend on the
    // layout.
    command(hudCommand::kPause);
}

// Returns null when the layout fails to load; pausePanel then stays null and the next pause tries
// again.
ui::Widget* HudLayer::buildPausePanel()
{
    ui::Widget* panel = loadLayout(hudlayout::kPause);
    if (!panel) return nullptr;
    addWidget(panel);
    // All five widgets report to one call-back, which tells them apart by tag. A tag the layout
    // lacks is logged by listen() and skipped.
    for (int tag : {kResumeTag, kMenuTag, kSoundTag, kHelpTag, kOptionsTag}) listen(panel, tag, &HudLayer::pauseCallBack);
    return panel;
}

void HudLayer::pauseCallBack(Node* sender)
{
    click();
    // The panel's buttons count only while the battle reports kGamePaused.
    if (!inState(kGamePaused) || !sender) return;
    switch (sender->getTag()) {
    case kResumeTag:
        command(hudCommand::kResume);
        hidePause();
        break;
    case kMenuTag:
        command(hudCommand::kQuit);
        break;
    case kSoundTag:
        // The box toggles after this call, so its state is still the old
        // one: selected (silent) turns sound on, unselected turns it off.
        if (auto* box = dynamic_cast<ui::CheckBox*>(sender))
            GameSettings::shared().setSoundOn(box->getSelectedState());
        break;
    case kHelpTag:
        // No resume is sent here, so the battle stays paused under the pages. helpOverGame() sends
        // it later, which means that closing help goes on with the battle and does not bring this
        // panel back.
        hidePause();
        openHelp(1);
        break;
    case kOptionsTag:
        // Unlike help, the options screen leads back here: the call-back given in openOptions()
        // shows the panel again.
        hidePause();
        openOptions();
        break;
    default:
        break;
    }
}

void HudLayer::hidePause()
{
    // clearData() calls this for every new try, when the panel may never have been built.
    if (!pausePanel) return;
    hide(pausePanel);
    ui::LayoutAnimationManager::getInstance().stop(hudlayout::kPauseKey, "light"); // it sweeps for ever
}

// --- options screen -----------------------------------------------------------------

void HudLayer::openOptions()
{
    // Over everything the HUD shows; the battle stays paused under it.
    constexpr int kOptionsZ = 100;
    // Made once and kept as a child of the HUD; later openings reuse it and only pass a new
    // call-back.
    if (!optionsLayer) {
        optionsLayer = OptionsLayer::create();
        if (!optionsLayer) return;
        addChild(optionsLayer, kOptionsZ);
    }
    optionsLayer->open([this] {
        showLowLifeLook(); // reduced flashing may have been switched
        // The panel returns only if the battle is still paused, as the status may have changed
        // while the options were open.
        if (!inState(kGamePaused) || !pausePanel) return;
        if (auto* box = dynamic_cast<ui::CheckBox*>(ui::helper::seekWidgetByTag(pausePanel, kSoundTag)))
            box->setSelectedState(!SoundManger::shareManger()->isEnabled());
        pausePanel->setVisible(true);
        // Only the looping animation that hidePause() stopped is started again; "out" and "pause"
        // belong to a fresh pause.
        ui::LayoutAnimationManager::getInstance().play(hudlayout::kPauseKey, "light");
    });
}

// --- help pages ---------------------------------------------------------------------

void HudLayer::openHelp(int showType)
{
    // Loaded at every opening and before the pages are made, because helpOverGame() drops these
    // atlases each time.
    for (const late_atlases::Atlas& atlas : late_atlases::kHelp) late_atlases::loadNow(atlas);
    // A layer that still exists is switched to the wanted type instead of being built twice.
    if (helpLayer) {
        helpLayer->setVisible(true);
        helpLayer->setShowType(showType);
        return;
    }
    helpLayer = HelpLayer::create(showType);
    if (!helpLayer) return;
    addChild(helpLayer);
    helpLayer->setLastLayer(this);
}

void HudLayer::helpOverGame()
{
    // The pages are removed before their atlases are dropped, so that no page is left using them.
    // The pointer is cleared too, since update() and the getters test it to see whether help is
    // open.
    if (helpLayer) {
        helpLayer->removeFromParent();
        helpLayer = nullptr;
    }
    for (const late_atlases::Atlas& atlas : late_atlases::kHelp) late_atlases::drop(atlas);
    command(hudCommand::kResume);
}

bool HudLayer::isHelpShowing() const { return helpLayer && helpLayer->isVisible(); }

int HudLayer::getHelpPage() const { return helpLayer ? helpLayer->getCurrentPage() : -1; }

// --- super-attack offer and notice ------------------------------------------------------

void HudLayer::showBuybs()
{
    // There are two ways in: the HUD button while playing, and either button of the notice. In any
    // other state the call changes nothing.
    bool fromNotice = inState(kGameBsNoMoney);
    if (!inState(kGamePlaying) && !fromNotice) return;
    if (fromNotice) fadeOutAndHide(noMoneyPanel);
    // The status has to match the dialog on screen, because bsCallBack() reads it to decide what a
    // press means.
    delegate->setGameStatus(kGameBsOffer);
    if (!bsOfferPanel) bsOfferPanel = buildBsPanel(false);
    fadeIn(bsOfferPanel);
    // Offer and notice share kBsKey, so this must follow fadeIn(), which makes this panel the
    // latest one shown.
    if (bsOfferPanel) ui::LayoutAnimationManager::getInstance().play(hudlayout::kBsKey, "show");
    command(hudCommand::kFreeze);
}

void HudLayer::showBuybsSure()
{
    // The notice can only follow an open offer, which has already frozen the battle, so no second
    // freeze is sent.
    if (!inState(kGameBsOffer)) return;
    delegate->setGameStatus(kGameBsNoMoney);
    if (!noMoneyPanel) noMoneyPanel = buildBsPanel(true);
    fadeOutAndHide(bsOfferPanel);
    fadeIn(noMoneyPanel);
    if (noMoneyPanel) ui::LayoutAnimationManager::getInstance().play(hudlayout::kBsKey, "show");
}

// Each call takes one use away without looking at the status, so it must be called exactly once
// per purchase.
void HudLayer::unShowBuybsSure()
{
    if (delegate) delegate->setGameStatus(kGamePlaying);
    command(hudCommand::kResume);
    fadeOutAndHide(bsOfferPanel);
    bsLeft -= 1;
    // bsLeft starts at 5, so the fifth purchase brings it to 0 and switches the button off until
    // clearData() turns it on again.
    if (bsLeft <= 0 && bsButton) {
        bsButton->setBright(false);
        bsButton->setTouchEnabled(false);
    }
    showBsLeft();
}

// Both dialogs have the same two button tags, so the game status, not the sender, tells which
// dialog was answered.
void HudLayer::bsCallBack(Node* sender)
{
    click();
    if (!sender) return;
    int tag = sender->getTag();
    if (inState(kGameBsOffer)) {
        if (tag == kBsDeclineTag) {
            command(hudCommand::kResume);
            hide(bsOfferPanel);
        } else if (tag == kBsBuyTag) {
            // The offer stays up for now: unShowBuybsSure() closes it after a purchase, and
            // showBuybsSure() replaces it when the coins do not suffice.
            command(hudCommand::kBuySuperAttack);
        }
    } else if (inState(kGameBsNoMoney)) {
        if (tag == kBsDeclineTag || tag == kBsBuyTag) showBuybs();
    } else {
        // A dialog stays visible for a moment while it fades, even though the status has moved on.
        // A press in that time ends up here and clears both panels at once.
        command(hudCommand::kResume);
        hide(bsOfferPanel);
        hide(noMoneyPanel);
    }
}

ui::Widget* HudLayer::buildBsPanel(bool notice)
{
    ui::Widget* panel = loadLayout(hudlayout::kBs);
    if (!panel) return nullptr;
    panel->setVisible(false);
    addWidget(panel);
    listen(panel, kBsDeclineTag, &HudLayer::bsCallBack);
    listen(panel, kBsBuyTag, &HudLayer::bsCallBack);
    if (!notice) return panel;
    // The same dialog restyled: a title and text about the coins, "OK" on the
    // buy button; either button leads back to the offer.
    if (auto* ok = dynamic_cast<ui::Button*>(ui::helper::seekWidgetByTag(panel, kBsBuyTag)))
        ok->loadTextures("bs_sure.png", "bs_sureed.png", "");
    // A piece that is missing or of another type is skipped, and the notice keeps the offer's look
    // there.
    if (auto* title = dynamic_cast<ui::ImageView*>(ui::helper::seekWidgetByTag(panel, kBsTitleTag)))
        title->loadTexture("no_menoy_title.png");
    if (auto* body = dynamic_cast<ui::ImageView*>(ui::helper::seekWidgetByTag(panel, kBsBodyTag)))
        body->loadTexture("no_menoy_text.png");
    if (ui::Widget* price = ui::helper::seekWidgetByName(panel, "price")) price->setVisible(false);
    return panel;
}

// --- showing and hiding dialogs ------------------------------------------------------------

void HudLayer::fadeIn(ui::Widget* panel)
{
    if (!panel) return;
    // Fades in both directions carry the same tag, so this also stops a fade-out, whose final Hide
    // would otherwise take the reopened dialog away.
    panel->stopActionByTag(kFadeAction);
    // From hidden, also when it was still fading out: then it counts as the
    // dialog that came into view last, and its own animation reaches it.
    panel->setVisible(false);
    panel->setVisible(true);
    panel->setOpacity(0);
    Action* fade = FadeIn::create(kFadeSeconds);
    fade->setTag(kFadeAction);
    panel->runAction(fade);
}

void HudLayer::fadeOutAndHide(ui::Widget* panel)
{
    // Callers may pass a panel that was never built or is already hidden; neither starts a fade.
    if (!panel || !panel->isVisible()) return;
    panel->stopActionByTag(kFadeAction);
    Action* fade = Sequence::create({FadeOut::create(kFadeSeconds), Hide::create()});
    fade->setTag(kFadeAction);
    panel->runAction(fade);
}

void HudLayer::hide(ui::Widget* panel)
{
    if (!panel) return;
    // A fade cut short leaves the opacity where it was. That does not matter for the offer and the
    // notice, as fadeIn() starts again from 0.
    panel->stopActionByTag(kFadeAction);
    panel->setVisible(false);
}

bool HudLayer::isShowing(const ui::Widget* panel) { return panel && panel->isVisible(); }

bool HudLayer::isPauseShowing() const { return isShowing(pausePanel); }

bool HudLayer::isOfferShowing() const { return isShowing(bsOfferPanel); }

bool HudLayer::isNoMoneyShowing() const { return isShowing(noMoneyPanel); }
