// The geometry the game code relies on holds in the art: hit boxes and turret
// mounts on the enemy frames, flame nozzles on the planes, the bomb ring's
// reach, seamless backgrounds and the sizes of fonts and special frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "AssetFiles.h"

using namespace asset_files;

namespace {

// One atlas with its decoded texture, for looking at frame pixels.
struct Sheet {
    AtlasInfo info;
    Image tex;
    explicit Sheet(const std::string& plist) : info(readAtlas(plist))
    {
        std::string dir = plist.substr(0, plist.find_last_of('/') + 1);
        if (info.ok) tex = loadImage(assetPath(dir + info.textureFileName));
    }
    bool ok() const { return info.ok && tex.valid(); }
    bool has(const std::string& f) const { return info.frames.count(f) != 0; }
    /// The whole frame, as sprites show it (its size; x and y are 0).
    Rect frame(const std::string& f) const
    {
        const WholeFrame& w = info.wholes.at(f);
        return Rect{0, 0, w.w, w.h};
    }
    /// Alpha at pixel (x, y) of the whole frame, top-left origin: trimmed borders are transparent.
    int alphaAt(const std::string& f, int x, int y) const
    {
        const WholeFrame& w = info.wholes.at(f);
        const Rect& packed = info.frames.at(f);
        int kx = x - w.kept.x, ky = y - w.kept.y;
        if (kx < 0 || ky < 0 || kx >= w.kept.w || ky >= w.kept.h) return 0;
        return tex.alpha(packed.x + kx, packed.y + ky);
    }
    /// Alpha at (x, y) of a frame in node space (origin bottom-left, y up).
    int alphaNode(const std::string& f, double x, double y) const
    {
        const Rect r = frame(f);
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(r.h - y));
        ix = std::clamp(ix, 0, r.w - 1);
        iy = std::clamp(iy, 0, r.h - 1);
        return alphaAt(f, ix, iy);
    }
};

struct HitBox { int size, type; double x, y, w, h; };
struct Mount { int size, type; double x, y; std::string turret; double ax, ay; };

void readGeometry(std::vector<HitBox>& boxes, std::vector<Mount>& mounts)
{
    std::ifstream in(testDataPath("enemy-geometry.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string kind;
        if (!(w >> kind) || kind[0] == '#') continue;
        if (kind == "box") {
            HitBox b{};
            if (w >> b.size >> b.type >> b.x >> b.y >> b.w >> b.h) boxes.push_back(b);
        } else if (kind == "mount") {
            Mount m{};
            if (w >> m.size >> m.type >> m.x >> m.y >> m.turret >> m.ax >> m.ay) mounts.push_back(m);
        }
    }
}

std::string bodyName(int type, int size) { return "e" + std::to_string(type) + "t" + std::to_string(size) + "p0.png"; }

// Mean absolute difference of two rows (or of a row of one image against another's).
double rowDiff(const Image& a, int ra, const Image& b, int rb)
{
    double sum = 0;
    for (int x = 0; x < a.w; ++x) {
        int r1, g1, b1, r2, g2, b2;
        a.rgb(x, ra, r1, g1, b1);
        b.rgb(x, rb, r2, g2, b2);
        sum += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
    }
    return sum / (3.0 * a.w);
}

// How much neighbouring rows of an image differ, typically.
double typicalRowStep(const Image& img)
{
    std::vector<double> steps;
    for (int y = 0; y + 1 < img.h; y += 7) steps.push_back(rowDiff(img, y, img, y + 1));
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() / 2];
}

// A seam is invisible when it differs no more than a few ordinary row steps.
void expectSeamless(const Image& upper, int upperRow, const Image& lower, int lowerRow, const Image& reference)
{
    double seam = rowDiff(upper, upperRow, lower, lowerRow);
    double step = typicalRowStep(reference);
    EXPECT_LE(seam, 3.0 * step + 4.0) << "seam difference " << seam << " against a typical row step of " << step;
}

} // namespace

TEST(EnemyGeometry, BodyFramesHoldAndShowEveryHitBox)
{
    std::vector<HitBox> boxes;
    std::vector<Mount> mounts;
    readGeometry(boxes, mounts);
    ASSERT_EQ(boxes.size(), 63u) << "enemy-geometry.txt is incomplete";
    Sheet sheet("enemy/enemyList.plist");
    ASSERT_TRUE(sheet.ok());
    for (const HitBox& b : boxes) {
        const std::string name = bodyName(b.type, b.size);
        SCOPED_TRACE(name + " box " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)));
        ASSERT_TRUE(sheet.has(name));
        const Rect r = sheet.frame(name);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, r.w);
        EXPECT_LE(b.y + b.h, r.h);
        // The art covers most of the box, so what can be hit is what is seen.
        int covered = 0, total = 0;
        for (double y = b.y + 0.5; y < b.y + b.h; y += 2)
            for (double x = b.x + 0.5; x < b.x + b.w; x += 2) {
                ++total;
                if (sheet.alphaNode(name, x, y) > 128) ++covered;
            }
        EXPECT_GE(covered, total * 0.6) << covered << " of " << total << " samples opaque";
    }
}

