/*
 * A touchable widget that flips between selected and unselected on release and draws a cross over
 * its box while selected. Five image slots cover the box and cross in their states, with fallbacks
 * where an optional one is missing. As long as setSize has not been called, the box image decides
 * the widget's size; later the images are stretched to the chosen one. Loading and resizing both
 * end in fitImages.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create()
{
    auto* w = new CheckBox();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

CheckBox* CheckBox::create(const std::string& box, const std::string& boxPressed, const std::string& cross,
                           const std::string& boxDisabled, const std::string& crossDisabled, TexType type)
{
    CheckBox* c = create();
    if (c) c->loadTextures(box, boxPressed, cross, boxDisabled, crossDisabled, type);
    return c;
}

bool CheckBox::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& boxPressed, const std::string& cross,
                            const std::string& boxDisabled, const std::string& crossDisabled, TexType type)
{
    loadTextureBox(box, type);
    loadTextureBoxPressed(boxPressed, type);
    loadTextureBoxDisabled(boxDisabled, type);
    loadTextureCross(cross, type);
    loadTextureCrossDisabled(crossDisabled, type);
}

// The old image is dropped even if the new one cannot be created. False therefore means an empty
// slot, also when the name was empty on purpose.
bool CheckBox::replaceImage(RefPtr<Sprite>& slot, const std::string& name, TexType type)
{
    slot.reset(name.empty() ? nullptr : createWidgetImage(name, type));
    fitImages();
    return slot.get() != nullptr;
}

bool CheckBox::loadTextureBox(const std::string& name, TexType type)
{
    bool ok = replaceImage(box_, name, type);
    // Among the five images this one alone sets the size. It goes through Widget so that
    // customSize_ stays false and another box image can resize the widget later.
    if (!customSize_ && box_) Widget::setSize(box_->getContentSize());
    return ok;
}

bool CheckBox::loadTextureBoxPressed(const std::string& name, TexType type)
{
    return replaceImage(boxPressed_, name, type);
}

bool CheckBox::loadTextureBoxDisabled(const std::string& name, TexType type)
{
    return replaceImage(boxDisabled_, name, type);
}

bool CheckBox::loadTextureCross(const std::string& name, TexType type) { return replaceImage(cross_, name, type); }

bool CheckBox::loadTextureCrossDisabled(const std::string& name, TexType type)
{
    return replaceImage(crossDisabled_, name, type);
}

void CheckBox::setSize(const Size& size)
{
    // Raised ahead of the resize, since fitImages reads it to choose between stretching and
    // natural size.
    customSize_ = true;
    Widget::setSize(size);
}

void CheckBox::onSizeChanged() { fitImages(); }

void CheckBox::fitImages()
{
    for (Sprite* s : {box_.get(), boxPressed_.get(), boxDisabled_.get(), cross_.get(), crossDisabled_.get()}) {
        if (!s) continue;
        s->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
        Size image = s->getContentSize();
        // The axes scale independently: a 32x32 image in a 48x64 widget gets 1.5 across and 2
        // down. The cross is stretched to the full widget like the box, so artwork for both should
        // share the same proportions.
        s->setScaleX(customSize_ && image.width > 0 ? contentSize_.width / image.width : 1);
        s->setScaleY(customSize_ && image.height > 0 ? contentSize_.height / image.height : 1);
    }
}

void CheckBox::releaseUpEvent()
{
    // The listener first, the toggle after it: listeners read the old state.
    Widget::releaseUpEvent();
    selected_ = !selected_;
    // This second notice follows the flip, so its listener sees the new state in selected_ and in
    // the event type alike.
    callListener(eventListener_, this, selected_ ? EventType::Selected : EventType::Unselected);
}

// Falls back to the plain box when the pressed or disabled image is absent, and to null when there
// is no box at all.
Sprite* CheckBox::getShownBox() const
{
    switch (getPressState()) {
    case PressState::Pressed: return boxPressed_ ? boxPressed_.get() : box_.get();
    case PressState::Disabled: return boxDisabled_ ? boxDisabled_.get() : box_.get();
    case PressState::Normal: break;
    }
    return box_.get();
}

Sprite* CheckBox::getShownCross() const
{
    // Null here means that no cross is shown.
    if (!selected_) return nullptr;
    // There is no pressed variant of the cross, so a pressed box keeps the ordinary one. A
    // disabled one does too if it has no disabled cross.
    if (getPressState() == PressState::Disabled && crossDisabled_) return crossDisabled_.get();
    return cross_.get();
}

void CheckBox::draw(Renderer& renderer)
{
    // Box before cross, or the box would cover the mark.
    drawVisual(renderer, getShownBox());
    drawVisual(renderer, getShownCross());
}

} // namespace engine::ui
