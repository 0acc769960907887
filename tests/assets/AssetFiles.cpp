/*
 * Locates files in the generated resource folder and the test source tree, decodes images into one
 * fixed pixel layout, and turns atlas descriptions and name patterns into plain data for the
 * tests. Failures come back by value, as an empty image, a false result or an AtlasInfo that is
 * not ok. Reading an atlas runs the rectangle and size parsers over every frame entry and notes
 * contradictions per frame instead of stopping at the first. Pattern expansion parses all ranges
 * first and then combines them recursively. No state is kept between calls.
 */
#include "AssetFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Plist.h"

namespace fs = std::filesystem;

namespace asset_files {

std::string assetPath(const std::string& relative) { return std::string(WS_TEST_ASSETS) + "/" + relative; }

std::string testDataPath(const std::string& name)
{
    return std::string(WS_TEST_SOURCE_DIR) + "/tests/assets/" + name;
}

bool exists(const std::string& relative) { return fs::is_regular_file(assetPath(relative)); }

std::uint8_t Image::alpha(int x, int y) const
{
    // Pixels outside the image read as fully transparent, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return static_cast<std::uint8_t>(rgba[static_cast<size_t>(y) * w + x] >> 24);
}

void Image::rgb(int x, int y, int& r, int& g, int& b) const
{
    // Unlike alpha(), this has no bounds check: the caller must keep x and y inside the image.
    std::uint32_t p = rgba[static_cast<size_t>(y) * w + x];
    r = static_cast<int>(p & 0xff);
    g = static_cast<int>((p >> 8) & 0xff);
    b = static_cast<int>((p >> 16) & 0xff);
}

Image loadImage(const std::string& path)
{
    Image img;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return img;
    // Fixes the layout whatever the file stored: alpha in the top byte of each 32-bit value, red
    // in the lowest. The shifts in alpha() and rgb() depend on it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return img;
    img.w = s->w;
    img.h = s->h;
    img.rgba.resize(static_cast<size_t>(img.w) * img.h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding after the last pixel, so rows are stepped
        // in bytes and only w pixels are copied into the tightly packed vector.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<size_t>(y) * s->pitch);
        std::copy(row, row + s->w, img.rgba.begin() + static_cast<long>(y) * img.w);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

bool parseRect(const std::string& text, Rect& r)
{
    char tail = 0;
    // The final %c catches trailing text: "{{1,2},{3,4}}" converts four fields and passes, while
    // the same text followed by "x" converts five and fails. On failure r may already be partly
    // overwritten.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}%c", &r.x, &r.y, &r.w, &r.h, &tail) == 4;
}

bool parseSize(const std::string& text, int& w, int& h)
{
    char tail = 0;
    return std::sscanf(text.c_str(), "{%d,%d}%c", &w, &h, &tail) == 2;
}

AtlasInfo readAtlas(const std::string& relativePlist)
{
    AtlasInfo info;
    engine::PlistValue root = engine::readPlistFile(assetPath(relativePlist));
    if (!root.isDict() || !root["frames"].isDict() || !root["metadata"].isDict()) return info;
    const engine::PlistValue& meta = root["metadata"];
    info.textureFileName = meta["textureFileName"].asString();
    if (meta["format"].asInt() != 2 || !parseSize(meta["size"].asString(), info.width, info.height)) return info;
    for (const auto& [name, entry] : root["frames"].dict()) {
        Rect r, src;
        int sw = 0, sh = 0;
        double ox = 0, oy = 0;
        char tail = 0;
        // A frame without a usable rectangle is reported but enters neither frames nor wholes.
        if (!parseRect(entry["frame"].asString(), r)) { info.problems[name] = "frame"; continue; }
        if (entry["rotated"].type() != engine::PlistValue::Type::Bool || entry["rotated"].asBool(true))
            info.problems[name] = "rotated";
        // From here a later failing check replaces an earlier one, as problems keeps one word per
        // frame.
        if (!parseSize(entry["sourceSize"].asString(), sw, sh) || sw < r.w || sh < r.h) info.problems[name] = "sourceSize";
        // The packed part is the frame's size and lies inside the whole frame.
        if (!parseRect(entry["sourceColorRect"].asString(), src) || src.w != r.w || src.h != r.h || src.x < 0 ||
            src.y < 0 || src.x + src.w > sw || src.y + src.h > sh)
            info.problems[name] = "sourceColorRect";
        // The offset says the same: the part's centre against the whole's, y up.
        if (std::sscanf(entry["offset"].asString().c_str(), "{%lf,%lf}%c", &ox, &oy, &tail) != 2 ||
            ox != src.x + r.w / 2.0 - sw / 2.0 || oy != sh / 2.0 - (src.y + r.h / 2.0))
            info.problems[name] = "offset";
        // Both maps are filled together even for a frame with a problem, so a name found in frames
        // is also in wholes.
        info.frames[name] = r;
        info.wholes[name] = WholeFrame{sw, sh, src};
    }
    info.ok = true;
    return info;
}

namespace {
bool parseRange(const std::string& text, std::vector<int>& out)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        int a = 0, b = 0;
        char tail = 0;
        // A reversed range such as "9..7" fails here on a <= b, then fails the single-number form
        // too because the first dot lands in tail, so the whole text is rejected.
        if (std::sscanf(part.c_str(), "%d..%d%c", &a, &b, &tail) == 2 && a <= b) {
            for (int v = a; v <= b; ++v) out.push_back(v);
        } else if (std::sscanf(part.c_str(), "%d%c", &a, &tail) == 1) {
            out.push_back(a);
        } else {
            return false;
        }
        start = end + 1;
    }
    return !out.empty();
}

// Each level replaces one %d and recurses for the next, with done holding the finished text so
// far. The last field varies fastest: "a%d_%d" over {0,1} and {5,6} gives a0_5, a0_6, a1_5, a1_6.
// The caller must supply one value list per %d, since values[field] is not checked.
void fill(const std::string& pattern, const std::vector<std::vector<int>>& values, size_t field, std::string done,
          size_t pos, std::vector<std::string>& out)
{
    size_t at = pattern.find("%d", pos);
    if (at == std::string::npos) {
        out.push_back(done + pattern.substr(pos));
        return;
    }
    for (int v : values[field])
        fill(pattern, values, field + 1, done + pattern.substr(pos, at - pos) + std::to_string(v), at + 2, out);
}
} // namespace

bool expand(const std::string& pattern, const std::vector<std::string>& ranges, std::vector<std::string>& out)
{
    size_t fields = 0;
    for (size_t p = pattern.find("%d"); p != std::string::npos; p = pattern.find("%d", p + 2)) ++fields;
    if (fields != ranges.size()) return false;
    std::vector<std::vector<int>> values(fields);
    // Every range is parsed before fill() runs, so a malformed one leaves out untouched.
    for (size_t i = 0; i < fields; ++i)
        if (!parseRange(ranges[i], values[i])) return false;
    fill(pattern, values, 0, "", 0, out);
    return true;
}

std::vector<std::string> filesWithExtension(const std::string& ext)
{
    std::vector<std::string> out;
    const fs::path root(WS_TEST_ASSETS);
    if (!fs::is_directory(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no specified order; sorting keeps test order and messages stable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace asset_files
