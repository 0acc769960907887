#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/label/LabelTTF.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A line of text in a font found by name ("Arial"). The widget is as big as
// its text; its colour (setColor) tints the text.
class TextLabel : public Widget {
public:
    /// An empty label in "Arial" 20, autoreleased.
    static TextLabel* create();
    /// A label with text, font and size.
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);

    /// Each setter re-measures the widget to its text.
    void setText(const std::string& text);
    const std::string& getStringValue() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    /// The text label drawn.
    LabelTTF* getLabel() const { return label_.get(); }

    bool init() override;
    void draw(Renderer& renderer) override;

protected:
    TextLabel() = default;
    void onSizeChanged() override;

private:
    void fitLabel();

    RefPtr<LabelTTF> label_;
};

} // namespace engine::ui
