#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// One image. The widget is as big as its image unless given a size, which
// then stretches the image to it. Takes no touches unless told to.
class ImageView : public Widget {
public:
    /// An image view without an image, autoreleased.
    static ImageView* create();
    /// An image view showing an image (empty if it is missing).
    static ImageView* create(const std::string& name, TexType type = TexType::Frame);

    /// Shows another image; false (and the image cleared) when it is missing.
    bool loadTexture(const std::string& name, TexType type = TexType::Frame);
    /// The image, or null when none is loaded.
    Sprite* getImage() const { return image_.get(); }
    /// The name the image was loaded by ("" when none).
    const std::string& getTextureName() const { return textureName_; }

    /// Fixes the size: the image is stretched to it from now on.
    void setSize(const Size& size) override;
    void draw(Renderer& renderer) override;

protected:
    ImageView() = default;
    void onSizeChanged() override;

private:
    void fitImage();

    RefPtr<Sprite> image_;
    std::string textureName_;
    bool customSize_ = false;
};

} // namespace engine::ui
