// Enemy bullets must read at a glance on every map and beside the player's
// own shots, for players with any of the three kinds of colour blindness as
// well: a contrast ratio of at least 3:1, computed from the generated art.
//
// Each bullet picture is split into its edge (the outer two pixels of its
// solid shape) and its inside. On a patch of background a bullet reads when
// its edge or its inside stands 3:1 off the patch: a dark-edged bullet reads
// by its edge on bright ground and by its inside on dark ground. Patches are
// the bullet's size, every 12 points over every map picture. Beside the
// player's shots the enemy bullet's edge must stand 3:1 off the shot's
// solid body, so the two never read as the same thing. Colour blindness is
// simulated with Machado, Oliveira and Fernandes' matrices (2009) at full
// severity on linear RGB. WS_SHOW_CONTRAST=1 prints every figure, for
// reviewing the art.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetFiles.h"

using namespace asset_files;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};

const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

constexpr double kLeastContrast = 3.0;
constexpr int kSolidAlpha = 230;  // of 255: the bullet's solid shape
constexpr int kEdgeWidth = 2;     // pixels
constexpr int kPatchStep = 12;    // design points between background patches

// The enemy's bullet pictures and the player's shots, as the atlas names them.
const char* const kEnemyBullets[] = {"b4.png", "b5.png", "b6.png", "b9.png", "b10.png", "b13.png", "b27.png", "b28.png"};
const char* const kPlayerShots[] = {"b0.png", "b1.png", "b7.png", "b8.png", "b31.png", "b32.png", "zidan2.png"};
const char* const kAtlas = "bullet/gameBullet00.plist";

double linear(int channel)
{
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Rgb = std::array<double, 3>; // linear

// Relative luminance as seen with `v`.
double luminance(const Rgb& c, const Vision& v)
{
    Rgb seen{};
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (int j = 0; j < 3; ++j) s += v.m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * c[static_cast<std::size_t>(j)];
        seen[static_cast<std::size_t>(i)] = std::clamp(s, 0.0, 1.0);
    }
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

Rgb pixel(const Image& img, int x, int y)
{
    int r = 0, g = 0, b = 0;
    img.rgb(x, y, r, g, b);
    return {linear(r), linear(g), linear(b)};
}

// A bullet picture's two parts, as mean linear colours.
struct Bullet {
    std::string name;
    int w = 0, h = 0;
    Rgb edge{}, inside{}, body{};
    int edgePixels = 0, insidePixels = 0;
    int whitePixels = 0; // of the solid shape, every channel 240 or more
};

Bullet cut(const Image& page, const std::string& name, const Rect& r)
{
    Bullet b;
    b.name = name;
    b.w = r.w;
    b.h = r.h;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < r.w && y < r.h && page.alpha(r.x + x, r.y + y) >= kSolidAlpha;
    };
    Rgb edgeSum{}, insideSum{};
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            if (!solid(x, y)) continue;
            bool nearOutside = false;
            for (int dy = -kEdgeWidth; dy <= kEdgeWidth && !nearOutside; ++dy)
                for (int dx = -kEdgeWidth; dx <= kEdgeWidth; ++dx)
                    if (!solid(x + dx, y + dy)) {
                        nearOutside = true;
                        break;
                    }
            Rgb c = pixel(page, r.x + x, r.y + y);
            int cr = 0, cg = 0, cb = 0;
            page.rgb(r.x + x, r.y + y, cr, cg, cb);
            if (std::min({cr, cg, cb}) >= 240) ++b.whitePixels;
            Rgb& sum = nearOutside ? edgeSum : insideSum;
            for (int i = 0; i < 3; ++i) sum[static_cast<std::size_t>(i)] += c[static_cast<std::size_t>(i)];
            ++(nearOutside ? b.edgePixels : b.insidePixels);
        }
    for (int i = 0; i < 3; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (b.edgePixels) b.edge[k] = edgeSum[k] / b.edgePixels;
        if (b.insidePixels) b.inside[k] = insideSum[k] / b.insidePixels;
        int all = b.edgePixels + b.insidePixels;
        if (all) b.body[k] = (edgeSum[k] + insideSum[k]) / all;
    }
    return b;
}

