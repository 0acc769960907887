/*
 * Renders text with SDL_ttf into one texture and draws that as a single quad. The setters store a
 * value and call rebuild, which fetches the font from FontCache, splits the text into lines,
 * measures them, paints them onto a Canvas and uploads the pixels. Rebuild does nothing until
 * initWithString has set ready_, so setters called earlier only store their values. Without an
 * outline the texture is white and tinted at draw time; with one, both colours are baked into the
 * pixels.
 */
#include "engine/label/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/base/Log.h"
#include "label/FontCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Past this a texture would not fit most GPUs; longer text is clipped.
constexpr int kMaxTextureSide = 4096;

// Straight-alpha RGBA pixels the lines are painted into.
struct Canvas {
    int w, h;
    // Four bytes per pixel, rows from the top down, starting fully transparent.
    std::vector<uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0) {}

    /// Paints `surface` over the canvas with its top-left corner at (x, y).
    void paint(SDL_Surface* surface, int x, int y)
    {
        // Conversion gives a fixed R, G, B, A byte order whatever format came in. A null surface
        // paints nothing, and the caller still owns the one it passed.
        SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (!rgba) return;
        for (int sy = 0; sy < rgba->h; ++sy) {
            int ty = y + sy;
            // Pixels outside the canvas are skipped, so lines may start at negative positions or
            // run past the edges.
            if (ty < 0 || ty >= h) continue;
            const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(sy) * rgba->pitch;
            for (int sx = 0; sx < rgba->w; ++sx) {
                int tx = x + sx;
                if (tx >= 0 && tx < w) over(&px[(static_cast<std::size_t>(ty) * w + tx) * 4], row + sx * 4);
            }
        }
        SDL_FreeSurface(rgba);
    }

    // Blends straight alpha, dividing by the resulting alpha to keep colours unscaled. White at
    // alpha 128 over opaque black gives grey 128 at alpha 255; over a transparent pixel the source
    // colour survives unchanged.
    static void over(uint8_t* d, const uint8_t* s)
    {
        float sa = s[3] / 255.0f, da = d[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        if (oa <= 0) return;
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
        d[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }
};

int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits one paragraph into lines no wider than `wrap` (0: no wrapping);
// a single word wider than the box keeps a line of its own.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int wrap, std::vector<std::string>& lines)
{
    if (wrap <= 0) {
        lines.push_back(paragraph);
        return;
    }
    std::string current;
    std::size_t start = 0;
    // The <= lets an empty paragraph, or the empty word after a trailing space, pass through once.
    // An empty paragraph therefore still yields one empty line and keeps its height.
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        std::string word = paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
        std::string candidate = current.empty() ? word : current + " " + word;
        // The line is closed only if it already holds something, which is how an overlong word
        // ends up alone. The space at the break is dropped.
        if (!current.empty() && textWidth(font, candidate) > wrap) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    lines.push_back(current);
}

// The lines of `text`: broken at '\n', and wrapped to `wrap` points when it is positive.
std::vector<std::string> layOutLines(TTF_Font* font, const std::string& text, int wrap)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        // Each newline starts another paragraph, so "a\n" gives two lines, the second one empty.
        std::size_t nl = text.find('\n', start);
        wrapParagraph(font, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), wrap, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// One line with its top-left corner at (x, y): the outline ring first, the fill over it.
void paintLine(Canvas& canvas, TTF_Font* font, const std::string& line, int x, int y, int outline, Color3B fill,
               Color3B ring)
{
    if (line.empty()) return;
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
        SDL_Surface* around = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{ring.r, ring.g, ring.b, 255});
        // The font is shared through FontCache, so the outline must go back to 0 before the fill
        // is rendered and before any other label measures or draws with it.
        TTF_SetFontOutline(font, 0);
        canvas.paint(around, x, y);
        if (around) SDL_FreeSurface(around);
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{fill.r, fill.g, fill.b, 255});
    if (!glyphs) log("LabelTTF: cannot render \"%s\": %s", line.c_str(), TTF_GetError());
    // The outlined surface is larger by the outline width on each side, so the fill moves in by
    // that much to sit centred in its ring.
    canvas.paint(glyphs, x + outline, y + outline);
    if (glyphs) SDL_FreeSurface(glyphs);
}

} // namespace

LabelTTF::LabelTTF() { anchor_ = Vec2(0.5f, 0.5f); }

