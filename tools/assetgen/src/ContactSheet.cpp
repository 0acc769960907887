#include "ContactSheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "core/Paint.h"
#include "core/PlistWriter.h"
#include "core/Surface.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasFile {
    std::string plist, texture;
    std::vector<SheetFrame> frames;
};

pugi::xml_node valueOf(const pugi::xml_node& dict, const char* key)
{
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().as_string()) == key) return k.next_sibling();
    return {};
}

bool readAtlas(const fs::path& plist, AtlasFile& out)
{
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return false;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || !meta) return false;
    out.plist = plist.string();
    out.texture = (plist.parent_path() / valueOf(meta, "textureFileName").text().as_string()).string();
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        SheetFrame f;
        f.name = k.text().as_string();
        std::string rect = valueOf(k.next_sibling(), "frame").text().as_string();
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) != 4) continue;
        out.frames.push_back(f);
    }
    return true;
}

Surface crop(const Surface& tex, const SheetFrame& f)
{
    Surface s(f.w, f.h);
    paintOnto(s, tex, -f.x, -f.y, 1.0, CAIRO_OPERATOR_SOURCE);
    return s;
}

void checker(cairo_t* cr, int w, int h, bool dark)
{
    setColor(cr, dark ? Color(0, 0, 0) : Color::hex(0x5a5f66));
    cairo_paint(cr);
    if (dark) return;
    setColor(cr, Color::hex(0x71767e));
    for (int y = 0; y < h; y += 12)
        for (int x = (y / 12) % 2 * 12; x < w; x += 24) cairo_rectangle(cr, x, y, 12, 12);
    cairo_fill(cr);
}

// Lays thumbnails out in rows with their names under them.
Surface layoutSheet(const std::string& title, const std::vector<std::pair<std::string, Surface>>& items, bool dark,
                    double zoom)
{
    const int maxCell = static_cast<int>(260 * zoom), sheetW = 1700, labelH = 16, gap = 10;
    TextStyle label;
    label.size = 11; label.bold = false; label.outlineWidth = 0;
    label.top = label.bottom = Color(1, 1, 1);
    TextStyle head = label;
    head.size = 18; head.bold = true;
    // First pass: positions.
    struct Place { int x, y, w, h; double k; };
    std::vector<Place> places;
    int x = gap, y = 40, rowH = 0;
    for (const auto& [name, img] : items) {
        double k = std::min(zoom, static_cast<double>(maxCell) / std::max(img.width(), img.height()));
        int w = std::max(60, static_cast<int>(img.width() * k)), h = static_cast<int>(img.height() * k);
        if (x + w + gap > sheetW) { x = gap; y += rowH + labelH + gap; rowH = 0; }
        places.push_back({x, y, w, h, k});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    int sheetH = y + rowH + labelH + gap;
    Surface sheet(sheetW, sheetH);
    {
        Context cr(sheet);
        setColor(cr, Color::hex(0x202428));
        cairo_paint(cr);
    }
    drawTextLeft(sheet, title, head, gap, 18);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& p = places[i];
        const Surface& img = items[i].second;
        Surface cell(p.w, p.h);
        {
            Context cr(cell);
            checker(cr, p.w, p.h, dark);
            cairo_scale(cr, p.k, p.k);
            cairo_set_source_surface(cr, img.get(), 0, 0);
            cairo_paint(cr);
        }
        paintOnto(sheet, cell, p.x, p.y);
        Surface t = renderText(items[i].first, label);
        paintOnto(sheet, t, p.x, p.y + p.h);
    }
    return sheet;
}

// True when `name` contains one of the comma-separated parts of `match`.
bool matches(const std::string& name, const std::string& match)
{
    if (match.empty()) return true;
    size_t start = 0;
    while (start <= match.size()) {
        size_t end = match.find(',', start);
        if (end == std::string::npos) end = match.size();
        std::string part = match.substr(start, end - start);
        if (!part.empty() && name.find(part) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

std::string sheetName(const fs::path& rel)
{
    std::string s = rel.string();
    std::replace(s.begin(), s.end(), '/', '_');
    return s.substr(0, s.find_last_of('.')) + ".png";
}

} // namespace

bool writeContactSheets(const std::string& resources, const std::string& outDir, double zoom, const std::string& match)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(resources))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::set<std::string> textures;
    bool ok = true;
    int sheets = 0;
    for (const auto& f : files) {
        if (f.extension() != ".plist") continue;
        AtlasFile atlas;
        if (!readAtlas(f, atlas)) continue;
        textures.insert(fs::path(atlas.texture).lexically_normal().string());
        Surface tex = Surface::load(atlas.texture);
        if (!tex.valid()) { std::fprintf(stderr, "contact sheet: cannot read %s\n", atlas.texture.c_str()); ok = false; continue; }
        std::vector<std::pair<std::string, Surface>> items;
        for (const auto& fr : atlas.frames)
            if (matches(fr.name, match)) items.push_back({fr.name, crop(tex, fr)});
        if (items.empty()) continue;
        bool dark = fs::path(atlas.texture).extension() == ".jpg";
        fs::path rel = fs::relative(f, resources);
        Surface sheet = layoutSheet(rel.string() + "  (" + std::to_string(tex.width()) + "x" +
                                        std::to_string(tex.height()) + ", " + std::to_string(items.size()) + " frames)",
                                    items, dark, zoom);
        std::string out = outDir + "/" + sheetName(rel);
        ok = makeParentDirs(out) && sheet.savePng(out) && ok;
        ++sheets;
    }
    // Everything that is not an atlas texture: backgrounds, fonts, particle images.
    std::vector<std::pair<std::string, Surface>> loose;
    for (const auto& f : files) {
        if (f.extension() != ".png" && f.extension() != ".jpg") continue;
        if (!matches(f.string(), match)) continue;
        if (textures.count(f.lexically_normal().string())) continue;
        Surface img = Surface::load(f.string());
        if (img.valid()) loose.push_back({fs::relative(f, resources).string(), img});
    }
    if (!loose.empty()) {
        Surface sheet = layoutSheet("loose images", loose, false, zoom);
        std::string out = outDir + "/loose.png";
        ok = makeParentDirs(out) && sheet.savePng(out) && ok;
        ++sheets;
    }
    std::printf("contact sheets: %d written to %s\n", sheets, outDir.c_str());
    return ok;
}

} // namespace assetgen
