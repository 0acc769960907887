// The generated atlas descriptions, particle definitions and text table read
// cleanly through the engine's property-list reader and agree with their images.
#include <gtest/gtest.h>

#include <filesystem>

#include "AssetFiles.h"
#include "engine/platform/Plist.h"
#include "support/LogCapture.h"

using namespace asset_files;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> atlasDescriptions()
{
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so this drops whatever lies under
    // particle/. Those definitions share the extension but describe emitters, not frames.
    for (const auto& p : filesWithExtension(".plist"))
        if (p.rfind("particle/", 0) != 0) out.push_back(p);
    return out;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning x 0 to
// 10 and a neighbour starting at x 10 count as apart.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

} // namespace

TEST(AtlasFiles, EveryAtlasReadsWithoutComplaint)
{
    std::vector<std::string> atlases = atlasDescriptions();
    // The loop below would pass without checking anything if the folder were empty or half drawn,
    // so a minimum count comes first.
    ASSERT_GE(atlases.size(), 17u) << "expected the loading, map, plane, bullet, enemy, HUD, result and menu atlases";
    for (const auto& plist : atlases) {
        SCOPED_TRACE(plist);
        // Must be created before the read, so that what the reader logs for this file is captured,
        // and separately for each atlas.
        testing_support::LogCapture log;
        AtlasInfo a = readAtlas(plist);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        ASSERT_TRUE(a.ok) << "not a format-2 atlas description";
        EXPECT_FALSE(a.frames.empty());
        // readAtlas() reports a contradictory entry here while still leaving ok true, so ok alone
        // does not prove the frames are sound.
        for (const auto& [frame, what] : a.problems) ADD_FAILURE() << frame << ": bad " << what;
    }
}

// Frames with the very same picture share one packed copy; any other overlap
// would show a neighbour's pixels.
TEST(AtlasFiles, FramesLieInsideTheirTextureAndOverlapOnlyWhereTheyShareAPicture)
{
    for (const auto& plist : atlasDescriptions()) {
        SCOPED_TRACE(plist);
        AtlasInfo a = readAtlas(plist);
        ASSERT_TRUE(a.ok);
        const std::string dir = fs::path(plist).parent_path().string();
        const std::string base = fs::path(plist).stem().string();
        // The texture sits next to its description and shares its name.
        EXPECT_TRUE(a.textureFileName == base + ".png" || a.textureFileName == base + ".jpg") << a.textureFileName;
        // The file is decoded rather than just looked up, because the frame checks below need its
        // real dimensions, not the ones the metadata claims.
        Image tex = loadImage(assetPath(dir + "/" + a.textureFileName));
        ASSERT_TRUE(tex.valid()) << "cannot decode " << a.textureFileName;
        EXPECT_EQ(tex.w, a.width);
        EXPECT_EQ(tex.h, a.height);
        EXPECT_LE(tex.w, 2048);
        EXPECT_LE(tex.h, 2048);
        // Copied into a vector so that frames can be addressed by index and each pair compared
        // once, with j starting after i.
        std::vector<std::pair<std::string, Rect>> placed(a.frames.begin(), a.frames.end());
        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& [name, r] = placed[i];
            // The right and bottom edges may equal the texture size: a frame at x 2000 that is 48
            // wide just fits a texture of 2048.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= tex.w && r.y + r.h <= tex.h)
                << name << " at {{" << r.x << "," << r.y << "},{" << r.w << "," << r.h << "}}";
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_TRUE(sameRect(r, placed[j].second) || !overlaps(r, placed[j].second))
                    << name << " overlaps " << placed[j].first;
        }
    }
}

TEST(AtlasFiles, PlaneAnimationsStoreEachPoseOnce)
{
    // The banking frames come back through the poses they went out by: the
    // atlas holds each once, while the untransformed and transformed planes
    // at the same bank stay apart.
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE("plane " + std::to_string(plane));
        AtlasInfo a = readAtlas("game/play" + std::to_string(plane) + ".plist");
        ASSERT_TRUE(a.ok);
        // Looks up a packed rectangle by row and number. The count() check has to come before
        // operator[], which inserts an empty rectangle for a missing name and would hide the gap.
        auto rect = [&](int row, int n) {
            const std::string name = "p_" + std::to_string(plane) + "_" + std::to_string(row) + "_" + std::to_string(n) + ".png";
            EXPECT_TRUE(a.frames.count(name)) << name;
            return a.frames[name];
        };
        // Equal packed rectangles mean that both names point at the same stored pixels, which is
        // how the test sees that a pose was stored once.
        EXPECT_TRUE(sameRect(rect(0, 16), rect(0, 30))) << "out and back through one eighth of a left bank";
        EXPECT_TRUE(sameRect(rect(0, 0), rect(1, 22))) << "level and untransformed";
        EXPECT_TRUE(sameRect(rect(0, 32), rect(0, 42))) << "the charge pulse rising and falling";
        EXPECT_TRUE(sameRect(rect(1, 7), rect(1, 9))) << "seven eighths of a left bank, in and out";
        // Asking for no overlap is stricter than asking for different rectangles: two poses that
        // shared even part of their pixels would fail.
        EXPECT_FALSE(overlaps(rect(0, 16), rect(1, 1))) << "one bank, transformed and not";
        EXPECT_FALSE(overlaps(rect(0, 0), rect(0, 15))) << "the transform's two ends";
    }
}

