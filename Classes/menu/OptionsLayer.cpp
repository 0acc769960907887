/*
 * Runs the options page as a thin view over GameSettings: taps and slider drags become calls on
 * the settings, and refresh() paints the widgets back from them. Widgets are found by tag in a
 * layout loaded once by init(), and the layer then stays hidden until open(). While it is open,
 * update() compares the settings' revision number with the last one painted and repaints when they
 * differ. Key and pad rebinding is started here but held as a capture in GameSettings, so closing
 * or leaving the page has to cancel it.
 */
#include "menu/OptionsLayer.h"

#include "effects/SoundIds.h"
#include "effects/SoundManger.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "persistence/GameSettings.h"

using namespace engine;
using CB = ControlBindings;

namespace {

// A label sits on its button under this tag offset.
constexpr int kLabelOffset = 100;
// What a slot being rebound shows until the key comes.
const char* const kWaiting = "...";

void click() { SoundManger::shareManger()->playSound(sound::kButton, false); }

} // namespace

// Returns null when init() fails, for instance because the layout can't be loaded. Otherwise the
// layer is autoreleased, and the caller must add it to a parent or retain it.
OptionsLayer* OptionsLayer::create()
{
    auto* layer = new OptionsLayer();
    if (layer->init()) return static_cast<OptionsLayer*>(layer->autorelease());
    delete layer;
    return nullptr;
}

// root_ must be in place before wire(), which searches it for every widget.
bool OptionsLayer::init()
{
    if (!TouchGroup::init()) return false;
    root_ = ui::LayoutReader::getInstance().widgetFromJsonFile(kFile);
    if (!root_) {
        log("options: no layout %s", kFile);
        return false;
    }
    addWidget(root_);
    wire();
    setVisible(false);
    return true;
}

// Binds each tag to a member function. A tag absent from the layout is logged and skipped, so the
// remaining controls still work.
void OptionsLayer::wire()
{
    auto onRelease = [this](int tag, void (OptionsLayer::*handler)(ui::Widget*)) {
        ui::Widget* w = ui::helper::seekWidgetByTag(root_, tag);
        if (!w) {
            log("options: %s has no widget with tag %d", kFile, tag);
            return;
        }
        w->setReleaseListener([this, handler](ui::Widget* sender) { (this->*handler)(sender); });
    };
    for (int tag : {kSoundBox, kFullscreenBox, kCalmBox, kClearBulletsBox}) onRelease(tag, &OptionsLayer::boxTapped);
    // Key buttons have consecutive tags, all slots of one control and then the next control's;
    // buttonTapped() and refresh() rely on the same numbering.
    for (int c = 0; c < CB::kControls * CB::kSlots; ++c) onRelease(kFirstKeyButton + c, &OptionsLayer::buttonTapped);
    for (int c = 0; c < CB::kPadControls; ++c) onRelease(kFirstPadButton + c, &OptionsLayer::buttonTapped);
    for (int tag : {kResetButton, kDoneButton, kMusicDown, kMusicUp, kEffectsDown, kEffectsUp})
        onRelease(tag, &OptionsLayer::buttonTapped);
    // Sliders report through a percent listener instead of a release, so the volume follows their
    // movement.
    for (int tag : {kMusicSlider, kEffectsSlider}) {
        if (auto* slider = dynamic_cast<ui::Slider*>(ui::helper::seekWidgetByTag(root_, tag)))
            slider->setPercentListener([this](ui::Slider* s, int percent) { volumeDragged(s, percent); });
        else log("options: %s has no slider with tag %d", kFile, tag);
    }
}

// The callback is kept for the Done button alone; close() does not run it. Painting comes before
// showing, so the page never appears with old values.
void OptionsLayer::open(std::function<void()> onClose)
{
    onClose_ = std::move(onClose);
    shownRevision_ = -1;
    refresh();
    setVisible(true);
    scheduleUpdate();
}

// Cancelling the capture keeps a key pressed after the page has gone from being taken as a new
// binding.
void OptionsLayer::close()
{
    GameSettings::shared().cancelCapture();
    unscheduleUpdate();
    setVisible(false);
}

// Covers the layer leaving the scene while still open. When it is hidden, close() has already
// cancelled, and a capture is left alone.
void OptionsLayer::onExit()
{
    if (isVisible()) GameSettings::shared().cancelCapture();
    TouchGroup::onExit();
}

// Picks up changes that don't come through this layer's handlers, provided they move the revision
// number. Runs only between open() and close().
void OptionsLayer::update(float)
{
    if (shownRevision_ != GameSettings::shared().revision()) refresh();
}

// A missing label, or a widget of another type, is passed over silently.
void OptionsLayer::setLabel(int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<ui::TextLabel*>(ui::helper::seekWidgetByTag(root_, tag))) label->setText(text);
}

void OptionsLayer::setBox(int tag, bool selected)
{
    if (auto* box = dynamic_cast<ui::CheckBox*>(ui::helper::seekWidgetByTag(root_, tag))) box->setSelectedState(selected);
}

