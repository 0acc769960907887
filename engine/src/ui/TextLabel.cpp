/*
 * Wraps a LabelTTF as a widget whose size follows the text. The setters change label_ and call
 * fitLabel, which sets the widget size; that leads through Widget::setContentSize to
 * onSizeChanged, where the label is centred.
 */
#include "engine/ui/TextLabel.h"

namespace engine::ui {

namespace {
constexpr float kDefaultFontSize = 20;
} // namespace

TextLabel* TextLabel::create()
{
    auto* w = new TextLabel();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize)
{
    TextLabel* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setText(text);
    return t;
}

bool TextLabel::init()
{
    if (!Widget::init()) return false;
    label_ = LabelTTF::create("", "Arial", kDefaultFontSize);
    // The setters use label_ unchecked, so a widget without one must not leave create.
    if (!label_) return false;
    label_->setCascadeColorEnabled(true);
    fitLabel();
    return true;
}

void TextLabel::setText(const std::string& text)
{
    label_->setString(text);
    fitLabel();
}

const std::string& TextLabel::getStringValue() const { return label_->getString(); }

void TextLabel::setFontName(const std::string& fontName)
{
    label_->setFontName(fontName);
    fitLabel();
}

void TextLabel::setFontSize(float size)
{
    label_->setFontSize(size);
    fitLabel();
}

void TextLabel::onSizeChanged()
{
    // A size may be set before init has made the label.
    if (label_) label_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void TextLabel::fitLabel()
{
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The qualified call runs Widget's setSize even where a subclass overrides it.
    Widget::setSize(label_->getContentSize());
}

void TextLabel::draw(Renderer& renderer) { drawVisual(renderer, label_.get()); }

} // namespace engine::ui
