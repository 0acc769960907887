#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A panel: a container widget with an optional background (a solid colour,
// an image stretched over the panel, or both, colour first) and optional
// clipping. Clipping limits touches to the panel's rectangle and skips
// drawing children that lie wholly outside it (children that straddle the
// edge are drawn whole). Panels anchor at their bottom-left corner.
class Layout : public Widget {
public:
    /// An empty panel without background or clipping, autoreleased.
    static Layout* create();
    bool init() override;

    /// Fills the panel with a colour (alpha 0 turns the fill off).
    void setBackgroundColor(Color3B color, uint8_t alpha = 255);
    /// The fill, if any (alpha 0 means none).
    bool hasBackgroundColor() const { return backgroundAlpha_ > 0; }
    Color3B getBackgroundColor() const { return backgroundColor_; }
    uint8_t getBackgroundAlpha() const { return backgroundAlpha_; }
    /// Stretches an image over the panel; an empty name removes it. False when the image is missing.
    bool setBackgroundImage(const std::string& name, TexType type = TexType::Frame);
    /// The stretched background image, or null.
    Sprite* getBackgroundImage() const { return background_.get(); }

    /// See the class comment: touches and drawing stay inside the panel.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const override { return clipping_; }

    void draw(Renderer& renderer) override;

protected:
    Layout() = default;
    void onSizeChanged() override;

private:
    void fitBackground();

    Color3B backgroundColor_;
    uint8_t backgroundAlpha_ = 0;
    RefPtr<Sprite> background_;
    bool clipping_ = false;
};

} // namespace engine::ui
