#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A progress bar: the bar image shown from its left edge (or, reversed, from
// its right edge) over `percent` of its width, 0..100. The widget is as big
// as the whole image, so it does not move or resize as it fills. The image
// is cut, not squeezed; bar images should be packed without trimming.
class LoadingBar : public Widget {
public:
    enum class Direction { LeftToRight, RightToLeft };

    /// A bar without an image, full, autoreleased.
    static LoadingBar* create();
    /// A bar with an image at a percent.
    static LoadingBar* create(const std::string& name, TexType type = TexType::Frame, int percent = 100);

    /// Uses another bar image; false (nothing drawn) when it is missing.
    bool loadTexture(const std::string& name, TexType type = TexType::Frame);
    /// Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    /// The visible part of the bar, or null without an image.
    Sprite* getBarImage() const { return bar_.get(); }

    void draw(Renderer& renderer) override;

protected:
    LoadingBar() = default;
    void onSizeChanged() override { refresh(); }

private:
    void refresh();

    ImageRegion region_;
    RefPtr<Sprite> bar_;
    int percent_ = 100;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace engine::ui
