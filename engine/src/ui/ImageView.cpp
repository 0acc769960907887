/*
 * Shows one image that gives the widget its size until setSize() is called; from then on the image
 * is stretched to the widget instead. Loading a texture and changing the size both lead to
 * fitImage(), which centres and scales it.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create()
{
    auto* w = new ImageView();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

ImageView* ImageView::create(const std::string& name, TexType type)
{
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::loadTexture(const std::string& name, TexType type)
{
    image_.reset(createWidgetImage(name, type));
    textureName_ = image_ ? name : std::string();
    // Calls the base version so that customSize_ stays unset and the next texture can size the
    // widget again.
    if (image_ && !customSize_) Widget::setSize(image_->getContentSize());
    fitImage();
    return image_.get() != nullptr;
}

void ImageView::setSize(const Size& size)
{
    customSize_ = true;
    Widget::setSize(size);
}

void ImageView::onSizeChanged() { fitImage(); }

void ImageView::fitImage()
{
    if (!image_) return;
    image_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    Size s = image_->getContentSize();
    // A 200x50 widget with a 100x100 image gets scales 2 and 0.5; an image side of 0 keeps scale
    // 1.
    image_->setScaleX(customSize_ && s.width > 0 ? contentSize_.width / s.width : 1);
    image_->setScaleY(customSize_ && s.height > 0 ? contentSize_.height / s.height : 1);
}

void ImageView::draw(Renderer& renderer) { drawVisual(renderer, image_.get()); }

} // namespace engine::ui
