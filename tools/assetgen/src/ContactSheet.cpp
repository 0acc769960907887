/*
 * Renders overview pictures of the generated art. writeContactSheets() walks the resource folder,
 * reads each atlas plist, cuts its frames out with crop() and lets layoutSheet() arrange them as
 * labelled thumbnails; images that belong to no atlas share one extra sheet. If the enemy atlas
 * exists, it also composes sample game screens through Mockup, which loads atlases on demand and
 * places frames in screen points with y upwards, while cairo counts y downwards.
 */
#include "ContactSheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <tuple>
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

// One packed frame in whole pixels. A 100 x 80 picture trimmed to its central 60 x 40 has w = 60,
// h = 40, sourceW = 100, sourceH = 80 and trimX = trimY = 20.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // packed part in the texture
    int trimX = 0, trimY = 0;       // its place in the whole frame
    int sourceW = 0, sourceH = 0;   // the whole frame
};

// What readAtlas() extracts from one plist; texture is a path ready to load, already joined to the
// plist's folder.
struct AtlasFile {
    std::string plist, texture;
    std::vector<SheetFrame> frames;
};

// A plist dictionary is a flat run of key and value elements, so the value is the node right after
// its key. A missing key gives an empty node, whose text reads as an empty string, so callers can
// chain without checks.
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
    // Other kinds of plist, without both dictionaries, are turned away here, and the caller skips
    // them.
    if (!frames || !meta) return false;
    out.plist = plist.string();
    out.texture = (plist.parent_path() / valueOf(meta, "textureFileName").text().as_string()).string();
    // Stepping by sibling name passes over the value dictionaries between the keys.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        SheetFrame f;
        f.name = k.text().as_string();
        std::string rect = valueOf(k.next_sibling(), "frame").text().as_string();
        // All four numbers must be read: "{{2,2},{60,40}}" passes, but a missing "frame" entry or
        // a fractional value such as 2.5 drops the frame.
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) != 4) continue;
        std::string kept = valueOf(k.next_sibling(), "sourceColorRect").text().as_string();
        std::string whole = valueOf(k.next_sibling(), "sourceSize").text().as_string();
        int kw = 0, kh = 0;
        // kw and kh are read only to confirm the string is complete; the size comes from the frame
        // rectangle. A partial read may have set trimX, so both are cleared.
        if (std::sscanf(kept.c_str(), "{{%d,%d},{%d,%d}}", &f.trimX, &f.trimY, &kw, &kh) != 4) f.trimX = f.trimY = 0;
        // Without a source size the frame counts as untrimmed, and the packed size serves as the
        // whole.
        if (std::sscanf(whole.c_str(), "{%d,%d}", &f.sourceW, &f.sourceH) != 2) {
            f.sourceW = f.w;
            f.sourceH = f.h;
        }
        out.frames.push_back(f);
    }
    return true;
}

// The whole frame: its packed part put back where it was trimmed from.
Surface crop(const Surface& tex, const SheetFrame& f)
{
    Surface s(f.sourceW, f.sourceH);
    Context cr(s);
    // The clip keeps neighbouring frames of the atlas out of the empty border.
    cairo_rectangle(cr, f.trimX, f.trimY, f.w, f.h);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The whole texture is shifted so that the part lands on its trim position: with f.x = 100 and
    // trimX = 10 the shift is -90, which moves texture column 100 to column 10.
    cairo_set_source_surface(cr, tex.get(), f.trimX - f.x, f.trimY - f.y);
    cairo_paint(cr);
    return s;
}

