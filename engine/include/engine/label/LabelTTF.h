#pragma once
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A line (or block) of text drawn from a font. The font is named by family
// ("Arial") or file and found through the font cache. The text is rendered
// once into a texture, which is rebuilt only when the text, font, size,
// dimensions, alignment or outline change; plain colour and opacity changes
// just tint the drawn quad.
//
// Without dimensions the label is as big as its text; with dimensions the
// text is wrapped to the width and aligned inside the box. Lines break at
// '\n'. The anchor defaults to the centre.
//
// An outline (stroke) of a given width and colour may be drawn around the
// glyphs; outlined text bakes both colours into the texture, so changing the
// colour of an outlined label rebuilds it.
class LabelTTF : public Node {
public:
    /// A label as big as its text. A font that cannot be opened is logged and the label draws nothing.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// A label in a box of `dimensions` (0 for either side means as big as the text).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign,
                            TextVAlignment vAlign = TextVAlignment::Top);

    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    /// Shows `text`; the same text again costs nothing.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment align);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// Outline of `width` points in `colour` around the glyphs; width 0 removes it.
    void setOutline(int width, const Color3B& colour);
    int getOutlineWidth() const { return outlineWidth_; }
    const Color3B& getOutlineColor() const { return outlineColor_; }
    void setColor(const Color3B& color) override;
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    /// The rendered text, or null for an empty string or an unusable font.
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer& renderer) override;

protected:
    LabelTTF();
    ~LabelTTF() override;

private:
    void rebuild();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int outlineWidth_ = 0;
    Color3B outlineColor_ = Color3B::black();
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    Texture2D* texture_ = nullptr;
    bool ready_ = false; // set once initialised, so setters before that do not render
};

} // namespace engine
