#pragma once
#include <functional>

#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

// The options screen: music and effects volume, the sound switch,
// fullscreen, reduced flashing, clear bullets, and the keys and pad buttons
// with their reset. One GUI layer of its own over the title page or the
// pause panel; its root covers the screen, so nothing under it takes a
// touch. Built from "menu/menu_options.ExportJson" of standard buttons,
// sliders and check boxes; what it shows follows the settings each frame
// (a rebinding finishes when the host hands over the next key).
class OptionsLayer : public engine::ui::TouchGroup {
public:
    static constexpr const char* kFile = "menu/menu_options.ExportJson";

    // Widget tags of the layout.
    static constexpr int kMusicSlider = 301;
    static constexpr int kEffectsSlider = 302;
    static constexpr int kSoundBox = 303;
    static constexpr int kFullscreenBox = 304;
    static constexpr int kCalmBox = 305;
    static constexpr int kClearBulletsBox = 306;
    /// Key buttons: kFirstKeyButton + control * 2 + slot; their label child is tag + 100.
    static constexpr int kFirstKeyButton = 310;
    /// Pad buttons: kFirstPadButton + pad control (SLAY, PAUSE, BACK); label tag + 100.
    static constexpr int kFirstPadButton = 330;
    static constexpr int kResetButton = 340;
    static constexpr int kDoneButton = 341;
    static constexpr int kMusicDown = 342, kMusicUp = 343, kEffectsDown = 344, kEffectsUp = 345;
    static constexpr int kStatusLabel = 350;
    /// Volume step of the - and + buttons, percent.
    static constexpr int kVolumeStep = 10;

    /// A hidden options screen, autoreleased; null when its layout is missing.
    static OptionsLayer* create();
    bool init() override;

    /// Shows the screen with the settings as they are now; `onClose` runs when
    /// DONE is tapped.
    void open(std::function<void()> onClose);
    /// Hides it (a pending rebinding is dropped).
    void close();
    bool isOpen() const { return isVisible(); }

    void update(float dt) override;
    /// Leaving the stage drops a rebinding still waiting for its key.
    void onExit() override;

    /// Presses: by widget tag (the layout's listeners call these).
    void buttonTapped(engine::ui::Widget* sender);
    void boxTapped(engine::ui::Widget* sender);
    void volumeDragged(engine::ui::Widget* sender, int percent);

private:
    OptionsLayer() = default;
    void wire();
    void refresh();
    void setLabel(int tag, const std::string& text);
    void setBox(int tag, bool selected);

    engine::ui::Widget* root_ = nullptr;
    std::function<void()> onClose_;
    int shownRevision_ = -1;
};
