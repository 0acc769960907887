#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/label/LabelAtlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A line of characters from a character-map image (score digits, coin
// counts): fixed-size cells starting at a given character. The widget is as
// big as its text.
class DigitLabel : public Widget {
public:
    /// A label without a font (draws nothing until given one), autoreleased.
    static DigitLabel* create();

    /// Sets text and font together; false (nothing shown) when the map image cannot be loaded.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     char startChar);
    /// The font piece by piece (as a layout gives it); the label appears once file and cell size are known.
    void setCharMapFile(const std::string& file);
    void setCellSize(int itemWidth, int itemHeight);
    void setStartChar(char startChar);
    const std::string& getCharMapFile() const { return charMapFile_; }
    /// Shows other text in the same font.
    void setStringValue(const std::string& text);
    const std::string& getStringValue() const { return text_; }
    /// The character-map label drawn, or null before a font is set.
    LabelAtlas* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer) override;

protected:
    DigitLabel() = default;
    void onSizeChanged() override;

private:
    void fitLabel();
    bool rebuild();

    RefPtr<LabelAtlas> label_;
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
};

} // namespace engine::ui
