/*
 * Draws text from a texture divided into a grid of equal character cells. Both create functions
 * end in initWithTexture, which keeps the texture and measures the grid; layOut then turns the
 * text into quads in local coordinates. It runs again only when the text changes, while draw
 * applies the current transform and colour to copies of the quads each frame.
 */
#include "engine/label/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// On success the creating reference passes to the autorelease pool, so a caller that keeps the
// label must retain it. On failure the release destroys the half-built label.
template <class Init>
LabelAtlas* build(LabelAtlas* label, Init init)
{
    if (init(label)) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}
} // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar)
{
    return build(new LabelAtlas(), [&](LabelAtlas* l) {
        return l->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture2D* charMap, int itemWidth, int itemHeight,
                                          int startChar)
{
    return build(new LabelAtlas(), [&](LabelAtlas* l) {
        return l->initWithTexture(text, charMap, itemWidth, itemHeight, startChar);
    });
}

LabelAtlas::~LabelAtlas() { safeRelease(texture_); }

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar)
{
    // Checked before loading, so a bad cell size costs no texture load and the log line can name
    // the file.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas \"%s\": cell size %d x %d is not usable", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    Texture2D* tex = TextureCache::getInstance().addImage(charMapFile);
    if (!tex) {
        log("LabelAtlas: cannot load the character map \"%s\"", charMapFile.c_str());
        return false;
    }
    if (!initWithTexture(text, tex, itemWidth, itemHeight, startChar)) return false;
    // The label is still valid in this case, but no character has a cell and nothing is drawn.
    if (cells_ == 0) log("LabelAtlas \"%s\": the image is smaller than one cell", charMapFile.c_str());
    return true;
}

bool LabelAtlas::initWithTexture(const std::string& text, Texture2D* charMap, int itemWidth, int itemHeight,
                                 int startChar)
{
    if (!Node::init()) return false;
    if (!charMap || itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas: no character map, or cell size %d x %d is not usable", itemWidth, itemHeight);
        return false;
    }
    assignRetained(texture_, charMap);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    // Integer division drops a partial cell at the right or bottom edge: a 100-pixel width with
    // 16-pixel cells gives 6 columns.
    columns_ = charMap->getPixelsWide() / itemWidth;
    cells_ = columns_ * (charMap->getPixelsHigh() / itemHeight);
    text_ = text;
    layOut();
    return true;
}

void LabelAtlas::setString(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelAtlas::layOut()
{
    quads_.clear();
    float tw = static_cast<float>(texture_->getPixelsWide());
    float th = static_cast<float>(texture_->getPixelsHigh());
    float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // With startChar 32 and 16 columns, 'A' (65) has index 33, which is column 1 of row 2. The
        // unsigned cast keeps bytes above 127 from turning negative.
        int index = static_cast<unsigned char>(text_[i]) - startChar_;
        // A character outside the map leaves a gap, because x depends on its position in the text.
        // This test also prevents a division by zero below, since no columns means no cells.
        if (index < 0 || index >= cells_) continue;
        float left = static_cast<float>(index % columns_) * w / tw;
        float top = static_cast<float>(index / columns_) * h / th;
        float right = left + w / tw, bottom = top + h / th;
        float x = static_cast<float>(i) * w;
        Quad q{};
        q.bl = {Vec2(x, 0), Color4B(), left, bottom};
        q.br = {Vec2(x + w, 0), Color4B(), right, bottom};
        q.tl = {Vec2(x, h), Color4B(), left, top};
        q.tr = {Vec2(x + w, h), Color4B(), right, top};
        quads_.push_back(q);
    }
    // The width counts every byte of the text, including those without a cell.
    setContentSize(Size(w * static_cast<float>(text_.size()), h));
}

void LabelAtlas::draw(Renderer& renderer)
{
    const AffineTransform& m = worldTransform_;
    Color4B colour(displayedColor_, displayedOpacity_);
    for (const Quad& local : quads_) {
        // The stored quad must stay in local coordinates, or the transform would pile up from
        // frame to frame.
        Quad q = local;
        for (QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->pos = m.apply(v->pos);
            v->color = colour;
        }
        renderer.addQuad(texture_, blend_, q);
    }
}

} // namespace engine
