/*
 * Draws a string through a LabelAtlas built from a character map, and gives the widget the size of
 * that text. The setters store their values first and then rebuild() makes a fresh label from all
 * stored fields, so they can be called in any order. Until a file and two positive cell sizes are
 * set there is no label and rebuild() returns false.
 */
#include "engine/ui/DigitLabel.h"

namespace engine::ui {

DigitLabel* DigitLabel::create()
{
    auto* w = new DigitLabel();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool DigitLabel::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, char startChar)
{
    text_ = text;
    charMapFile_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    return rebuild();
}

void DigitLabel::setCharMapFile(const std::string& file)
{
    charMapFile_ = file;
    rebuild();
}

void DigitLabel::setCellSize(int itemWidth, int itemHeight)
{
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    rebuild();
}

void DigitLabel::setStartChar(char startChar)
{
    startChar_ = startChar;
    rebuild();
}

bool DigitLabel::rebuild()
{
    label_.reset();
    if (charMapFile_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0) return false;
    // The cast keeps a start character above 127 positive where char is signed: 176 instead of
    // -80.
    label_ = LabelAtlas::create(text_, charMapFile_, itemWidth_, itemHeight_, static_cast<unsigned char>(startChar_));
    if (label_) label_->setCascadeColorEnabled(true);
    fitLabel();
    return label_.get() != nullptr;
}

void DigitLabel::setStringValue(const std::string& text)
{
    text_ = text;
    // Without a label the text waits in text_ for the next rebuild().
    if (!label_) return;
    label_->setString(text);
    fitLabel();
}

void DigitLabel::onSizeChanged()
{
    if (label_) label_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void DigitLabel::fitLabel()
{
    if (!label_) return;
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    Widget::setSize(label_->getContentSize());
}

void DigitLabel::draw(Renderer& renderer) { drawVisual(renderer, label_.get()); }

} // namespace engine::ui
