#pragma once
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace engine {

// Open fonts for the text labels. A font is named by family ("Arial") or by
// file; families are looked up through fontconfig, so a machine without
// Arial gets its metric-compatible stand-in (Liberation Sans) and the text
// keeps its width. Each (file, size) pair is opened once and kept until
// `purge`, because labels rebuild their text often (scores, notices).
// Main thread only, like every label.
class FontCache {
public:
    /// The process's cache; SDL_ttf is started on first use.
    static FontCache& getInstance();

    /// The font file for a family name or a font file name; "" (and a log line) when none is found.
    std::string resolve(const std::string& fontName);
    /// The open font for `fontName` at `pointSize` (one point is one pixel); null and a log line on failure.
    TTF_Font* font(const std::string& fontName, int pointSize);
    /// Fonts open now.
    std::size_t openFontCount() const { return fonts_.size(); }
    /// Closes every font; labels made before keep their rendered textures.
    void purge();

private:
    FontCache();
    ~FontCache() = default;

    std::string matchFamily(const std::string& family) const;

    bool ready_ = false;
    bool fontconfigReady_ = false;
    std::map<std::string, std::string> resolved_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

} // namespace engine