TEST(EnemyGeometry, TurretsSitOnTheirMountsAndFitTheirAnchors)
{
    std::vector<HitBox> boxes;
    std::vector<Mount> mounts;
    readGeometry(boxes, mounts);
    ASSERT_EQ(mounts.size(), 28u) << "enemy-geometry.txt is incomplete";
    Sheet sheet("enemy/enemyList.plist");
    ASSERT_TRUE(sheet.ok());
    for (const Mount& m : mounts) {
        const std::string body = bodyName(m.type, m.size);
        SCOPED_TRACE(body + " mount for " + m.turret);
        ASSERT_TRUE(sheet.has(body));
        ASSERT_TRUE(sheet.has(m.turret));
        const Rect r = sheet.frame(body);
        EXPECT_TRUE(m.x >= 0 && m.x <= r.w && m.y >= 0 && m.y <= r.h) << "mount outside the body frame";
        EXPECT_GT(sheet.alphaNode(body, m.x, m.y), 200) << "no hull under the mount";
        const Rect t = sheet.frame(m.turret);
        // The pivot lies on the turret, and the barrel reaches the muzzle at
        // the bottom centre, where the firing flash is placed.
        EXPECT_GT(sheet.alphaNode(m.turret, m.ax * t.w, m.ay * t.h), 200) << "pivot not on the turret";
        EXPECT_GT(sheet.alphaNode(m.turret, t.w * 0.5, 1.5), 100) << "no barrel at the muzzle";
        // A turret is smaller than the ship that carries it.
        EXPECT_LT(t.w, r.w);
    }
}

TEST(EnemyGeometry, EveryKindOfShipHasTurretFramesForItsClass)
{
    Sheet sheet("enemy/enemyList.plist");
    ASSERT_TRUE(sheet.ok());
    struct Class { int size, kinds; std::vector<std::string> turrets; };
    const Class classes[] = {{1, 6, {"t1p1"}}, {2, 5, {"t2p1"}}, {3, 4, {"t3p1", "t3p2"}}};
    for (const auto& c : classes)
        for (int k = 0; k < c.kinds; ++k)
            for (const auto& t : c.turrets) EXPECT_TRUE(sheet.has("e" + std::to_string(k) + t + ".png")) << k << t;
}

TEST(PlaneGeometry, EveryFrameCarriesTheNozzlesWhereTheFlamesBurn)
{
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE("plane " + std::to_string(plane));
        Sheet sheet("game/play" + std::to_string(plane) + ".plist");
        ASSERT_TRUE(sheet.ok());
        std::vector<std::string> frames;
        for (int n = 0; n <= 60; ++n) frames.push_back("p_" + std::to_string(plane) + "_0_" + std::to_string(n) + ".png");
        for (int n = 1; n <= 44; ++n) frames.push_back("p_" + std::to_string(plane) + "_1_" + std::to_string(n) + ".png");
        const Rect first = sheet.frame(frames[0]);
        for (const auto& f : frames) {
            ASSERT_TRUE(sheet.has(f)) << f;
            const Rect r = sheet.frame(f);
            EXPECT_TRUE(r.w == first.w && r.h == first.h) << f << " differs in size from the first frame";
            EXPECT_GT(sheet.alphaNode(f, 36, 8), 128) << f << " left nozzle";
            EXPECT_GT(sheet.alphaNode(f, 63, 8), 128) << f << " right nozzle";
        }
        // The flames sit symmetrically about the plane's centre.
        EXPECT_NEAR(first.w / 2.0, (36 + 63) / 2.0, 1.0);
    }
}

TEST(SpecialFrames, BombRingReachesTheTopOfTheScreen)
{
    Sheet sheet("enemy/enemyList.plist");
    ASSERT_TRUE(sheet.ok());
    ASSERT_TRUE(sheet.has("b2e91.png"));
    const Rect r = sheet.frame("b2e91.png");
    // The bomb clears within width x scale / 2; at its full scale of 5 that
    // must reach from the hero's start (y 200) to the top of the screen.
    EXPECT_GE(r.w * 5 * 0.5, 600.0);
    EXPECT_EQ(r.w, r.h);
    // The visible rim is at the frame edge, so what is shown is what is cleared.
    EXPECT_GT(sheet.alphaNode("b2e91.png", r.w / 2.0, r.h - 2.5), 100);
    EXPECT_LT(sheet.alphaNode("b2e91.png", r.w / 2.0, r.h / 2.0), 40);
}

TEST(SpecialFrames, LaserSegmentsStackIntoOneBeam)
{
    Sheet sheet("bullet/gameBullet00.plist");
    ASSERT_TRUE(sheet.ok());
    const Rect r = sheet.frame("dz3.png");
    EXPECT_EQ(r.h, 51);
    // Segments are stacked every 51 points: the top row continues the bottom one.
    const std::string f = "dz3.png";
    double seam = 0, step = 0;
    for (int x = 0; x < r.w; ++x) {
        seam += std::abs(sheet.alphaAt(f, x, 0) - sheet.alphaAt(f, x, r.h - 1));
        step += std::abs(sheet.alphaAt(f, x, 10) - sheet.alphaAt(f, x, 11));
    }
    EXPECT_LE(seam, step * 3 + r.w * 4.0);
}

