/*
 * Exercises the loading of particle definitions, from property-list text to filled settings and on
 * to emitters built from them. Most tests assemble a list of entries, turn it into a document with
 * plist, write it to a temporary folder and pass the path to loadParticleSettings. They then look
 * at the return value, the settings, the separate emitter position and the captured log. Broken
 * numbers, textures and files are fed in to pin down which problems fail the load and which only
 * leave a log line. inflateCompressed, which unpacks compressed data, is also tested on its own.
 */
#include "engine/particles/ParticleSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "ParticleFiles.h"
#include "engine/particles/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using namespace particle_files;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string readBytes(const std::string& path)
{
    // Binary mode keeps the bytes unchanged on every platform, which matters for image data. A
    // file that can't be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ParticleSettingsTest : public testing_support::EngineTest {
protected:
    /// A real PNG of `w` x `h` in the temp folder; returns its bytes.
    std::string makePng(const std::string& name, int w, int h)
    {
        std::string path = dir.file(name);
        // A failed write is recorded but does not stop the test; the caller then gets whatever
        // bytes could be read.
        EXPECT_TRUE(testing_support::writeSolidPng(path, w, h, Color4B(255, 200, 100, 255)));
        return readBytes(path);
    }

    TempDir dir;
};

TEST_F(ParticleSettingsTest, EveryKeyOfTheFileLandsInItsField)
{
    // Sibling keys carry different values, such as 0.1, 0.2 and 0.3 for red, green and blue, so a
    // mix-up between channels or between a value and its variance shows up. The texture named at
    // the end doesn't exist, and the load must succeed all the same.
    std::string file = dir.write("all.plist", plist({
        integer("maxParticles", 120), real("duration", 2.5), real("particleLifespan", 1.5),
        real("particleLifespanVariance", 0.25), real("angle", 45), real("angleVariance", 10),
        integer("blendFuncSource", 1), integer("blendFuncDestination", 771),
        real("startColorRed", 0.1), real("startColorGreen", 0.2), real("startColorBlue", 0.3), real("startColorAlpha", 0.4),
        real("startColorVarianceRed", 0.01), real("startColorVarianceGreen", 0.02), real("startColorVarianceBlue", 0.03),
        real("startColorVarianceAlpha", 0.04), real("finishColorRed", 0.5), real("finishColorGreen", 0.6),
        real("finishColorBlue", 0.7), real("finishColorAlpha", 0.8), real("finishColorVarianceRed", 0.05),
        real("finishColorVarianceGreen", 0.06), real("finishColorVarianceBlue", 0.07),
        real("finishColorVarianceAlpha", 0.08), real("startParticleSize", 32), real("startParticleSizeVariance", 4),
        real("finishParticleSize", -1), real("finishParticleSizeVariance", 2), real("sourcePositionx", 160),
        real("sourcePositiony", 240), real("sourcePositionVariancex", 7), real("sourcePositionVariancey", 9),
        real("rotationStart", 15), real("rotationStartVariance", 5), real("rotationEnd", 270),
        real("rotationEndVariance", 30), real("emitterType", 1), real("gravityx", 3), real("gravityy", -98),
        real("speed", 140), real("speedVariance", 20), real("radialAcceleration", -11), real("radialAccelVariance", 3),
        real("tangentialAcceleration", 12), real("tangentialAccelVariance", 4), text("rotationIsDir", "true"),
        real("maxRadius", 100), real("maxRadiusVariance", 10), real("minRadius", 5), real("minRadiusVariance", 1),
        real("rotatePerSecond", 180), real("rotatePerSecondVariance", 45), text("textureFileName", "none.png"),
    }));
    ParticleSettings s;
    // Receives the file's sourcePosition (160, 240). The field of that name in the settings must
    // stay at 0, 0, so the position isn't applied twice.
    Vec2 where;
    ASSERT_TRUE(loadParticleSettings(file, s, where));

    // Two expected values are not plain copies from the file: a finish size of -1 becomes
    // kEndSizeIsStartSize, and the emission rate is worked out as 120 / 1.5 = 80 particles a
    // second.
    struct Field {
        const char* name;
        double actual, expected;
    } fields[] = {
        {"totalParticles", double(s.totalParticles), 120}, {"duration", s.duration, 2.5}, {"life", s.life, 1.5},
        {"lifeVar", s.lifeVar, 0.25}, {"angle", s.angle, 45}, {"angleVar", s.angleVar, 10},
        {"blend src", double(s.blendFunc.src), 1}, {"blend dst", double(s.blendFunc.dst), 771},
        {"start r", s.startColor.r, 0.1}, {"start g", s.startColor.g, 0.2}, {"start b", s.startColor.b, 0.3},
        {"start a", s.startColor.a, 0.4}, {"start var r", s.startColorVar.r, 0.01},
        {"start var g", s.startColorVar.g, 0.02}, {"start var b", s.startColorVar.b, 0.03},
        {"start var a", s.startColorVar.a, 0.04}, {"end r", s.endColor.r, 0.5}, {"end g", s.endColor.g, 0.6},
        {"end b", s.endColor.b, 0.7}, {"end a", s.endColor.a, 0.8}, {"end var r", s.endColorVar.r, 0.05},
        {"end var g", s.endColorVar.g, 0.06}, {"end var b", s.endColorVar.b, 0.07},
        {"end var a", s.endColorVar.a, 0.08}, {"startSize", s.startSize, 32}, {"startSizeVar", s.startSizeVar, 4},
        {"endSize", s.endSize, ParticleSettings::kEndSizeIsStartSize}, {"endSizeVar", s.endSizeVar, 2},
        {"emitter x", where.x, 160}, {"emitter y", where.y, 240}, {"source x", s.sourcePosition.x, 0},
        {"source y", s.sourcePosition.y, 0}, {"posVar x", s.posVar.x, 7}, {"posVar y", s.posVar.y, 9},
        {"startSpin", s.startSpin, 15}, {"startSpinVar", s.startSpinVar, 5}, {"endSpin", s.endSpin, 270},
        {"endSpinVar", s.endSpinVar, 30}, {"emitterMode", double(s.emitterMode), kParticleModeRadius},
        {"gravity x", s.gravity.x, 3}, {"gravity y", s.gravity.y, -98}, {"speed", s.speed, 140},
        {"speedVar", s.speedVar, 20}, {"radialAccel", s.radialAccel, -11}, {"radialAccelVar", s.radialAccelVar, 3},
        {"tangentialAccel", s.tangentialAccel, 12}, {"tangentialAccelVar", s.tangentialAccelVar, 4},
        {"rotationIsDir", double(s.rotationIsDir), 1}, {"startRadius", s.startRadius, 100},
        {"startRadiusVar", s.startRadiusVar, 10}, {"endRadius", s.endRadius, 5}, {"endRadiusVar", s.endRadiusVar, 1},
        {"rotatePerSecond", s.rotatePerSecond, 180}, {"rotatePerSecondVar", s.rotatePerSecondVar, 45},
        {"emission rate = total / life", s.emissionRate, 120 / 1.5},
    };
    // The tolerance absorbs the rounding of values like 0.1, which have no exact binary form.
    for (const Field& f : fields) EXPECT_NEAR(f.actual, f.expected, 1e-5) << f.name;
}

