/*
 * A touchable widget with an image per press state and an optional title. Loading an image or
 * resizing leads to fitImages, which centres the parts, and draw picks the image from the current
 * press state. Until setSize is called the button takes its size from the normal image and images
 * keep their natural size; afterwards they are stretched to the button. The title label is created
 * by the first setter that needs it.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
// getTitleText returns a reference, so the empty text has to outlive the call.
const std::string kNoText;

void stretchTo(Sprite* sprite, const Size& size, bool stretch)
{
    if (!sprite) return;
    sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    Size image = sprite->getContentSize();
    // A 50x20 image on a 100x40 button gets scale 2 both ways. A side of zero keeps scale 1
    // instead of dividing by zero.
    sprite->setScaleX(stretch && image.width > 0 ? size.width / image.width : 1);
    sprite->setScaleY(stretch && image.height > 0 ? size.height / image.height : 1);
}
} // namespace

Button* Button::create()
{
    auto* w = new Button();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TexType type)
{
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TexType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// An empty name clears the slot, so false can mean a cleared image as well as one that failed to
// load.
bool Button::replaceImage(RefPtr<Sprite>& slot, const std::string& name, TexType type)
{
    slot.reset(name.empty() ? nullptr : createWidgetImage(name, type));
    fitImages();
    return slot.get() != nullptr;
}

bool Button::loadTextureNormal(const std::string& name, TexType type)
{
    bool ok = replaceImage(normal_, name, type);
    // Calling the Widget version leaves customSize_ false, so the next normal image can set the
    // size again.
    if (!customSize_ && normal_) Widget::setSize(normal_->getContentSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TexType type) { return replaceImage(pressed_, name, type); }

bool Button::loadTextureDisabled(const std::string& name, TexType type) { return replaceImage(disabled_, name, type); }

void Button::setSize(const Size& size)
{
    // Set before the size changes, so that any fitting done during the change already stretches
    // the images.
    customSize_ = true;
    Widget::setSize(size);
}

void Button::onSizeChanged() { fitImages(); }

void Button::fitImages()
{
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) stretchTo(s, contentSize_, customSize_);
    // The title is centred but not scaled, whatever size the button has.
    if (title_) title_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

// A state without its own image borrows the normal one; the result is null when that is missing
// too.
Sprite* Button::getShownImage() const
{
    switch (getPressState()) {
    case PressState::Pressed: return pressed_ ? pressed_.get() : normal_.get();
    case PressState::Disabled: return disabled_ ? disabled_.get() : normal_.get();
    case PressState::Normal: break;
    }
    return normal_.get();
}

LabelTTF* Button::titleLabel()
{
    // A failed creation leaves title_ empty, so callers test the result and the next call tries
    // again.
    if (!title_) {
        title_ = LabelTTF::create("", titleFont_, titleSize_);
        if (title_) title_->setCascadeColorEnabled(true);
        fitImages();
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text)
{
    if (LabelTTF* l = titleLabel()) l->setString(text);
}

const std::string& Button::getTitleText() const { return title_ ? title_->getString() : kNoText; }

void Button::setTitleFontName(const std::string& font)
{
    // Stored first because titleLabel may create the label right now from titleFont_; the call
    // after it serves a label that already existed.
    titleFont_ = font;
    if (LabelTTF* l = titleLabel()) l->setFontName(font);
}

void Button::setTitleFontSize(float size)
{
    titleSize_ = size;
    if (LabelTTF* l = titleLabel()) l->setFontSize(size);
}

void Button::setTitleColor(Color3B color)
{
    if (LabelTTF* l = titleLabel()) l->setColor(color);
}

void Button::draw(Renderer& renderer)
{
    // The image goes first so that the title lands on top of it.
    drawVisual(renderer, getShownImage());
    drawVisual(renderer, title_.get());
}

} // namespace engine::ui