std::vector<Bullet> bullets(const std::vector<std::string>& names)
{
    std::vector<Bullet> out;
    AtlasInfo atlas = readAtlas(kAtlas);
    EXPECT_TRUE(atlas.ok) << kAtlas;
    Image page = loadImage(assetPath("bullet/" + atlas.textureFileName));
    EXPECT_TRUE(page.valid()) << atlas.textureFileName;
    if (!page.valid()) return out;
    for (const std::string& name : names) {
        auto it = atlas.frames.find(name);
        if (it == atlas.frames.end()) {
            ADD_FAILURE() << name << " is not in " << kAtlas;
            continue;
        }
        out.push_back(cut(page, name, it->second));
        EXPECT_GT(out.back().edgePixels + out.back().insidePixels, 20) << name << " has a solid shape";
    }
    return out;
}

std::vector<std::string> named(const char* const* first, const char* const* last, const char* suffix = "")
{
    std::vector<std::string> out;
    for (const char* const* n = first; n != last; ++n) {
        std::string s = *n;
        out.push_back(s.substr(0, s.size() - 4) + suffix + ".png");
    }
    return out;
}

// Every map picture's patches, as mean linear colours.
struct Map {
    std::string name;
    std::vector<Rgb> patches;
};

std::vector<Map> maps(int patchW, int patchH)
{
    std::vector<Map> out;
    for (const std::string& file : filesWithExtension(".jpg")) {
        if (file.rfind("map/m", 0) != 0) continue; // backgrounds and their transitions
        Image img = loadImage(assetPath(file));
        if (!img.valid()) {
            ADD_FAILURE() << file << " cannot be read";
            continue;
        }
        Map m;
        m.name = file;
        for (int y = 0; y + patchH <= img.h; y += kPatchStep)
            for (int x = 0; x + patchW <= img.w; x += kPatchStep) {
                Rgb sum{};
                for (int py = 0; py < patchH; ++py)
                    for (int px = 0; px < patchW; ++px) {
                        Rgb c = pixel(img, x + px, y + py);
                        for (int i = 0; i < 3; ++i) sum[static_cast<std::size_t>(i)] += c[static_cast<std::size_t>(i)];
                    }
                for (double& s : sum) s /= patchW * patchH;
                m.patches.push_back(sum);
            }
        out.push_back(std::move(m));
    }
    EXPECT_GE(out.size(), 8u) << "every map is looked at";
    return out;
}

// The lowest contrast a bullet shows on any patch of any map, with where.
struct Lowest {
    double ratio = 1e9;
    std::string where;
};

Lowest onMaps(const Bullet& b, const std::vector<Map>& all, const Vision& v)
{
    Lowest low;
    double edge = luminance(b.edge, v), inside = luminance(b.inside, v);
    for (const Map& m : all)
        for (std::size_t i = 0; i < m.patches.size(); ++i) {
            double ground = luminance(m.patches[i], v);
            double ratio = std::max(contrast(edge, ground), b.insidePixels ? contrast(inside, ground) : 1.0);
            if (ratio < low.ratio) {
                char text[160];
                std::snprintf(text, sizeof text, "%s patch %zu (ground %.3f, edge %.3f, inside %.3f)", m.name.c_str(), i,
                              ground, edge, inside);
                low = {ratio, text};
            }
        }
    return low;
}