LabelTTF::~LabelTTF() { safeRelease(texture_); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

// The returned label belongs to the autorelease pool; retain it to keep it past the next drain.
LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    auto* label = new LabelTTF();
    if (label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    ready_ = true;
    rebuild();
    return true;
}

void LabelTTF::setString(const std::string& text)
{
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void LabelTTF::setFontName(const std::string& fontName)
{
    if (fontName == fontName_) return;
    fontName_ = fontName;
    rebuild();
}

void LabelTTF::setFontSize(float size)
{
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild();
}

void LabelTTF::setDimensions(const Size& dimensions)
{
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    rebuild();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment align)
{
    if (align == hAlign_) return;
    hAlign_ = align;
    rebuild();
}

void LabelTTF::setVerticalAlignment(TextVAlignment align)
{
    if (align == vAlign_) return;
    vAlign_ = align;
    rebuild();
}

void LabelTTF::setOutline(int width, const Color3B& colour)
{
    width = std::max(0, width);
    // With no outline before or after, the colour has no visible effect, so the call returns
    // without storing it.
    if (width == outlineWidth_ && (width == 0 || colour == outlineColor_)) return;
    outlineWidth_ = width;
    outlineColor_ = colour;
    rebuild();
}

void LabelTTF::setColor(const Color3B& color)
{
    // Compared before the base call, which may change color_. Only outlined text has the fill
    // colour in its pixels; plain text picks up the new tint in draw.
    bool changed = color != color_;
    Node::setColor(color);
    if (changed && outlineWidth_ > 0) rebuild();
}

// The old texture goes first, so any early return leaves a label that draws nothing. In those
// cases the content size is the requested dimensions.
void LabelTTF::rebuild()
{
    if (!ready_) return;
    assignRetained(texture_, static_cast<Texture2D*>(nullptr));
    TTF_Font* font = text_.empty() ? nullptr : FontCache::getInstance().font(fontName_, static_cast<int>(std::lround(fontSize_)));
    setContentSize(dimensions_);
    if (!font) return;
    int o = outlineWidth_;
    // The outline widens every line, so it comes off the wrapping width (at least 1 point stays).
    int wrap = dimensions_.width > 0 ? std::max(1, static_cast<int>(dimensions_.width) - 2 * o) : 0;
    std::vector<std::string> lines = layOutLines(font, text_, wrap);
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines) {
        // Adds back the outline taken off the wrapping width: a box 100 wide with outline 2 wraps
        // at 96, and a full line measures 100 again.
        widths.push_back(textWidth(font, line) + 2 * o);
        widest = std::max(widest, widths.back());
    }
    int skip = TTF_FontLineSkip(font);
    // Three lines with a skip of 20 and an outline of 2 need 3 * 20 + 4 = 64 pixels.
    int blockH = static_cast<int>(lines.size()) * skip + 2 * o;
    // A dimension of 0 means the texture fits the text on that axis; a positive one fixes the size
    // and clips what does not fit.
    int texW = std::min(kMaxTextureSide, dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : widest);
    int texH = std::min(kMaxTextureSide, dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : blockH);
    if (texW <= 0 || texH <= 0) return;

    Canvas canvas(texW, texH);
    // A 60-pixel block in a 100-pixel texture starts at 0, 20 or 40 for top, centre or bottom. A
    // block taller than the texture gives a negative start for centre and bottom, and the canvas
    // cuts off the overflow.
    int top = vAlign_ == TextVAlignment::Top ? 0 : vAlign_ == TextVAlignment::Center ? (texH - blockH) / 2 : texH - blockH;
    // Without an outline the glyphs are white and the draw colour tints them.
    Color3B fill = o > 0 ? color_ : Color3B::white();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Center ? (texW - widths[i]) / 2 : texW - widths[i];
        paintLine(canvas, font, lines[i], x, top + static_cast<int>(i) * skip, o, fill, outlineColor_);
    }
    assignRetained(texture_, Texture2D::createWithPixels(texW, texH, canvas.px.data()));
    setContentSize(Size(static_cast<float>(texW), static_cast<float>(texH)));
}

void LabelTTF::draw(Renderer& renderer)
{
    if (!texture_) return;
    const AffineTransform& m = worldTransform_;
    float w = contentSize_.width, h = contentSize_.height;
    // Outlined text carries its colours in the texture; only opacity applies.
    Color4B colour = outlineWidth_ > 0 ? Color4B(255, 255, 255, displayedOpacity_) : Color4B(displayedColor_, displayedOpacity_);
    Quad q{};
    // The pixel rows run from the top down while local y grows upwards, so the bottom corners take
    // texture coordinate 1.
    q.bl = {m.apply(Vec2(0, 0)), colour, 0, 1};
    q.br = {m.apply(Vec2(w, 0)), colour, 1, 1};
    q.tl = {m.apply(Vec2(0, h)), colour, 0, 0};
    q.tr = {m.apply(Vec2(w, h)), colour, 1, 0};
    renderer.addQuad(texture_, blend_, q);
}

} // namespace engine