// Fills the background behind a thumbnail: plain black when dark, otherwise two greys in 12 pixel
// squares that make transparent areas visible.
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
    // The longest side a thumbnail may have, in sheet pixels; it grows with the zoom.
    const int maxCell = static_cast<int>(260 * zoom), sheetW = 1700, labelH = 16, gap = 10;
    TextStyle label;
    label.size = 11; label.bold = false; label.outlineWidth = 0;
    label.top = label.bottom = Color(1, 1, 1);
    TextStyle head = label;
    head.size = 18; head.bold = true;
    // First pass: positions.
    struct Place { int x, y, w, h; double k; };
    // Positions are worked out before anything is drawn because the sheet's height is known only
    // after the last row. The entries run parallel to items.
    std::vector<Place> places;
    int x = gap, y = 40, rowH = 0;
    for (const auto& [name, img] : items) {
        // Images are scaled by the zoom unless that exceeds the cell. At zoom 1 a 520 x 260 image
        // gets k = 0.5 and becomes 260 x 130, while a 100 x 40 one keeps k = 1.
        double k = std::min(zoom, static_cast<double>(maxCell) / std::max(img.width(), img.height()));
        // Narrow images still get a 60 pixel cell, which leaves some room for the name below.
        int w = std::max(60, static_cast<int>(img.width() * k)), h = static_cast<int>(img.height() * k);
        // Starts a new row when the cell and its gap would pass the sheet's edge: at x = 1430 a
        // 260 wide cell just fits (1700), at 1440 it wraps. The row's height is its tallest image
        // plus the label strip.
        if (x + w + gap > sheetW) { x = gap; y += rowH + labelH + gap; rowH = 0; }
        places.push_back({x, y, w, h, k});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    int sheetH = y + rowH + labelH + gap;
    Surface sheet(sheetW, sheetH);
    {
        // The block ends this context before the helpers below draw on the same surface.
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
            // Scaling comes after the checkerboard, so its squares stay 12 pixels at any zoom.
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
    // No filter means everything matches, whereas a filter of commas alone matches nothing,
    // because empty parts are skipped below.
    if (match.empty()) return true;
    size_t start = 0;
    while (start <= match.size()) {
        size_t end = match.find(',', start);
        // The last part has no comma after it, so it ends at the string's end; start then becomes
        // size + 1 and stops the loop. "b0,e1" yields "b0" from 0 to 2 and "e1" from 3 to 5.
        if (end == std::string::npos) end = match.size();
        std::string part = match.substr(start, end - start);
        if (!part.empty() && name.find(part) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Turns a relative path into a flat file name, "enemy/enemyList.plist" into "enemy_enemyList.png".
// Keeping the folder in it separates files of the same name from different folders.
std::string sheetName(const fs::path& rel)
{
    std::string s = rel.string();
    std::replace(s.begin(), s.end(), '/', '_');
    return s.substr(0, s.find_last_of('.')) + ".png";
}

// Composes screens from the generated files, to judge the art in context.
class Mockup {
public:
    Mockup(const std::string& root, int w, int h) : root_(root), canvas_(w, h) {}

    // Places a loose image with its lower-left corner at (x, y), y upwards; the image's own height
    // is subtracted because painting starts at its top. An image that does not load is left out.
    void image(const std::string& file, double x, double y)
    {
        Surface img = Surface::load(root_ + "/" + file);
        if (img.valid()) paintOnto(canvas_, img, x, canvas_.height() - y - img.height());
    }
    /// Draws a frame centred at (x, y) in screen points (y up).
    void sprite(const std::string& plist, const std::string& frame, double x, double y, double scale = 1.0,
                double rotation = 0, bool additive = false, double ax = 0.5, double ay = 0.5, double alpha = 1.0)
    {
        Surface f = frameOf(plist, frame);
        if (!f.valid()) return;
        Context cr(canvas_);
        // Cairo applies the last transform first: the frame is moved so its anchor lies at the
        // origin, then scaled, turned and carried to its place. Changing the order would turn or
        // scale it about another point.
        cairo_translate(cr, x, canvas_.height() - y);
        cairo_rotate(cr, rotation * M_PI / 180);
        cairo_scale(cr, scale, scale);
        // ay counts from the bottom edge but cairo from the top, hence 1 - ay. With ay = 0 the
        // frame moves up by its full height and stands on the given point.
        cairo_translate(cr, -ax * f.width(), -(1 - ay) * f.height());
        if (additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_source_surface(cr, f.get(), 0, 0);
        cairo_paint_with_alpha(cr, alpha);
    }
    /// An enemy body with its turrets on their mounts (node-space mounts).
    void ship(const std::string& body, double x, double y, const std::vector<std::tuple<std::string, double, double, double, double>>& turrets)
    {
        Surface b = frameOf("enemy/enemyList.plist", body);
        if (!b.valid()) return;
        sprite("enemy/enemyList.plist", body, x, y);
        // For a 200 wide body at x = 240, ox is 140 and a mount at 59 ends up at 199.
        double ox = x - b.width() / 2.0, oy = y - b.height() / 2.0;
        for (const auto& [frame, mx, my, ax, ay] : turrets) sprite("enemy/enemyList.plist", frame, ox + mx, oy + my, 1, 0, false, ax, ay);
    }
    void glow(double x, double y, double r, const Color& c)
    {
        Context cr(canvas_);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        softDot(cr, x, canvas_.height() - y, r, c, 0.2);
    }
    Surface& canvas() { return canvas_; }

private:
    Surface frameOf(const std::string& plist, const std::string& frame)
    {
        // Each atlas is read once per mockup. A failed read is stored too, as an entry without a
        // valid texture, so it is not tried again.
        auto it = atlases_.find(plist);
        if (it == atlases_.end()) {
            AtlasFile a;
            Surface tex;
            if (readAtlas(root_ + "/" + plist, a)) tex = Surface::load(a.texture);
            it = atlases_.emplace(plist, std::make_pair(a, tex)).first;
        }
        for (const auto& f : it->second.first.frames)
            if (f.name == frame && it->second.second.valid()) return crop(it->second.second, f);
        // An empty surface tells sprite() and ship() that there is nothing to draw.
        return {};
    }
    std::string root_;
    Surface canvas_;
    std::map<std::string, std::pair<AtlasFile, Surface>> atlases_;
};

// Paints one battle scene from back to front, since later calls cover earlier ones: background,
// scenery, enemies, shots, pickups, hero, effects and finally the HUD.
void battleMockup(const std::string& root, int map, const std::string& out)
{
    Mockup m(root, 480, 800);
    m.image("map/m" + std::to_string(map) + ".jpg", 0, 0);
    // Maps 0 and 1 share the first scenery sheet, and their pieces sit flush with the screen
    // edges: ax = 0 puts a left edge at 0, ax = 1 a right edge at 480.
    if (map <= 1) {
        m.sprite("map/sceneMap0.plist", std::to_string(map) + "t0.png", 0, 520, 1, 0, false, 0, 0.5);
        m.sprite("map/sceneMap0.plist", std::to_string(map) + "t1.png", 480, 250, 1, 0, false, 1, 0.5);
    } else {
        // Two maps share a sheet through integer division: map 2 uses sheet 1, map 4 sheet 2 and
        // map 7 sheet 3. These pieces are blended additively.
        std::string sheet = "map/sceneMap" + std::to_string(map / 2) + ".plist";
        m.sprite(sheet, std::to_string(map) + "t0.png", 140, 560, 1, 0, true);
        m.sprite(sheet, std::to_string(map) + "t2.png", 360, 260, 1, 0, true);
    }
    m.ship("e1t2p0.png", 240, 640, {{"e1t2p1.png", 59, 101, 0.5, 0.66}, {"e1t2p1.png", 157, 101, 0.5, 0.66}});
    for (int i = 0; i < 4; ++i) m.sprite("enemy/enemyList.plist", "e" + std::to_string(2 + i) + "t0p0.png", 70 + i * 110, 470 - (i % 2) * 40);
    // Enemy fire.
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is about 30 degrees, so twelve shots close a ring of radius 80; i = 3
        // lands at about (320, 520).
        double a = i * 0.5236;
        m.sprite("bullet/gameBullet00.plist", "b4.png", 240 + std::sin(a) * 80, 520 + std::cos(a) * 80);
    }
    // A fan around i = 3, which sits highest at y = 380 and upright; the outermost shots are at y
    // = 344, turned by 36 degrees to either side.
    for (int i = 0; i < 7; ++i) m.sprite("bullet/gameBullet00.plist", "b5.png", 120 + i * 40, 380 - std::abs(i - 3) * 12, 1, (i - 3) * 12);
    for (int i = 0; i < 3; ++i) m.sprite("bullet/gameBullet00.plist", "b6.png", 330 + i * 30, 330 + i * 20);
    m.sprite("bullet/gameBullet00.plist", "b10.png", 90, 300);
    m.sprite("bullet/gameBullet00.plist", "b13.png", 400, 420);
    m.sprite("bullet/gameBullet00.plist", "b9.png", 60, 560, 1, 30);
    // Pickups and a coin trail.
    m.sprite("enemy/enemyList.plist", "gameIcon1-1.png", 400, 180);
    m.sprite("enemy/enemyList.plist", "gameIcon1.png", 400, 180);
    for (int i = 0; i < 5; ++i) m.sprite("enemy/enemyList.plist", "gameIcon0.png", 330 + i * 14, 540 + i * 10, 0.7);
    // The hero, its shots and flames.
    for (int i = 0; i < 6; ++i) {
        // Two streams of shots in steps of 55 points, drifting apart by 0, 3 and 6 points: the
        // left one runs from x = 232 to 226, the right one from 248 to 254.
        m.sprite("bullet/gameBullet00.plist", "b0.png", 232 - (i % 3) * 3, 280 + i * 55, 1, 0, false, 0.5, 0.5, 0.8);
        m.sprite("bullet/gameBullet00.plist", "b0.png", 248 + (i % 3) * 3, 280 + i * 55, 1, 0, false, 0.5, 0.5, 0.8);
    }
    m.sprite("bullet/gameBullet00.plist", "b1.png", 180, 330);
    m.sprite("bullet/gameBullet00.plist", "b1.png", 300, 330);
    m.sprite("bullet/gameBullet00.plist", "b8.png", 150, 420, 1, -20);
    // Works out to x = 226.5 and 253.5 at y = 136. The glows come before the hero so that its
    // picture covers them.
    for (int side = -1; side <= 1; side += 2) m.glow(240 - 49.5 + 49.5 + side * 13.5, 200 - 60 + 8 - 12, 12, Color::hex(0x3ee8ff, 0.8));
    m.sprite("game/play0.plist", "p_0_0_0.png", 240, 200);
    m.sprite("game/play0.plist", "playLf3.png", 240, 200);
    // An explosion and hit sparks, drawn additively.
    m.sprite("bullet/gameBullet01.plist", "bao7.png", 110, 470, 0.5, 0, true);
    m.sprite("bullet/gameBullet01.plist", "e2.png", 240, 600, 1, 0, true);
    m.sprite("bullet/gameBullet01.plist", "e31.png", 330, 430, 0.6, 0, true);
    // HUD.
    m.sprite("gameIng/gameIng0.plist", "hud_top.png", 240, 765);
    m.sprite("gameIng/gameIng0.plist", "hud_life_frame.png", 110, 770);
    m.sprite("gameIng/gameIng0.plist", "hud_life_fill.png", 106, 770, 1, 0, false, 0.5, 0.5);
    m.sprite("gameIng/gameIng0.plist", "hud_energy_frame.png", 95, 748);
    m.sprite("gameIng/gameIng0.plist", "hud_energy_fill.png", 80, 748, 1, 0, false, 0.5, 0.5);
    m.sprite("gameIng/gameIng0.plist", "hud_pause.png", 448, 765);
    m.sprite("gameIng/gameIng0.plist", "hud_bs.png", 430, 60);
    m.sprite("gameIng/gameIng0.plist", "hud_coin.png", 300, 772);
    std::string path = out + "/mock_battle_m" + std::to_string(map) + ".png";
    makeParentDirs(path);
    m.canvas().savePng(path);
}

// Darkens everything drawn so far; sprites added afterwards keep their full brightness, so panels
// must follow this call.
void dim(Mockup& m, double a)
{
    Context cr(m.canvas());
    setColor(cr, Color(0, 0, 0, a));
    cairo_paint(cr);
}

// Saving leaves the canvas as it is, so a mockup can be saved, drawn on further and saved again
// under another name.
void saveMock(Mockup& m, const std::string& out, const std::string& name)
{
    std::string path = out + "/" + name;
    makeParentDirs(path);
    m.canvas().savePng(path);
}

// The menu pages and the battle's panels, laid out roughly as the layouts will.
void screenMockups(const std::string& root, const std::string& out)
{
    const std::string m0 = "menu/menu0.plist", m1 = "menu/menu1.plist", m2 = "menu/menu2.plist";
    {
        Mockup m(root, 480, 800);
        m.sprite(m1, "m_bg.jpg", 240, 400);
        m.sprite(m0, "mn5.png", 240, 660);
        m.sprite(m0, "m_tap.png", 240, 250);
        m.sprite(m0, "m_bar.png", 240, 38);
        m.sprite(m0, "m_rank.png", 60, 38);
        m.sprite(m0, "m_about.png", 150, 38);
        m.sprite(m0, "m_music.png", 330, 38);
        m.sprite(m0, "m_exit.png", 420, 38);
        saveMock(m, out, "mock_title.png");
        // The gift page continues on the title canvas, which must therefore be saved first.
        dim(m, 0.55);
        m.sprite(m0, "gift_panel.png", 240, 420);
        // Days 1 to 4 fill the upper row at x = 90, 190, 290 and 390; days 5 to 7 start again at
        // 90 in the lower row. Day 3 shows the "_on" picture.
        for (int d = 1; d <= 7; ++d)
            m.sprite(m0, "gift_day" + std::to_string(d) + (d == 3 ? "_on" : "") + ".png", 90 + ((d - 1) % 4) * 100,
                     d <= 4 ? 480 : 370);
        m.sprite(m0, "gift_get.png", 240, 250);
        saveMock(m, out, "mock_gift.png");
    }
    {
        Mockup m(root, 480, 800);
        m.sprite(m1, "m_bg2.jpg", 240, 400);
        m.sprite(m2, "sel_title.png", 240, 750);
        // Three boxes at y = 620, 455 and 290. The first uses the "_on" picture, and the other two
        // get an overlay, guang3 and guang6.
        for (int p = 0; p < 3; ++p) {
            m.sprite(m2, p == 0 ? "sel_box_on.png" : "sel_box.png", 330 + (p == 2 ? 0 : 0), 620 - p * 165);
            m.sprite("game/play" + std::to_string(p) + ".plist", "p_" + std::to_string(p) + "_0_15.png", 330, 620 - p * 165, 0.9);
            if (p > 0) m.sprite(m2, "guang" + std::to_string(3 * p) + ".png", 330, 620 - p * 165);
        }
        m.sprite(m2, "sel_frame.png", 115, 420);
        m.sprite("game/play0.plist", "p_0_0_0.png", 115, 250);
        for (int i = 0; i < 5; ++i) m.sprite("bullet/gameBullet00.plist", "b0.png", 107 + (i % 2) * 16, 320 + i * 50);
        m.sprite(m2, "sel_card0.png", 240, 150);
        m.sprite(m2, "sel_go.png", 340, 60);
        m.sprite(m2, "butns0.png", 340, 61);
        m.sprite(m0, "m_back.png", 95, 60);
        m.sprite(m2, "money_panel.png", 380, 750 - 60);
        saveMock(m, out, "mock_select.png");
    }
    {
        Mockup m(root, 480, 800);
        m.sprite(m1, "m_bg2.jpg", 240, 400);
        m.sprite(m2, "fit_title.png", 240, 750);
        m.sprite(m2, "fit_list_bg.png", 240, 430);
        // Rows 100 points apart, from y = 580 down to 280; the second one shows the other button
        // state.
        for (int p = 0; p < 4; ++p) {
            m.sprite(m2, "fit_item" + std::to_string(p) + ".png", 240, 580 - p * 100, 0.98);
            m.sprite(m2, p == 1 ? "haveEquip.png" : "equip.png", 380, 580 - p * 100);
        }
        m.sprite(m2, "fit_start.png", 330, 80);
        m.sprite(m0, "m_back.png", 100, 80);
        saveMock(m, out, "mock_props.png");
    }
    {
        Mockup m(root, 480, 800);
        m.image("map/m3.jpg", 0, 0);
        m.sprite("gameIng/gameIng0.plist", "hud_top.png", 240, 765);
        // The HUD strip is drawn before the dimming and the panel after it, so only the panel
        // stays bright.
        dim(m, 0.5);
        m.sprite("gameIng/gameIng0.plist", "pause_panel.png", 240, 420);
        m.sprite("gameIng/gameIng0.plist", "pause_resume.png", 240, 520);
        m.sprite("gameIng/gameIng0.plist", "pause_help.png", 240, 440);
        m.sprite("gameIng/gameIng0.plist", "pause_menu.png", 240, 360);
        m.sprite("gameIng/gameIng0.plist", "pause_sound_on.png", 240, 270);
        saveMock(m, out, "mock_pause.png");
    }
    {
        Mockup m(root, 480, 800);
        m.image("map/m5.jpg", 0, 0);
        dim(m, 0.5);
        m.sprite("rateLayer/rateLayer0.plist", "rate_panel.png", 240, 430);
        m.sprite("rateLayer/rateLayer0.plist", "rate_go.png", 240, 75);
        m.sprite("rateLayer/rateLayer0.plist", "rate3.png", 110, 720);
        saveMock(m, out, "mock_result.png");
    }
    {
        Mockup m(root, 480, 800);
        m.image("map/m1.jpg", 0, 0);
        dim(m, 0.65);
        m.sprite("rateLayer/rateLayer1.plist", "ht18.png", 240, 740);
        m.sprite("rateLayer/rateLayer1.plist", "h1.png", 45, 100 + 549, 1, 0, false, 0, 0.5);
        m.sprite("rateLayer/rateLayer1.plist", "h13.png", 240, 100 + 464);
        m.sprite("rateLayer/rateLayer1.plist", "h2.png", 240, 100 + 464);
        // ay = 1 hangs the picture from its top edge at y = 470.
        m.sprite("rateLayer/rateLayer2.plist", "h0.png", 240, 100 + 370, 1, 0, false, 0.5, 1);
        m.sprite("rateLayer/rateLayer1.plist", "h_n.png", 240, 60);
        m.sprite("rateLayer/rateLayer1.plist", "h17.png", 350, 100 + 210);
        saveMock(m, out, "mock_help.png");
    }
    {
        Mockup m(root, 480, 800);
        m.image("map/m6.jpg", 0, 0);
        m.sprite("gameIng/gameIng0.plist", "warn_band.png", 240, 500);
        // Three strips 320 points apart, at x = -80, 240 and 560; the lower row is shifted 120
        // points left. Whatever lies beyond the canvas is cut off.
        for (int i = 0; i < 3; ++i) m.sprite("gameIng/gameIng0.plist", "warn_strip.png", i * 320 - 80, 560);
        for (int i = 0; i < 3; ++i) m.sprite("gameIng/gameIng0.plist", "warn_strip.png", i * 320 - 200, 440);
        m.sprite("gameIng/gameIng0.plist", "warn_title.png", 240, 505);
        m.sprite("gameIng/gameIng0.plist", "warn_sub.png", 240, 470);
        saveMock(m, out, "mock_warning.png");
    }
}

} // namespace

// Returns false if an atlas texture cannot be read or a sheet cannot be saved, but carries on with
// the remaining files. A resource folder that cannot be opened makes the directory iterator throw.
bool writeContactSheets(const std::string& resources, const std::string& outDir, double zoom, const std::string& match)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(resources))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting gives the same sheet order on every run.
    std::sort(files.begin(), files.end());
    std::set<std::string> textures;
    bool ok = true;
    int sheets = 0;
    for (const auto& f : files) {
        if (f.extension() != ".plist") continue;
        AtlasFile atlas;
        if (!readAtlas(f, atlas)) continue;
        // Recorded before loading, so an unreadable atlas texture does not turn up among the loose
        // images either. Both sides of the later lookup are normalised, otherwise the same file
        // spelled differently would be missed.
        textures.insert(fs::path(atlas.texture).lexically_normal().string());
        Surface tex = Surface::load(atlas.texture);
        if (!tex.valid()) { std::fprintf(stderr, "contact sheet: cannot read %s\n", atlas.texture.c_str()); ok = false; continue; }
        std::vector<std::pair<std::string, Surface>> items;
        for (const auto& fr : atlas.frames)
            if (matches(fr.name, match)) items.push_back({fr.name, crop(tex, fr)});
        if (items.empty()) continue;
        // JPEG has no transparency for a checkerboard to show through, so these frames get black.
        bool dark = fs::path(atlas.texture).extension() == ".jpg";
        fs::path rel = fs::relative(f, resources);
        Surface sheet = layoutSheet(rel.string() + "  (" + std::to_string(tex.width()) + "x" +
                                        std::to_string(tex.height()) + ", " + std::to_string(items.size()) + " frames)",
                                    items, dark, zoom);
        std::string out = outDir + "/" + sheetName(rel);
        // ok stands last so that an earlier failure does not short-circuit the saving of this
        // sheet.
        ok = makeParentDirs(out) && sheet.savePng(out) && ok;
        ++sheets;
    }
    // Everything that is not an atlas texture: backgrounds, fonts, particle images.
    std::vector<std::pair<std::string, Surface>> loose;
    for (const auto& f : files) {
        if (f.extension() != ".png" && f.extension() != ".jpg") continue;
        // The filter is applied to the whole path here, so a folder name can match as well, unlike
        // the frame names above.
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
    // The mockups depend on the complete game art, and the enemy atlas serves as the sign that it
    // is there. The match filter does not affect them.
    if (fs::exists(fs::path(resources) / "enemy/enemyList.plist"))
    {
        // One map from each scenery sheet: these four use sheets 0, 1, 2 and 3.
        for (int map : {0, 2, 4, 7}) {
            battleMockup(resources, map, outDir);
            ++sheets;
        }
        screenMockups(resources, outDir);
        // The number of pictures screenMockups() saves; it must change along with that function.
        sheets += 8;
    }
    std::printf("contact sheets: %d written to %s\n", sheets, outDir.c_str());
    return ok;
}

} // namespace assetgen
