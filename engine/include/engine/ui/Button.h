#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/label/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A push button: a normal image, an optional pressed image (shown while a
// press is held over it) and an optional disabled image (shown while it is
// disabled or not bright; without one the normal image is dimmed), plus an
// optional title text centred on it. Takes touches from the start.
//
// The button is as big as its normal image unless given a size, which then
// stretches every image to it.
class Button : public Widget {
public:
    /// A button without images, autoreleased.
    static Button* create();
    /// A button with images already loaded (empty names leave a state without an image).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TexType type = TexType::Frame);
    bool init() override;

    /// Replaces all three images; an empty name leaves that state without an image.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TexType type = TexType::Frame);
    /// Each loader: false when the image is missing (the state then has none).
    bool loadTextureNormal(const std::string& name, TexType type = TexType::Frame);
    bool loadTexturePressed(const std::string& name, TexType type = TexType::Frame);
    bool loadTextureDisabled(const std::string& name, TexType type = TexType::Frame);
    /// The image shown now (normal, pressed or disabled), or null.
    Sprite* getShownImage() const;
    /// The loaded images (null for a state without one).
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getPressedImage() const { return pressed_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }

    /// The title: text, font (default "Arial"), size (default 20) and colour.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(Color3B color);
    /// The title label, made on first use of a title setter; null before.
    LabelTTF* getTitleLabel() const { return title_.get(); }

    /// Fixes the size: the images are stretched to it from now on.
    void setSize(const Size& size) override;
    void draw(Renderer& renderer) override;

protected:
    Button() = default;
    void onSizeChanged() override;
    bool hasOwnDisabledArt() const override { return disabled_.get() != nullptr; }

private:
    bool replaceImage(RefPtr<Sprite>& slot, const std::string& name, TexType type);
    void fitImages();
    LabelTTF* titleLabel();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<LabelTTF> title_;
    std::string titleFont_ = "Arial";
    float titleSize_ = 20;
    bool customSize_ = false;
};

} // namespace engine::ui