// Which source a texture came from is told by its size: each source has its own.
TEST_F(ParticleSettingsTest, TextureComesFromBesideTheFileThenAsGivenThenEmbeddedData)
{
    makePng("defs/spark.png", 4, 4);
    makePng("art/given.png", 6, 6);
    // No definition names this file, so a width of 10 can only come from the embedded copy of its
    // bytes.
    std::string other = makePng("embedded.png", 10, 10);
    // Lets "art/given.png" be found from the temporary folder. The definitions live in defs/,
    // where there is no art/ folder, so the lookup beside the file misses and the name as given is
    // tried.
    testing_support::ScopedResourceRoot root(dir.path() + "/");

    struct Case {
        const char* name;
        // Entries added to a plain emitter. The corrupt case keeps 40 bytes, enough for the
        // 10-byte gzip header, so unpacking starts and then runs out of input. The "no image" case
        // unpacks properly and fails only when the result is read as a picture.
        std::vector<Entry> extra;
        int expectedWidth; // 0: no texture
        const char* logFragment;
    } cases[] = {
        {"file beside the definition", {text("textureFileName", "spark.png")}, 4, nullptr},
        {"file as given (resource root)", {text("textureFileName", "art/given.png")}, 6, nullptr},
        {"file beside wins over embedded data",
         {text("textureFileName", "spark.png"), text("textureImageData", base64(compress(other, true)))}, 4, nullptr},
        {"missing file, gzip data", {text("textureFileName", "gone.png"), text("textureImageData", base64(compress(other, true)))}, 10, nullptr},
        {"no name, zlib data", {text("textureImageData", base64(compress(other, false)))}, 10, nullptr},
        {"uncompressed data", {text("textureImageData", base64(other))}, 10, nullptr},
        {"corrupt compressed data", {text("textureFileName", "gone.png"), text("textureImageData", base64(compress(other, true).substr(0, 40)))}, 0, "textureImageData"},
        {"data that is no image", {text("textureImageData", base64(compress("hello, not a picture", true)))}, 0, "not an image"},
        {"nothing at all", {text("textureFileName", "gone.png")}, 0, "no texture"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbered names (case0.plist, case1.plist and so on) give each case its own definition,
        // all in the folder that holds spark.png.
        std::string file = dir.write("defs/case" + std::to_string(n++) + ".plist", plist(with(gravityEmitter(10, 1), c.extra)));
        LogCapture logs;
        ParticleSettings s;
        Vec2 where;
        ASSERT_TRUE(loadParticleSettings(file, s, where)) << "a texture problem must not fail the load";
        if (c.expectedWidth == 0) {
            EXPECT_EQ(s.texture.get(), nullptr);
        } else {
            ASSERT_NE(s.texture.get(), nullptr) << logs.text();
            EXPECT_EQ(s.texture->getPixelsWide(), c.expectedWidth);
        }
        if (c.logFragment) {
            EXPECT_TRUE(logs.contains(c.logFragment)) << logs.text();
        }
    }
}

TEST_F(ParticleSettingsTest, UnreadableOrForeignFilesFailWithALogLine)
{
    struct Case {
        const char* name;
        // A function rather than a path, so the file is written only when its case runs; the
        // missing-file case just names a path and writes nothing. The cut at 300 characters falls
        // after the complete maxParticles entry but before the closing tags, so a usable count
        // alone must not make the load succeed. The zero case is otherwise a complete emitter.
        std::function<std::string()> make;
    } cases[] = {
        {"missing file", [&] { return dir.file("nowhere.plist"); }},
        {"not XML", [&] { return dir.write("junk.plist", "this is { not a property list"); }},
        {"cut short", [&] { return dir.write("cut.plist", plist(gravityEmitter(10, 1)).substr(0, 300)); }},
        {"root is an array",
         [&] { return dir.write("array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>"); }},
        {"a dictionary of something else", [&] { return dir.write("atlas.plist", plist({text("frames", "x")})); }},
        {"zero particles", [&] { return dir.write("zero.plist", plist(with({integer("maxParticles", 0)}, gravityEmitter(0, 1)))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.make();
        // Started after the file is made, so the lines counted come from the load alone.
        LogCapture logs;
        ParticleSettings s;
        Vec2 where;
        EXPECT_FALSE(loadParticleSettings(file, s, where));
        EXPECT_GE(logs.lines().size(), 1u);
    }
}

TEST_F(ParticleSettingsTest, ZeroLifespanGivesNoEmissionInsteadOfInfinity)
{
    // 50 particles over a life of 0 seconds would divide by zero. The load still succeeds, but the
    // rate must be exactly 0.
    std::string file = dir.write("still.plist", plist(gravityEmitter(50, 0)));
    ParticleSettings s;
    Vec2 where;
    ASSERT_TRUE(loadParticleSettings(file, s, where));
    EXPECT_EQ(s.emissionRate, 0);
}

TEST(InflateCompressed, RoundTripsAndRefusesBrokenOrOversizedData)
{
    std::string raw(100000, 'x');
    // Every seventh byte becomes a letter: 'a' at 0, 'h' at 7, 'o' at 14. As 7 and 26 share no
    // factor, all 26 letters appear before the pattern repeats at 182. The data compresses well
    // yet isn't a single run, so misplaced output would be noticed.
    for (std::size_t i = 0; i < raw.size(); i += 7) raw[i] = static_cast<char>('a' + i % 26);
    struct Case {
        const char* name;
        std::string packed;
        // Upper bound on the unpacked size, not the packed one: 100000 bytes fit in 1 << 20
        // (1048576) but not in 50000.
        std::size_t limit;
        bool ok;
    } cases[] = {
        {"gzip", compress(raw, true), 1 << 20, true},
        {"zlib", compress(raw, false), 1 << 20, true},
        {"truncated", compress(raw, true).substr(0, 200), 1 << 20, false},
        {"not compressed", raw.substr(0, 500), 1 << 20, false},
        {"over the size limit", compress(raw, true), 50000, false},
        {"empty", "", 1 << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(inflateCompressed(c.packed, out, c.limit), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, raw);
        } else {
            // A refusal must leave nothing behind, even when, as with truncated data, part of the
            // output could already have been unpacked.
            EXPECT_TRUE(out.empty());
        }
    }
}

} // namespace

TEST_F(ParticleSettingsTest, AParticleCountPastAnySaneBoundIsClampedWithALogLineNamingTheFile)
{
    // The game's own effect with 4294967295 particles: building its emitter
    // once asked for tens of gigabytes.
    std::string fixture = std::string(WS_TEST_SOURCE_DIR) + "/tests/engine/particles/fixtures/max-particles-huge.plist";
    LogCapture log;
    ParticleSystem* emitter = ParticleSystem::create(fixture);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getTotalParticles(), ParticleSettings::kMaxParticles);
    // 4294967295 appears as 4.29497e+09 because the message prints six significant digits. The
    // count must be exactly one, so a repeated warning fails too.
    EXPECT_EQ(log.count("max-particles-huge.plist: maxParticles 4.29497e+09 is too many"), 1) << log.text();
}

TEST_F(ParticleSettingsTest, EveryDamagedParticleCountEndsInASaneEmitterOrNone)
{
    struct Case {
        const char* name;
        Entry count;
        unsigned expected; // 0: the file is not taken as a particle definition
        const char* logged;
    };
    // Values that can't be a count, negative or NaN, reject the file. Values that are merely too
    // large, infinity included, are cut to kMaxParticles and logged. The last two rows fix the
    // edge: one past the bound is clamped with a message, the bound itself passes silently. A
    // count stored as a string follows the same rules.
    const Case cases[] = {
        {"minus one", integer("maxParticles", -1), 0, "maxParticles -1 is not a count"},
        {"2^32 - 1", integer("maxParticles", 4294967295L), ParticleSettings::kMaxParticles, "is too many"},
        {"NaN", {"maxParticles", "<real>nan</real>"}, 0, "maxParticles nan is not a count"},
        {"1e10", real("maxParticles", 1e10), ParticleSettings::kMaxParticles, "maxParticles 1e+10 is too many"},
        {"1e10 as text", text("maxParticles", "1e10"), ParticleSettings::kMaxParticles, "is too many"},
        {"infinity", {"maxParticles", "<real>inf</real>"}, ParticleSettings::kMaxParticles, "is too many"},
        {"one past the bound", integer("maxParticles", ParticleSettings::kMaxParticles + 1),
         ParticleSettings::kMaxParticles, "is too many"},
        {"the bound", integer("maxParticles", ParticleSettings::kMaxParticles), ParticleSettings::kMaxParticles,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries = gravityEmitter(10, 1);
        // gravityEmitter puts maxParticles first, so this replaces the count instead of adding a
        // second one. Reordering that list would overwrite some other entry here.
        entries[0] = c.count;
        std::string file = dir.write("count.plist", plist(entries));
        LogCapture log;
        ParticleSettings s;
        Vec2 where;
        EXPECT_EQ(loadParticleSettings(file, s, where), c.expected != 0);
        if (c.expected != 0) {
            EXPECT_EQ(s.totalParticles, c.expected);
            // Carries the accepted settings on into an emitter, to show that its particle count is
            // the clamped one as well.
            ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
            ASSERT_NE(emitter, nullptr);
            EXPECT_EQ(emitter->getTotalParticles(), c.expected);
        }
        if (c.logged) {
            EXPECT_EQ(log.count("count.plist: maxParticles"), 1) << "names the file: " << log.text();
            EXPECT_EQ(log.count(c.logged), 1) << log.text();
        } else {
            EXPECT_EQ(log.count("maxParticles"), 0) << log.text();
        }
    }
}

TEST_F(ParticleSettingsTest, NonFiniteNumbersKeepTheirDefaultsAndAnOddEmitterTypeMovesAsGravity)
{
    std::vector<Entry> entries = gravityEmitter(10, 1);
    // These three keys are already in the list with ordinary values (8, 60 and 1), so the
    // non-finite ones arrive as later duplicates. The emitter type is overwritten in place
    // instead.
    entries.push_back({"startParticleSize", "<real>nan</real>"});
    entries.push_back({"speed", "<real>inf</real>"});
    entries.push_back({"particleLifespan", "<real>-inf</real>"});
    for (Entry& e : entries)
        if (e.key == "emitterType") e.xml = "<real>nan</real>";
    // A key given twice keeps its later value.
    std::string file = dir.write("odd.plist", plist(entries));
    LogCapture log;
    ParticleSettings s;
    Vec2 where;
    ASSERT_TRUE(loadParticleSettings(file, s, where));
    EXPECT_EQ(s.emitterMode, kParticleModeGravity);
    EXPECT_TRUE(std::isfinite(s.startSize));
    EXPECT_TRUE(std::isfinite(s.speed));
    EXPECT_TRUE(std::isfinite(s.life));
    // The rate is derived from the lifespan, so a bad lifespan could spoil it even if the field
    // itself was repaired.
    EXPECT_TRUE(std::isfinite(s.emissionRate));
    // Only emitterType is a whole number here, so the NaN given for the start size must not
    // produce this message as well.
    EXPECT_EQ(log.count("a NaN where a whole number belongs"), 1) << log.text();
}