void expectReadable(const std::vector<std::string>& enemyNames)
{
    std::vector<Bullet> enemy = bullets(enemyNames);
    std::vector<Bullet> player = bullets(named(std::begin(kPlayerShots), std::end(kPlayerShots)));
    // Patches as big as the largest enemy bullet.
    int pw = 0, ph = 0;
    for (const Bullet& b : enemy) {
        pw = std::max(pw, b.w);
        ph = std::max(ph, b.h);
    }
    std::vector<Map> all = maps(std::max(pw, 8), std::max(ph, 8));
    if (std::getenv("WS_SHOW_CONTRAST"))
        for (const Bullet& shot : player)
            std::printf("player %-10s body %.3f (protan %.3f deutan %.3f tritan %.3f)\n", shot.name.c_str(),
                        luminance(shot.body, kVisions[0]), luminance(shot.body, kVisions[1]),
                        luminance(shot.body, kVisions[2]), luminance(shot.body, kVisions[3]));
    for (const Vision& v : kVisions) {
        SCOPED_TRACE(v.name);
        for (const Bullet& b : enemy) {
            SCOPED_TRACE(b.name);
            Lowest low = onMaps(b, all, v);
            if (std::getenv("WS_SHOW_CONTRAST"))
                std::printf("%-14s %-12s maps %.2f edge %.3f inside %.3f\n", b.name.c_str(), v.name, low.ratio,
                            luminance(b.edge, v), luminance(b.inside, v));
            EXPECT_GE(low.ratio, kLeastContrast) << "on " << low.where;
            for (const Bullet& shot : player) {
                double ratio = contrast(luminance(b.edge, v), luminance(shot.body, v));
                EXPECT_GE(ratio, kLeastContrast) << "beside the player's " << shot.name;
            }
        }
    }
}

} // namespace

TEST(BulletContrast, EnemyBulletsReadOnEveryMapAndBesideThePlayersShots)
{
    expectReadable(named(std::begin(kEnemyBullets), std::end(kEnemyBullets)));
}

TEST(BulletContrast, TheClearBulletsReadOnEveryMapToo)
{
    expectReadable(named(std::begin(kEnemyBullets), std::end(kEnemyBullets), "_clear"));
}

TEST(BulletContrast, TheClearBulletsHaveHeavierOutlinesAndLargerCoresOnTheSameCanvas)
{
    std::vector<std::string> gameNames = named(std::begin(kEnemyBullets), std::end(kEnemyBullets));
    std::vector<std::string> clearNames = named(std::begin(kEnemyBullets), std::end(kEnemyBullets), "_clear");
    std::vector<Bullet> game = bullets(gameNames), clear = bullets(clearNames);
    ASSERT_EQ(game.size(), clear.size());
    AtlasInfo atlas = readAtlas(kAtlas);
    for (std::size_t i = 0; i < game.size(); ++i) {
        SCOPED_TRACE(clear[i].name);
        const WholeFrame& a = atlas.wholes[gameNames[i]];
        const WholeFrame& b = atlas.wholes[clearNames[i]];
        EXPECT_EQ(a.w, b.w) << "the same frame size keeps the bullet's hit box";
        EXPECT_EQ(a.h, b.h);
        for (const Vision& v : kVisions)
            EXPECT_LE(luminance(clear[i].edge, v), luminance(game[i].edge, v)) << "outline as dark or darker, " << v.name;
        EXPECT_GT(clear[i].whitePixels, game[i].whitePixels) << "a larger white core";
    }
}

TEST(BulletContrast, TheMeasureTellsAPaleBulletOnPaleGround)
{
    // A bullet of one pale colour throughout on ground of nearly that colour fails;
    // the same with a dark edge passes.
    Bullet pale;
    pale.edge = pale.inside = pale.body = {0.6, 0.6, 0.6};
    pale.edgePixels = pale.insidePixels = 10;
    Map ground{"test", {{0.5, 0.5, 0.5}}};
    EXPECT_LT(onMaps(pale, {ground}, kVisions[0]).ratio, kLeastContrast);
    Bullet edged = pale;
    edged.edge = {0.02, 0.02, 0.02};
    EXPECT_GE(onMaps(edged, {ground}, kVisions[0]).ratio, kLeastContrast);
}
