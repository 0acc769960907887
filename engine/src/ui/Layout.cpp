/*
 * A container widget with a background made of a solid colour and an optional image. Both fill the
 * content size: draw() submits the colour as a quad in world space and then the image, which
 * fitBackground() has centred and stretched beforehand.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

namespace {
Color3B multiply3(Color3B a, Color3B b)
{
    // The products are computed as int, so 255 * 255 fits; 255 leaves the other factor unchanged,
    // and 128 with 128 gives 64.
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}
} // namespace

Layout* Layout::create()
{
    auto* w = new Layout();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool Layout::init()
{
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::setBackgroundColor(Color3B color, uint8_t alpha)
{
    backgroundColor_ = color;
    backgroundAlpha_ = alpha;
}

bool Layout::setBackgroundImage(const std::string& name, TexType type)
{
    background_.reset();
    // An empty name removes the image and counts as success, while a failed load returns false and
    // also leaves no image.
    if (name.empty()) return true;
    background_ = createWidgetImage(name, type);
    fitBackground();
    return background_.get() != nullptr;
}

void Layout::onSizeChanged() { fitBackground(); }

void Layout::fitBackground()
{
    if (!background_) return;
    Size image = background_->getContentSize();
    background_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    // A 50 wide image in a 200 wide layout gets scale 4; the check avoids dividing by an empty
    // image's size.
    background_->setScaleX(image.width > 0 ? contentSize_.width / image.width : 1);
    background_->setScaleY(image.height > 0 ? contentSize_.height / image.height : 1);
}

void Layout::draw(Renderer& renderer)
{
    if (backgroundAlpha_ > 0 && contentSize_.width > 0 && contentSize_.height > 0) {
        const AffineTransform& m = worldTransform_;
        Color3B tint = multiply3(backgroundColor_, displayedColor_);
        // The layout's own alpha is scaled by the displayed opacity, so fading the widget fades
        // its colour too.
        Color4B c(tint, static_cast<uint8_t>(backgroundAlpha_ * displayedOpacity_ / 255));
        float w = contentSize_.width, h = contentSize_.height;
        Quad q{};
        q.bl = {m.apply(Vec2(0, 0)), c, 0, 0};
        q.br = {m.apply(Vec2(w, 0)), c, 0, 0};
        q.tl = {m.apply(Vec2(0, h)), c, 0, 0};
        q.tr = {m.apply(Vec2(w, h)), c, 0, 0};
        renderer.addSolidQuad(BlendFunc::alphaNonPremultiplied(), q);
    }
    drawVisual(renderer, background_.get());
}

} // namespace engine::ui