TEST(Backgrounds, MapsTileSeamlesslyTopToBottom)
{
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        Image img = loadImage(assetPath("map/m" + std::to_string(m) + ".jpg"));
        ASSERT_TRUE(img.valid());
        EXPECT_EQ(img.w, 480);
        EXPECT_EQ(img.h, 800);
        // Two copies stack: the top row sits right above the bottom row.
        expectSeamless(img, img.h - 1, img, 0, img);
    }
}

TEST(Backgrounds, TransitionsJoinTheMapsOnBothSides)
{
    for (int a : {0, 1, 2, 3, 5}) {
        const std::string name = "map/m" + std::to_string(a) + "-" + std::to_string(a + 1) + ".jpg";
        SCOPED_TRACE(name);
        Image t = loadImage(assetPath(name));
        Image older = loadImage(assetPath("map/m" + std::to_string(a) + ".jpg"));
        Image newer = loadImage(assetPath("map/m" + std::to_string(a + 1) + ".jpg"));
        ASSERT_TRUE(t.valid() && older.valid() && newer.valid());
        EXPECT_EQ(t.w, 480);
        EXPECT_EQ(t.h, 400);
        // The new map scrolls in above the transition, the old map below it.
        expectSeamless(newer, newer.h - 1, t, 0, newer);
        expectSeamless(t, t.h - 1, older, 0, older);
    }
}

TEST(Backgrounds, MapsChangedWithoutTransitionMeetSeamlessly)
{
    for (int a : {4, 6}) {
        SCOPED_TRACE("map " + std::to_string(a) + " to " + std::to_string(a + 1));
        Image older = loadImage(assetPath("map/m" + std::to_string(a) + ".jpg"));
        Image newer = loadImage(assetPath("map/m" + std::to_string(a + 1) + ".jpg"));
        ASSERT_TRUE(older.valid() && newer.valid());
        expectSeamless(newer, newer.h - 1, older, 0, older);
    }
}

TEST(Backgrounds, EdgeSceneryHugsItsEdge)
{
    Sheet sheet("map/sceneMap0.plist");
    ASSERT_TRUE(sheet.ok());
    for (int m = 0; m <= 1; ++m)
        for (int v = 0; v < 4; ++v) {
            const std::string f = std::to_string(m) + "t" + std::to_string(v) + ".png";
            SCOPED_TRACE(f);
            ASSERT_TRUE(sheet.has(f));
            const Rect r = sheet.frame(f);
            // Variants 0 and 2 are anchored on the left edge, 1 and 3 on the right.
            double x = (v % 2 == 0) ? 0.5 : r.w - 0.5;
            EXPECT_GT(sheet.alphaNode(f, x, r.h / 2.0), 128);
        }
}

TEST(Fonts, DigitAtlasesHaveTenCellsOfTheirSize)
{
    struct Font { const char* file; int w, h; };
    const Font fonts[] = {{"gameIng/ui5.png", 27, 24},      {"gameIng/ui3.png", 19, 19},
                          {"gameIng/num_score.png", 20, 26}, {"gameIng/num_coin.png", 16, 22},
                          {"gameIng/num_big.png", 44, 60},   {"rateLayer/num_rank.png", 22, 28},
                          {"menu/num_money.png", 18, 24}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.file);
        Image img = loadImage(assetPath(f.file));
        ASSERT_TRUE(img.valid());
        EXPECT_EQ(img.w, f.w * 10);
        EXPECT_EQ(img.h, f.h);
        for (int c = 0; c < 10; ++c) {
            int ink = 0;
            for (int y = 0; y < img.h; ++y)
                for (int x = c * f.w; x < (c + 1) * f.w; ++x) ink += img.alpha(x, y) > 128;
            EXPECT_GT(ink, f.w * f.h / 12) << "digit " << c << " is nearly empty";
        }
    }
}

// The loading scene centres its background on the screen and sweeps its two
// highlights in the background's own space along y 104 and y 22, between
// x 173 and x 540: the background must be wide enough that both paths, with
// the highlight's whole width, stay on screen.
TEST(Screens, LoadingHighlightsSweepOnScreen)
{
    Sheet sheet("loading/load1.plist");
    ASSERT_TRUE(sheet.ok());
    const Rect& back = sheet.frame("load_back.jpg");
    const Rect& glow = sheet.frame("loading.png");
    EXPECT_EQ(back.h, 800);
    ASSERT_GE(back.w, 480);
    EXPECT_EQ((back.w - 480) % 2, 0) << "centred on whole pixels";
    double margin = (back.w - 480) / 2.0; // node x = screen x + margin
    struct End {
        const char* name;
        double nodeX;
    };
    for (const End& e : {End{"faded-out end", 173}, End{"far end", 540}}) {
        SCOPED_TRACE(e.name);
        double left = e.nodeX - margin - glow.w / 2.0, right = e.nodeX - margin + glow.w / 2.0;
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 480);
    }
}
