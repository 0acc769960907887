/*
 * Checks that a particle definition is read from disk once, kept as a record by the manager, and
 * turned into later emitters without touching the file again. The fixture writes property lists
 * and a small white image into a temporary directory that serves as the resource root, and tests
 * delete or overwrite those files between requests to show which source an emitter came from.
 * Emitters are compared by flattening their settings into named floats. The manager is shared by
 * the whole process, so it is purged around each test and between table cases that reuse a file
 * name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effects/Particles.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

using Values = std::map<std::string, std::string>;

// A particle definition in the editors' property-list format; numbers are
// written as reals, anything else as a string.
std::string definition(const Values& values)
{
    // Keys and values go into the XML unescaped, so test values must not contain markup characters
    // such as < or &.
    std::string body;
    for (const auto& [key, value] : values) {
        // The check looks at the characters, not the form: "-50" and "0.8" become reals, "true"
        // and "spark.png" strings, and an empty value counts as a string.
        bool number = !value.empty() && value.find_first_not_of("-0123456789.") == std::string::npos;
        body += "<key>" + key + "</key>" + (number ? "<real>" + value + "</real>" : "<string>" + value + "</string>");
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// Every value distinct and non-default, so a value that is not carried over shows.
Values gravityTrail()
{
    // Other tests repeat some of these numbers, such as maxParticles 40 and speed 120, so change
    // them together. The particle life and its variance also matter to the test that compares
    // particle counts on stage.
    return {{"maxParticles", "40"},           {"duration", "2.5"},
            {"particleLifespan", "0.8"},      {"particleLifespanVariance", "0.2"},
            {"angle", "270"},                 {"angleVariance", "12"},
            {"blendFuncSource", "770"},       {"blendFuncDestination", "1"},
            {"startColorRed", "0.9"},         {"startColorGreen", "0.5"},
            {"startColorBlue", "0.1"},        {"startColorAlpha", "1"},
            {"startColorVarianceRed", "0.05"}, {"startColorVarianceGreen", "0.06"},
            {"startColorVarianceBlue", "0.07"}, {"startColorVarianceAlpha", "0.08"},
            {"finishColorRed", "0.3"},        {"finishColorGreen", "0.2"},
            {"finishColorBlue", "0.15"},      {"finishColorAlpha", "0"},
            {"finishColorVarianceRed", "0.01"}, {"finishColorVarianceGreen", "0.02"},
            {"finishColorVarianceBlue", "0.03"}, {"finishColorVarianceAlpha", "0.04"},
            {"startParticleSize", "18"},      {"startParticleSizeVariance", "4"},
            {"finishParticleSize", "3"},      {"finishParticleSizeVariance", "1.5"},
            {"sourcePositionx", "160"},       {"sourcePositiony", "240"},
            {"sourcePositionVariancex", "6"}, {"sourcePositionVariancey", "2"},
            {"rotationStart", "10"},          {"rotationStartVariance", "5"},
            {"rotationEnd", "90"},            {"rotationEndVariance", "7"},
            {"emitterType", "0"},             {"gravityx", "3"},
            {"gravityy", "-50"},              {"speed", "120"},
            {"speedVariance", "30"},          {"radialAcceleration", "-4"},
            {"radialAccelVariance", "2"},     {"tangentialAcceleration", "9"},
            {"tangentialAccelVariance", "3"}, {"rotationIsDir", "true"},
            {"positionType", "2"},            {"textureFileName", "spark.png"}};
}

// The radius-mode counterpart, which also leaves out many keys, such as the finish colours other
// than alpha. Its minRadiusVariance must stay non-zero, or the difference between first emitter
// and clone would disappear.
Values radiusRing()
{
    // The radius keys come back under other names: minRadius 20 is read as the end radius,
    // maxRadiusVariance 10 as the start radius variance and minRadiusVariance 25 as the end radius
    // variance.
    return {{"maxParticles", "24"},     {"duration", "-1"},         {"particleLifespan", "1.2"},
            {"particleLifespanVariance", "0.1"}, {"angle", "0"},    {"angleVariance", "360"},
            {"startColorRed", "1"},     {"startColorGreen", "1"},   {"startColorBlue", "0.4"},
            {"startColorAlpha", "1"},   {"finishColorAlpha", "0"},  {"startParticleSize", "10"},
            {"finishParticleSize", "-1"}, {"emitterType", "1"},     {"maxRadius", "80"},
            {"maxRadiusVariance", "10"}, {"minRadius", "20"},       {"minRadiusVariance", "25"},
            {"rotatePerSecond", "180"}, {"rotatePerSecondVariance", "15"},
            {"textureFileName", "spark.png"}};
}

// Takes the map by value, so the caller's set stays as it was and each table case can start from a
// full definition with one key changed.
Values with(Values v, const std::string& key, const std::string& value)
{
    // The index operator overwrites an existing key, where insert would keep the old value; a key
    // not yet present is added.
    v[key] = value;
    return v;
}

// Every setting an emitter has, by name, for comparing two emitters.
std::vector<std::pair<std::string, float>> settingsOf(const engine::ParticleSystem& p)
{
    // Position is taken from the node as well as from the settings, because a definition's source
    // position can end up in the emitter's own position.
    const engine::ParticleSettings& s = p.getSettings();
    // Splits a colour into four entries such as "startColor.r", so a failure names the channel.
    auto colour = [](const char* n, const engine::Color4F& c) {
        return std::vector<std::pair<std::string, float>> {
            {std::string(n) + ".r", c.r}, {std::string(n) + ".g", c.g}, {std::string(n) + ".b", c.b},
            {std::string(n) + ".a", c.a}};
    };
    // Integers, enums and flags become floats so that one comparison serves them all. A setting
    // missing from this list is not compared, so a new emitter setting needs an entry here. The
    // names are also what callers pass as the exception.
    std::vector<std::pair<std::string, float>> out = {
        {"totalParticles", static_cast<float>(s.totalParticles)},
        {"duration", s.duration}, {"life", s.life}, {"lifeVar", s.lifeVar}, {"angle", s.angle},
        {"angleVar", s.angleVar}, {"blendSrc", static_cast<float>(s.blendFunc.src)},
        {"blendDst", static_cast<float>(s.blendFunc.dst)}, {"startSize", s.startSize},
        {"startSizeVar", s.startSizeVar}, {"endSize", s.endSize}, {"endSizeVar", s.endSizeVar},
        {"node x", p.getPositionX()}, {"node y", p.getPositionY()}, {"sourcePosition.x", s.sourcePosition.x},
        {"sourcePosition.y", s.sourcePosition.y}, {"posVar.x", s.posVar.x}, {"posVar.y", s.posVar.y},
        {"startSpin", s.startSpin}, {"startSpinVar", s.startSpinVar}, {"endSpin", s.endSpin},
        {"endSpinVar", s.endSpinVar}, {"emitterMode", static_cast<float>(s.emitterMode)},
        {"gravity.x", s.gravity.x}, {"gravity.y", s.gravity.y}, {"speed", s.speed}, {"speedVar", s.speedVar},
        {"radialAccel", s.radialAccel}, {"radialAccelVar", s.radialAccelVar},
        {"tangentialAccel", s.tangentialAccel}, {"tangentialAccelVar", s.tangentialAccelVar},
        {"rotationIsDir", s.rotationIsDir ? 1.0f : 0.0f}, {"startRadius", s.startRadius},
        {"startRadiusVar", s.startRadiusVar}, {"endRadius", s.endRadius}, {"endRadiusVar", s.endRadiusVar},
        {"rotatePerSecond", s.rotatePerSecond}, {"rotatePerSecondVar", s.rotatePerSecondVar},
        {"emissionRate", s.emissionRate}, {"positionType", static_cast<float>(s.positionType)},
        {"opacityModifyRGB", s.opacityModifyRGB ? 1.0f : 0.0f},
    };
    for (const auto& c : {colour("startColor", s.startColor), colour("startColorVar", s.startColorVar),
                          colour("endColor", s.endColor), colour("endColorVar", s.endColorVar)})
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Pairs the entries by index, which works because both lists come from settingsOf and so have the
// same order. The default exception is an empty name, which matches no entry.
void expectSameSettings(const engine::ParticleSystem& a, const engine::ParticleSystem& b,
                        const std::string& except = "")
{
    auto sa = settingsOf(a), sb = settingsOf(b);
    // Guards the indexing of sb below. A failed ASSERT leaves just this helper; the calling test
    // carries on.
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i) {
        // The excepted setting is skipped, not required to differ; the difference itself is
        // checked in the end radius variance test.
        if (sa[i].first == except) continue;
        // EXPECT rather than ASSERT, so one run lists each setting that differs.
        EXPECT_FLOAT_EQ(sa[i].second, sb[i].second) << sa[i].first;
    }
}

class ParticlesTest : public testing_support::EngineTest {
protected:
    // The purge has to come first and the image after the resource root is in place, ready for the
    // first request of a test.
    void SetUp() override
    {
        ParticleManger::purgeManger(); // before the fixture counts the live objects
        EngineTest::SetUp();
        // Held in an optional so that the scope can begin after the base set-up, end in TearDown
        // and be swapped in the middle of a test.
        root.emplace(dir.path());
        // The definitions name the texture as plain "spark.png" while they live in particle/, so
        // the image is written beside them.
        testing_support::writeSolidPng(dir.file("particle/spark.png"), 8, 8, {255, 255, 255, 255});
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::seedRandom(99);
    }
    void TearDown() override
    {
        // Mirrors SetUp: the records and the textures they hold are let go before the base class
        // tears the engine down.
        ParticleManger::purgeManger();
        EngineTest::TearDown();
        root.reset();
    }

    void writeDefinition(const std::string& name, const Values& values) { dir.write(name, definition(values)); }
    // The result of the removal is ignored, so asking for a file that does not exist is harmless.
    void removeFile(const std::string& name) { std::remove(dir.file(name).c_str()); }

    // Two emitters of one file, the second made with the file (and its
    // texture) gone from the disk, so it cannot have read them.
    std::pair<FileParticle*, FileParticle*> firstAndClone(const std::string& name, const Values& values)
    {
        writeDefinition(name, values);
        // This request reads the file and leaves the record behind. The returned pointers are not
        // owned by the caller: unless an emitter is added to a scene, it must not be used after
        // the next frame has run.
        FileParticle* first = ParticleManger::shareManger()->getParticle(name);
        removeFile(name);
        removeFile("particle/spark.png");
        FileParticle* clone = ParticleManger::shareManger()->getParticle(name);
        return {first, clone};
    }

    TempDir dir;
    // Declared after the directory, so it would also be destroyed before it.
    std::optional<testing_support::ScopedResourceRoot> root;
};

} // namespace

TEST_F(ParticlesTest, ClonesCopyEverySettingWithoutReadingTheFile)
{
    struct Case {
        const char* name;
        Values values;
        const char* differs; // the one setting a clone does not carry over
    };
    // In the ring case the variance is 25 on the first emitter and 0 on the clone, hence the
    // exception; with a variance of 0 in the file both agree and nothing is excepted. The lifespan
    // case matters because the emission rate is particles divided by life, here 40 / 0, and both
    // ways of building must settle on the same value.
    const Case cases[] = {
        {"gravity-mode trail", gravityTrail(), ""},
        {"radius-mode ring", radiusRing(), "endRadiusVar"},
        {"radius mode without end-radius variance", with(radiusRing(), "minRadiusVariance", "0"), ""},
        {"a lifespan of 0 emits nothing either way", with(gravityTrail(), "particleLifespan", "0"), ""},
        {"free particles", with(gravityTrail(), "positionType", "0"), ""},
        {"relative particles", with(gravityTrail(), "positionType", "1"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so without the purge the second case would be served the
        // first one's record.
        ParticleManger::purgeManger();
        // firstAndClone deleted the image in the previous case; it has to be back before this
        // case's first emitter loads it.
        testing_support::writeSolidPng(dir.file("particle/spark.png"), 8, 8, {255, 255, 255, 255});
        auto [first, clone] = firstAndClone("particle/p8.plist", c.values);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(clone, nullptr) << "the clone needed the file";
        EXPECT_NE(first, clone);
        expectSameSettings(*first, *clone, c.differs);
        // The same pointer means the texture is shared, not loaded twice. The null check after it
        // is needed because two missing textures would also compare equal.
        EXPECT_EQ(clone->getTexture(), first->getTexture());
        EXPECT_NE(clone->getTexture(), nullptr);
        EXPECT_FALSE(first->isOpacityModifyRGB());
        EXPECT_EQ(first->getNewTag(), 0u);
        EXPECT_EQ(clone->getNewTag(), 0u);
        // Two requests leave one record: the size counts definitions, not emitters.
        EXPECT_EQ(ParticleManger::shareManger()->size(), 1u);
    }
}

TEST_F(ParticlesTest, OnlyTheFirstEmitterKeepsTheEndRadiusVariance)
{
    auto [first, clone] = firstAndClone("particle/p5.plist", radiusRing());
    ASSERT_TRUE(first && clone);
    // The file's minRadiusVariance of 25 reaches the first emitter, while emitters made from the
    // record get 0.
    EXPECT_FLOAT_EQ(first->getEndRadiusVar(), 25);
    EXPECT_FLOAT_EQ(clone->getEndRadiusVar(), 0);
    // The file is still gone, so this one also comes from the record. Its other radius values, 20
    // and 10, are intact, which narrows the loss to the end radius variance.
    FileParticle* third = ParticleManger::shareManger()->getParticle("particle/p5.plist");
    ASSERT_NE(third, nullptr);
    EXPECT_FLOAT_EQ(third->getEndRadiusVar(), 0);
    EXPECT_FLOAT_EQ(third->getEndRadius(), 20);
    EXPECT_FLOAT_EQ(third->getStartRadiusVar(), 10);
}

TEST_F(ParticlesTest, EmittersAreIndependent)
{
    auto [first, clone] = firstAndClone("particle/p11.plist", gravityTrail());
    ASSERT_TRUE(first && clone);
    // Changes one emitter after both exist; a shared settings object would show up in the clone or
    // in the emitter requested next.
    first->setSpeed(1);
    first->setNewTag(3);
    first->offsetX = 12;
    EXPECT_FLOAT_EQ(clone->getSpeed(), 120);
    EXPECT_EQ(clone->getNewTag(), 0u);
    EXPECT_EQ(clone->offsetX, 0);
    FileParticle* next = ParticleManger::shareManger()->getParticle("particle/p11.plist");
    EXPECT_FLOAT_EQ(next->getSpeed(), 120) << "the record keeps the file's settings";

    // Both emit alike on stage.
    engine::Scene* scene = startScene();
    // Undoes the change of speed so that both emitters go on stage with the file's value. Adding
    // them to the scene keeps them alive while frames run.
    first->setSpeed(120);
    scene->addChild(first);
    scene->addChild(clone);
    // Thirty frames are about 0.5 s, shorter than the shortest particle life of 0.8 - 0.2 = 0.6 s.
    // No particle dies in that time, so the counts do not depend on the random lifetimes, and at
    // 40 / 0.8 = 50 a second about 25 exist, below the limit of 40.
    runFrames(30);
    EXPECT_GT(clone->getParticleCount(), 0u);
    EXPECT_EQ(clone->getParticleCount(), first->getParticleCount());
}

TEST_F(ParticlesTest, TheRecordKeepsItsTextureAlive)
{
    auto [first, clone] = firstAndClone("particle/p14.plist", gravityTrail());
    ASSERT_TRUE(first && clone);
    engine::Texture2D* texture = first->getTexture();
    ASSERT_NE(texture, nullptr);
    runFrames(1); // both emitters go back to the pool; only the record holds the texture
    // Drops the cache's hold too. With the image deleted from disk, the texture below can come
    // from nowhere but the record.
    engine::TextureCache::getInstance().removeAllTextures();
    FileParticle* later = ParticleManger::shareManger()->getParticle("particle/p14.plist");
    ASSERT_NE(later, nullptr);
    // The same address shows that the texture was kept, and reading its width of 8, the size of
    // the written image, uses the object itself.
    EXPECT_EQ(later->getTexture(), texture);
    EXPECT_EQ(later->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticlesTest, PurgingMakesTheNextRequestReadTheFileAgain)
{
    writeDefinition("particle/p2.plist", gravityTrail());
    ASSERT_NE(ParticleManger::shareManger()->getParticle("particle/p2.plist"), nullptr);
    // Rewrites the file under the same name: 40 particles afterwards mean the record was used, 7
    // mean the file was read.
    writeDefinition("particle/p2.plist", with(gravityTrail(), "maxParticles", "7"));
    EXPECT_EQ(ParticleManger::shareManger()->getParticle("particle/p2.plist")->getTotalParticles(), 40u)
        << "still cloned from the record";

    ParticleManger::purgeManger();
    EXPECT_EQ(ParticleManger::shareManger()->size(), 0u);
    FileParticle* fresh = ParticleManger::shareManger()->getParticle("particle/p2.plist");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getTotalParticles(), 7u);

    // A second purge with the file removed must end in null, which shows that no record outlives a
    // purge.
    ParticleManger::purgeManger();
    removeFile("particle/p2.plist");
    EXPECT_EQ(ParticleManger::shareManger()->getParticle("particle/p2.plist"), nullptr);
}

TEST_F(ParticlesTest, AFileThatCannotBeReadCachesNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> text; // nullopt: no file at all
    };
    // The last case is a well-formed property list that is still refused because it allows no
    // particles.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"not a property list", std::string("this is not xml")},
        {"no particles", definition(with(gravityTrail(), "maxParticles", "0"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleManger::purgeManger();
        // The previous case ends by writing a good file under this name, which would otherwise
        // still be there for a case without text.
        removeFile("particle/p6.plist");
        if (c.text) dir.write("particle/p6.plist", *c.text);
        // Created inside the loop, so the messages checked belong to this case alone.
        LogCapture log;
        EXPECT_EQ(ParticleManger::shareManger()->getParticle("particle/p6.plist"), nullptr);
        EXPECT_EQ(ParticleManger::shareManger()->getInfo("particle/p6.plist"), nullptr);
        EXPECT_EQ(ParticleManger::shareManger()->size(), 0u);
        EXPECT_TRUE(log.contains("p6.plist")) << log.text();

        // Same name and no purge in between: a failed read must not be remembered as a failure.
        writeDefinition("particle/p6.plist", gravityTrail());
        EXPECT_NE(ParticleManger::shareManger()->getParticle("particle/p6.plist"), nullptr)
            << "a later good file is read";
    }
}

TEST_F(ParticlesTest, ProblemsAreReportedThroughTheAssertionLog)
{
    struct Case {
        const char* name;
        Values values;
        const char* message;
    };
    // Neither problem stops the building of an emitter. The clone is expected to repeat the
    // message, since it is built from a record that carries the same problem.
    const Case cases[] = {
        {"unknown emitter type", with(gravityTrail(), "emitterType", "3"), "Invalid emitterType in config file"},
        {"missing texture", with(gravityTrail(), "textureFileName", "nowhere.png"), "Error loading the particle texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleManger::purgeManger();
        writeDefinition("particle/p9.plist", c.values);
        LogCapture log;
        FileParticle* first = ParticleManger::shareManger()->getParticle("particle/p9.plist");
        ASSERT_NE(first, nullptr) << "building goes on";
        EXPECT_EQ(log.count(std::string("Assert failed: ") + c.message), 1) << log.text();
        // The function named in the message tells which way the emitter was built: initWithTheFile
        // here, initWithInfo for the clone below. The pattern stops at "line:", so the number
        // after it is not pinned.
        EXPECT_EQ(log.count("jni/../../Classes/Particles function:initWithTheFile line:"), 1) << log.text();

        // Without clearing, the first emitter's message would be counted again and the clone's
        // count would be 2.
        log.clear();
        FileParticle* clone = ParticleManger::shareManger()->getParticle("particle/p9.plist");
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(log.count(std::string("Assert failed: ") + c.message), 1) << log.text();
        EXPECT_EQ(log.count("jni/../../Classes/Particles function:initWithInfo line:"), 1) << log.text();
        EXPECT_EQ(clone->getEmitterMode(), first->getEmitterMode());
    }
}

TEST_F(ParticlesTest, AGoodFileReportsNothing)
{
    // Starts before the first request, so both the reading of the file and the cloning are
    // covered. It is the counterpart to the problem cases: the message counts there mean something
    // because a good file gives none.
    LogCapture log;
    auto [first, clone] = firstAndClone("particle/p0.plist", radiusRing());
    ASSERT_TRUE(first && clone);
    EXPECT_EQ(log.count("Assert failed"), 0) << log.text();
}

TEST_F(ParticlesTest, ARecordStoredByHandIsUsed)
{
    // No file of this name is written in this test, so whatever the emitter holds must come from
    // this record.
    ParticleInfo* info = ParticleInfo::create();
    info->totalParticles = 5;
    info->life = 0.5f;
    info->emitterMode = engine::kParticleModeRadius;
    info->startRadius = 33;
    info->sourcePosition = engine::Vec2(4, 5);
    LogCapture log;
    ParticleManger::shareManger()->addParticle("particle/p1.plist", info);
    FileParticle* p = ParticleManger::shareManger()->getParticle("particle/p1.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 5u);
    // The rate is not stored in the record by the test; it follows from particles divided by life,
    // 5 / 0.5 = 10.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 33);
    EXPECT_EQ(p->getPosition(), engine::Vec2(4, 5));
    EXPECT_TRUE(log.contains("Error loading the particle texture")) << "a record without a texture";

    // Adding under a name already in use replaces the record: the next emitter has 9 particles and
    // the size stays at 1.
    ParticleInfo* replacement = ParticleInfo::create();
    replacement->totalParticles = 9;
    ParticleManger::shareManger()->addParticle("particle/p1.plist", replacement);
    EXPECT_EQ(ParticleManger::shareManger()->getParticle("particle/p1.plist")->getTotalParticles(), 9u);
    EXPECT_EQ(ParticleManger::shareManger()->size(), 1u);
    // The cast makes the argument a null record, and the answer to that is no emitter.
    EXPECT_EQ(FileParticle::create(static_cast<ParticleInfo*>(nullptr)), nullptr);
}

TEST_F(ParticlesTest, TheGamesDefinitionFilesLoadAndClone)
{
    // Swaps the temporary directory for the directory of generated assets; TearDown ends this
    // scope in the same way.
    root.reset();
    root.emplace(WS_TEST_ASSETS);
    // The last of the numbered files stands for the whole set; without it the test is skipped, not
    // failed.
    if (!engine::FileUtils::getInstance().isFileExist("particle/p14.plist")) GTEST_SKIP() << "no generated particles";
    // Runs from p0 to p14 without a purge, so the records add up to the 15 expected at the end.
    for (int i = 0; i <= 14; ++i) {
        std::string name = "particle/p" + std::to_string(i) + ".plist";
        SCOPED_TRACE(name);
        LogCapture log;
        FileParticle* first = ParticleManger::shareManger()->getParticle(name);
        ASSERT_NE(first, nullptr);
        FileParticle* clone = ParticleManger::shareManger()->getParticle(name);
        ASSERT_NE(clone, nullptr);
        expectSameSettings(*first, *clone, "endRadiusVar");
        EXPECT_NE(clone->getTexture(), nullptr);
        EXPECT_EQ(log.count("Assert failed"), 0) << log.text();
    }
    EXPECT_EQ(ParticleManger::shareManger()->size(), 15u);
}
