#pragma once
#include <string>

#include "engine/base/BlockPool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A line of characters cut from a character-map image: the image is a grid
// of equal cells, read left to right and top to bottom, the first cell
// holding `startChar` and each next cell the next character code (the score
// digits use "gameIng/ui5.png", 27 x 24 cells starting at '0').
//
// The cells are laid out once per string change; every cell shares the one
// texture, so the whole label goes to the renderer as one draw call. A
// character outside the map leaves a blank cell.
class LabelAtlas : public Node {
public:
    /// Null (and a log line) when the image cannot be loaded or the cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);

    /// The same from a character map already loaded: no look-up by file name (labels made every frame).
    static LabelAtlas* createWithTexture(const std::string& text, Texture2D* charMap, int itemWidth, int itemHeight,
                                         int startChar);

    virtual bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar);
    virtual bool initWithTexture(const std::string& text, Texture2D* charMap, int itemWidth, int itemHeight,
                                 int startChar);

    /// Shows `text`; the same text again costs nothing.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer) override;

protected:
    LabelAtlas() = default;
    ~LabelAtlas() override;

private:
    void layOut();

    std::string text_;
    Texture2D* texture_ = nullptr;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
    int columns_ = 0, cells_ = 0;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    PooledVector<Quad> quads_; // in node space, colours filled in at draw time
};

} // namespace engine
