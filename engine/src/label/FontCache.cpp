/*
 * Turns a font name into an open SDL_ttf font in two cached steps. `font` asks `resolve` for a
 * file path, then looks up or opens that path at the wanted size; `resolve` takes an existing font
 * file directly and otherwise goes through `matchFamily`, which has one version for the browser
 * and one for fontconfig. The cache owns the fonts it hands out, so callers must not close them,
 * and their pointers are invalid after `purge`.
 */
#include "label/FontCache.h"

#include <algorithm>
#include <cctype>
#ifdef __EMSCRIPTEN__
#include <sstream>
#else
#include <fontconfig/fontconfig.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The comparison ignores case, and the length test rejects a bare ".ttf" with nothing before the
// extension.
bool hasFontExtension(const std::string& name)
{
    std::string lower(name);
    // The unsigned char parameter matters: `std::tolower` is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : {".ttf", ".otf", ".ttc"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
    return false;
}

// "fonts/Marker Felt.ttf" -> "Marker Felt": a missing font file still names a family.
std::string familyFromFileName(const std::string& name)
{
    std::string base = fileNameOf(name);
    // Only the last dot counts, so "A.B.ttf" gives "A.B".
    std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

FontCache& FontCache::getInstance()
{
    // Never destroyed: fonts must not be closed after SDL_ttf at exit.
    static FontCache* cache = new FontCache;
    return *cache;
}

FontCache::FontCache()
{
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) log("FontCache: SDL_ttf failed to start: %s", TTF_GetError());
#ifdef __EMSCRIPTEN__
    // The page has no font configuration: its build packs the very files
    // fontconfig picks on the building machine, and a table naming them.
    fontconfigReady_ = true;
#else
    fontconfigReady_ = FcInit() == FcTrue;
    if (!fontconfigReady_) log("FontCache: fontconfig failed to start; only font files can be used");
#endif
}

#ifdef __EMSCRIPTEN__
// fonts/families.txt: one "family<TAB>file" a line, the file beside the table.
std::string FontCache::matchFamily(const std::string& family) const
{
    FileUtils& files = FileUtils::getInstance();
    std::string table = files.readText("fonts/families.txt");
    std::istringstream lines(table);
    std::string line;
    std::string fallback;
    while (std::getline(lines, line)) {
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string path = files.fullPathForFilename("fonts/" + line.substr(tab + 1));
        // The first listed file becomes the answer for a family that the table lacks, so the order
        // of the lines matters.
        if (fallback.empty()) fallback = path;
        if (line.compare(0, tab, family) == 0) return path;
    }
    return fallback;
}
#else
std::string FontCache::matchFamily(const std::string& family) const
{
    if (!fontconfigReady_) return {};
    std::string path;
    // The name is read in fontconfig's pattern syntax, so "Arial:bold" asks for a style as well.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        // `file` points into `match`, so the path must be copied before the pattern is destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return path;
}
#endif

std::string FontCache::resolve(const std::string& fontName)
{
    auto found = resolved_.find(fontName);
    if (found != resolved_.end()) return found->second;
    std::string path;
    FileUtils& files = FileUtils::getInstance();
    if (hasFontExtension(fontName) && files.isFileExist(fontName))
        path = files.fullPathForFilename(fontName);
    else
        path = matchFamily(hasFontExtension(fontName) ? familyFromFileName(fontName) : fontName);
    if (path.empty()) log("FontCache: no font found for \"%s\"", fontName.c_str());
    // Failures are stored too: an unknown name is logged once, then gives "" without a new search
    // until `purge`.
    resolved_[fontName] = path;
    return path;
}

TTF_Font* FontCache::font(const std::string& fontName, int pointSize)
{
    if (!ready_) return nullptr;
    std::string path = resolve(fontName);
    if (path.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and -3 share the entry for size 1.
    pointSize = std::max(1, pointSize);
    // Keyed by path rather than name, so two families that resolve to one file share a font.
    auto key = std::make_pair(path, pointSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pointSize);
    if (!opened) {
        log("FontCache: cannot open \"%s\" at %d: %s", path.c_str(), pointSize, TTF_GetError());
        // A failed open isn't remembered, so the next call tries again.
        return nullptr;
    }
    fonts_[key] = opened;
    return opened;
}

void FontCache::purge()
{
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    fonts_.clear();
    resolved_.clear();
}

} // namespace engine