TEST(AtlasFiles, AdditiveSheetsAreOnBlack)
{
    // JPEG sheets drawn additively must leave the space between frames black,
    // or every sprite from them would carry a glowing box: the corners of the
    // whole frames (trimmed away where they were transparent) and of the packed parts.
    for (const char* plist : {"bullet/gameBullet01.plist", "map/sceneMap1.plist", "map/sceneMap2.plist", "map/sceneMap3.plist"}) {
        SCOPED_TRACE(plist);
        AtlasInfo a = readAtlas(plist);
        ASSERT_TRUE(a.ok);
        Image tex = loadImage(assetPath(fs::path(plist).parent_path().string() + "/" + a.textureFileName));
        ASSERT_TRUE(tex.valid());
        for (const auto& [name, r] : a.frames) {
            const WholeFrame& whole = a.wholes.at(name);
            int red, green, blue;
            // The corners are inclusive pixel positions in the whole frame, hence the - 1.
            for (auto [cx, cy] : {std::pair{0, 0}, {whole.w - 1, 0}, {0, whole.h - 1}, {whole.w - 1, whole.h - 1}}) {
                // A whole-frame corner still packed; trimmed ones draw nothing.
                int x = r.x + cx - whole.kept.x, y = r.y + cy - whole.kept.y;
                // Skips corners that trimming removed. With a 20x20 frame whose kept part is 10x10
                // at (2,3), corner (0,0) maps to two pixels left of the packed part, which may
                // belong to another frame.
                if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
                tex.rgb(x, y, red, green, blue);
                // The three channels are summed and need only stay under 30, not reach 0, because
                // JPEG compression leaves slight noise in flat black areas.
                EXPECT_LT(red + green + blue, 30) << name << " corner (" << cx << "," << cy << ") is not black";
            }
        }
    }
}

TEST(ParticleFiles, EveryDefinitionIsCompleteAndNamesAReadableTexture)
{
    // Every key here must be present as a number in each definition, including those that only one
    // emitter type would seem to need.
    const char* const numeric[] = {
        "maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle", "angleVariance",
        "blendFuncSource", "blendFuncDestination", "startColorRed", "startColorGreen", "startColorBlue",
        "startColorAlpha", "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
        "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
        "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha",
        "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
        "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "rotationStart",
        "rotationStartVariance", "rotationEnd", "rotationEndVariance", "emitterType", "gravityx", "gravityy", "speed",
        "speedVariance", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
        "tangentialAccelVariance", "rotationIsDir", "maxRadius", "maxRadiusVariance", "minRadius", "rotatePerSecond",
        "rotatePerSecondVariance"};
    for (int i = 0; i <= 14; ++i) {
        const std::string name = "particle/p" + std::to_string(i) + ".plist";
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        engine::PlistValue p = engine::readPlistFile(assetPath(name));
        EXPECT_TRUE(log.lines().empty()) << log.text();
        ASSERT_TRUE(p.isDict());
        for (const char* key : numeric) {
            const engine::PlistValue& v = p[key];
            // The stored type is tested instead of a converted value, because the conversions
            // return a number in any case and could hide an absent key or one stored as text.
            EXPECT_TRUE(v.type() == engine::PlistValue::Type::Real || v.type() == engine::PlistValue::Type::Integer)
                << key << " missing or not a number";
        }
        EXPECT_GT(p["maxParticles"].asInt(), 0);
        EXPECT_GT(p["particleLifespan"].asDouble(), 0.0);
        // The fallback of -1 lies outside the two accepted modes, so a missing key fails the check
        // instead of passing as mode 0.
        int mode = p["emitterType"].asInt(-1);
        EXPECT_TRUE(mode == 0 || mode == 1) << "emitterType " << mode;
        EXPECT_EQ(p["blendFuncSource"].asInt(), 770);
        int dst = p["blendFuncDestination"].asInt();
        EXPECT_TRUE(dst == 1 || dst == 771) << "blendFuncDestination " << dst;
        std::string tex = p["textureFileName"].asString();
        // This name is taken relative to the resource folder, whereas an atlas texture is looked
        // up next to its description.
        EXPECT_TRUE(loadImage(assetPath(tex)).valid()) << "texture " << tex;
    }
}

TEST(ParticleFiles, EngineFlamesEmitAtTheRateTheHeroRestores)
{
    // The hero sets its flames back to 500 particles a second after a
    // transformation; a loaded emitter runs at maxParticles / lifespan, so the
    // flames look the same before and after.
    engine::PlistValue p = engine::readPlistFile(assetPath("particle/p0.plist"));
    ASSERT_TRUE(p.isDict());
    // For example, 250 particles living 0.5 seconds give 500 a second. The tolerance allows 499 to
    // 501, leaving room for rounding in the stored values.
    EXPECT_NEAR(p["maxParticles"].asDouble() / p["particleLifespan"].asDouble(), 500.0, 1.0);
    EXPECT_EQ(p["duration"].asDouble(), -1.0) << "the flames burn for the whole battle";
}

TEST(TextTable, HoldsTheNoticeTexts)
{
    testing_support::LogCapture log;
    // Reads the table directly as a dictionary; the empty log checked next shows that the reader
    // found nothing to report.
    engine::PlistValue::Dict texts = engine::readPlistDictionary(assetPath("showData.xml"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
    for (const char* key : {"needMenoy", "getMenoy"}) {
        SCOPED_TRACE(key);
        auto it = texts.find(key);
        // Has to be fatal: the checks after it dereference the iterator.
        ASSERT_NE(it, texts.end());
        EXPECT_EQ(it->second.type(), engine::PlistValue::Type::String);
        EXPECT_FALSE(it->second.asString().empty());
    }
}

// Adds up every regular file, subfolders included, against a ceiling of 40 MiB, which is
// 41,943,040 bytes.
TEST(AssetFolder, StaysSmall)
{
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(WS_TEST_ASSETS))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 40u * 1024 * 1024);
}