// Repaints everything rather than just what changed, so a new setting needs its line here to stay
// in step with GameSettings.
void OptionsLayer::refresh()
{
    GameSettings& settings = GameSettings::shared();
    const Settings& s = settings.get();
    shownRevision_ = settings.revision();
    if (auto* music = dynamic_cast<ui::Slider*>(ui::helper::seekWidgetByTag(root_, kMusicSlider)))
        music->setPercent(s.musicVolume);
    if (auto* effects = dynamic_cast<ui::Slider*>(ui::helper::seekWidgetByTag(root_, kEffectsSlider)))
        effects->setPercent(s.effectsVolume);
    // The sound box is checked while sound plays (what the switch does now, --mute included).
    setBox(kSoundBox, SoundManger::shareManger()->isEnabled());
    // Asks for the window's present state, unlike the two boxes below, which show the stored
    // settings.
    setBox(kFullscreenBox, settings.isFullscreenNow());
    setBox(kCalmBox, s.reducedFlashing);
    setBox(kClearBulletsBox, s.clearBullets);
    const CB& b = s.bindings;
    for (int c = 0; c < CB::kControls; ++c)
        for (int slot = 0; slot < CB::kSlots; ++slot) {
            auto control = static_cast<CB::Control>(c);
            bool waiting = settings.isCapturingKey(control, slot);
            // With 2 slots, for example, control 3 slot 1 would have index 3 * 2 + 1 = 7; its
            // label's tag is the button's plus 100.
            setLabel(kFirstKeyButton + c * CB::kSlots + slot + kLabelOffset,
                     waiting ? kWaiting : CB::keyName(b.key(control, slot)));
        }
    for (int c = 0; c < CB::kPadControls; ++c) {
        auto control = static_cast<CB::PadControl>(c);
        setLabel(kFirstPadButton + c + kLabelOffset,
                 settings.isCapturingPad(control) ? kWaiting : CB::padButtonName(b.padButton(control)));
    }
    setLabel(kStatusLabel, settings.lastCaptureResult());
}

// Serves the key and pad buttons, the volume steps, reset and Done. Taps on a hidden page are
// ignored.
void OptionsLayer::buttonTapped(ui::Widget* sender)
{
    if (!sender || !isVisible()) return;
    click();
    GameSettings& settings = GameSettings::shared();
    int tag = sender->getTag();
    const Settings& s = settings.get();
    if (tag >= kFirstKeyButton && tag < kFirstKeyButton + CB::kControls * CB::kSlots) {
        // Reverses the numbering used by refresh(): with 2 slots, index 7 would give control 7 / 2
        // = 3 and slot 7 % 2 = 1.
        int index = tag - kFirstKeyButton;
        auto control = static_cast<CB::Control>(index / CB::kSlots);
        int slot = index % CB::kSlots;
        // A second tap on the slot waiting for its key gives up.
        if (settings.isCapturingKey(control, slot)) settings.cancelCapture();
        else settings.captureKey(control, slot);
    } else if (tag >= kFirstPadButton && tag < kFirstPadButton + CB::kPadControls) {
        // Pad controls have one button each, so the offset is the control itself, with no slot to
        // split off.
        auto control = static_cast<CB::PadControl>(tag - kFirstPadButton);
        if (settings.isCapturingPad(control)) settings.cancelCapture();
        else settings.capturePadButton(control);
    } else if (tag == kResetButton) {
        settings.resetBindings();
    } else if (tag == kMusicDown || tag == kMusicUp) {
        // Steps from the stored volume, not the slider's position; the refresh() at the end then
        // moves the slider.
        settings.setMusicVolume(s.musicVolume + (tag == kMusicUp ? kVolumeStep : -kVolumeStep));
    } else if (tag == kEffectsDown || tag == kEffectsUp) {
        settings.setEffectsVolume(s.effectsVolume + (tag == kEffectsUp ? kVolumeStep : -kVolumeStep));
    } else if (tag == kDoneButton) {
        // Closes first, so the callback finds the page hidden and no capture pending. The return
        // skips refresh(), so the layer isn't touched after the callback.
        close();
        if (onClose_) onClose_();
        return;
    }
    // Shows the result at once, such as the dots on a slot that has just begun waiting.
    refresh();
}

// Unlike buttonTapped(), this must not end in refresh(): that would set the box to its new state,
// and the toggle that follows would flip it back.
void OptionsLayer::boxTapped(ui::Widget* sender)
{
    auto* box = dynamic_cast<ui::CheckBox*>(sender);
    if (!box || !isVisible()) return;
    // A box showing checked gives false here, so the setting is switched off.
    click();
    // The box toggles after this call: the new choice is the opposite of what it shows.
    bool on = !box->getSelectedState();
    GameSettings& settings = GameSettings::shared();
    switch (box->getTag()) {
    case kSoundBox: settings.setSoundOn(on); break;
    case kFullscreenBox: settings.setFullscreen(on); break;
    case kCalmBox: settings.setReducedFlashing(on); break;
    case kClearBulletsBox: settings.setClearBullets(on); break;
    default: break;
    }
}

// Only the two volume sliders are wired to this, so a tag other than the music slider's means
// effects. The percent is stored as the volume unchanged, the same scale refresh() uses.
void OptionsLayer::volumeDragged(ui::Widget* sender, int percent)
{
    if (!sender) return;
    if (sender->getTag() == kMusicSlider) GameSettings::shared().setMusicVolume(percent);
    else GameSettings::shared().setEffectsVolume(percent);
}
