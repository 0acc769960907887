#pragma once
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A horizontal slider, 0..100: a track image, a progress image shown over
// the track up to the percent (cut like a progress bar), and a thumb at the
// percent (normal, pressed and disabled images). The widget is as big as
// the track. Dragging on it sets the percent from the finger's x and reports
// each change; setting it from code reports nothing.
class Slider : public Widget {
public:
    using PercentListener = std::function<void(Slider*, int percent)>;

    /// A slider without images at 0 percent, autoreleased.
    static Slider* create();
    bool init() override;

    /// The track (sizes the slider) and the progress image; false when missing.
    bool loadBarTexture(const std::string& name, TexType type = TexType::Frame);
    bool loadProgressBarTexture(const std::string& name, TexType type = TexType::Frame);
    /// All three thumb images at once.
    void loadThumbTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           TexType type = TexType::Frame);
    /// Each loader: false when the image is missing (the state then has none).
    bool loadThumbNormal(const std::string& name, TexType type = TexType::Frame);
    bool loadThumbPressed(const std::string& name, TexType type = TexType::Frame);
    bool loadThumbDisabled(const std::string& name, TexType type = TexType::Frame);
    /// Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    /// Hears changes made by dragging.
    void setPercentListener(PercentListener listener) { percentListener_ = std::move(listener); }
    /// True when someone hears its changes: a control, not just an indicator.
    bool hasPercentListener() const { return static_cast<bool>(percentListener_); }
    /// Where a finger would touch the track to set `percent` (clamped), in world points.
    Vec2 pointForPercent(int percent) const;
    /// The thumb image shown now, or null.
    Sprite* getShownThumb() const;

    /// Moves the percent with the slider's own touches.
    void interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch) override;
    void draw(Renderer& renderer) override;

protected:
    Slider() = default;
    void onSizeChanged() override { refresh(); }
    bool hasOwnDisabledArt() const override { return thumbDisabled_.get() != nullptr; }

private:
    void refresh();
    bool replaceThumb(RefPtr<Sprite>& slot, const std::string& name, TexType type);

    RefPtr<Sprite> bar_, progress_, thumb_, thumbPressed_, thumbDisabled_;
    ImageRegion progressRegion_;
    int percent_ = 0;
    PercentListener percentListener_;
};

} // namespace engine::ui
