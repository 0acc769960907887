/*
 * Tests particle emitters from the outside: a typical test puts one on a running scene, steps
 * whole frames, then reads its live count or the quads recorded for the last frame. Emitters are
 * built from a definition file in a temp folder, from a pool size plus setters, or from another
 * emitter's settings. A frame is 1/60 s, so expected counts and offsets follow from frames run,
 * emission rate and life. Where cases loop over emitters, each one leaves the stage at the end of
 * its case, so the next case reads only its own quads.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "ParticleFiles.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace particle_files;
using testing_support::kFrame;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        // A fixed seed repeats the same random draws from run to run, so emitters with variance
        // give repeatable results.
        seedRandom(1234);
    }

    /// An emitter from a definition written to the temp folder.
    ParticleSystem* fromFile(const std::vector<Entry>& entries, const std::string& name = "p.plist")
    {
        return ParticleSystem::create(dir.write(name, plist(entries)));
    }

    /// A one-particle emitter that fires at once: long-lived, white, 8-point, no variance.
    ParticleSystem* single(const std::function<void(ParticleSystem&)>& configure)
    {
        // At 1000 a second, one frame owes about 16 births, so the single slot fills in the first
        // frame.
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(1);
        p->setLife(10);
        p->setEmissionRate(1000);
        p->setStartColor(Color4F(1, 1, 1, 1));
        p->setEndColor(Color4F(1, 1, 1, 1));
        p->setStartSize(8);
        p->setEndSize(8);
        // The caller's changes come last and win over the defaults above, such as a life of 2 in
        // place of 10.
        configure(*p);
        return p;
    }

    /// Centres of the quads of the last frame, in design points.
    std::vector<Vec2> drawnCentres()
    {
        std::vector<Vec2> out;
        // Recorded y runs down from the top of an 800-point stage, while design y runs up from the
        // bottom: a quad recorded at y 350 comes back as 450.
        for (const RenderVertex& v : recording().quadCentres()) out.emplace_back(v.x, 800 - v.y);
        return out;
    }

    Scene* scene = nullptr;
    testing_support::TempDir dir;
};

// --- emission -------------------------------------------------------------

TEST_F(ParticleSystemTest, LoadedEmitterEmitsTotalOverLifeEachSecondUntilThePoolIsFull)
{
    // 100 particles living 2 s: 50 a second, and the pool is full from 2 s on.
    ParticleSystem* p = fromFile(gravityEmitter(100, 2));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50);
    scene->addChild(p);
    // The bounds follow from 50 births a second: 30 frames are 0.5 s, so 25, less one for a birth
    // that rounding pushes into the next frame. By 180 frames 150 births were due, but the pool
    // stops at 100; by then deaths free slots that may refill a little later, hence the floor of
    // 98.
    struct Step {
        int framesSoFar;
        unsigned atLeast, atMost;
    } steps[] = {{1, 0, 1}, {30, 24, 25}, {60, 49, 50}, {90, 74, 75}, {180, 98, 100}, {300, 98, 100}};
    int done = 0;
    for (const Step& s : steps) {
        // framesSoFar counts from the start, so only the difference is run: 29 frames between the
        // first two steps.
        runFrames(s.framesSoFar - done);
        done = s.framesSoFar;
        SCOPED_TRACE("after " + std::to_string(done) + " frames");
        EXPECT_GE(p->getParticleCount(), s.atLeast);
        EXPECT_LE(p->getParticleCount(), s.atMost);
        EXPECT_EQ(drawnCentres().size(), p->getParticleCount()) << "every live particle is drawn";
    }
}

TEST_F(ParticleSystemTest, PoolNeverOverflowsAndResizesAndResets)
{
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(10);
    p->setLife(5);
    // About 166 births are due in each frame against 10 slots, so nearly all of them must find no
    // room.
    p->setEmissionRate(10000);
    scene->addChild(p);
    runFrames(3);
    EXPECT_EQ(p->getParticleCount(), 10u);
    EXPECT_TRUE(p->isFull());
    // Shrinking cuts live particles at once, from 10 to 4 before another frame runs. The frame
    // after it shows that births, still due at the old rate, respect the new limit.
    p->setTotalParticles(4);
    EXPECT_EQ(p->getParticleCount(), 4u);
    runFrames(1);
    EXPECT_EQ(p->getParticleCount(), 4u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // The reset undoes the stop and also clears the four live particles. The count is read before
    // a new frame could refill the pool.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_FALSE(p->isBatched());
}

TEST_F(ParticleSystemTest, EmitterOffStageDoesNothingAndStartsWhenAdded)
{
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(10);
    // The emitter has no parent for the first ten frames, and each frame ends by draining the
    // autorelease pool, so this reference keeps it alive until it joins the scene.
    RefPtr<ParticleSystem> keep(p);
    p->setLife(5);
    p->setEmissionRate(100);
    // On stage, ten frames at 100 a second would owe about 16 births, enough to fill the pool. The
    // zero afterwards shows that nothing is born off stage.
    runFrames(10);
    EXPECT_EQ(p->getParticleCount(), 0u);
    scene->addChild(p);
    runFrames(10);
    EXPECT_GT(p->getParticleCount(), 0u);
}

// --- finishing -------------------------------------------------------------

TEST_F(ParticleSystemTest, AutoRemoveWaitsForTheLastParticleOfAFinishedEmitter)
{
    // Three ways to finish, and one emitter that goes on. Duration and Stop also make the emitter
    // inactive; RateZero leaves it active, yet it still counts as finished once its last particle
    // dies.
    enum class Ending { Duration, RateZero, Stop, Never };
    struct Case {
        const char* name;
        Ending ending;
        bool autoRemove;
        bool removedAtEnd;
    } cases[] = {
        {"duration over, auto-remove", Ending::Duration, true, true},
        {"duration over, kept", Ending::Duration, false, false},
        {"rate set to 0, auto-remove", Ending::RateZero, true, true},
        {"stopped, auto-remove", Ending::Stop, true, true},
        {"still emitting, auto-remove", Ending::Never, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        scene->addChild(holder);
        // A duration of -1 sets no end, so those cases can finish only through the calls below.
        // Fifty particles living 0.5 s give 100 births a second.
        ParticleSystem* p = fromFile(gravityEmitter(50, 0.5, c.ending == Ending::Duration ? 0.2 : -1));
        ASSERT_NE(p, nullptr);
        // Auto-removal takes the emitter from its holder during a frame; this reference keeps p
        // valid for the checks that follow.
        RefPtr<ParticleSystem> keep(p);
        p->setAutoRemoveOnFinish(c.autoRemove);
        holder->addChild(p);
        runFrames(12); // 0.2 s
        if (c.ending == Ending::RateZero) p->setEmissionRate(0);
        if (c.ending == Ending::Stop) p->stopSystem();
        runFrames(1);
        EXPECT_EQ(p->isActive(), c.ending == Ending::Never || c.ending == Ending::RateZero);
        // Particles born just before the end live 0.5 s more.
        runFrames(24); // 0.6 s
        // 37 frames, about 0.62 s, have run. A particle born near 0.2 s lives until about 0.7 s,
        // so some must be left.
        EXPECT_GT(p->getParticleCount(), 0u);
        EXPECT_EQ(p->getParent(), holder) << "removed while particles were still alive";
        // This makes 49 frames, about 0.82 s, which is past the last death at about 0.7 s. Only
        // now may the emitter leave its parent.
        runFrames(12); // 0.8 s
        EXPECT_EQ(p->getParent() == nullptr, c.removedAtEnd);
        EXPECT_EQ(holder->getChildrenCount(), c.removedAtEnd ? 0u : 1u);
        holder->removeFromParent();
    }
}

// --- motion ----------------------------------------------------------------

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveEveryParticleTheirOwnWay)
{
    // The gravity tolerances leave room for stepping: 60 discrete steps in place of a smooth curve
    // shift a fall at 100 by about 0.5 * 100 / 60 = 0.83 points.
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> configure;
        int frames;
        Vec2 expected; // offset from the emitter
        float tolerance;
    } cases[] = {
        {"gravity: thrown up, pulled back",
         [](ParticleSystem& p) {
             // After 1 s the speed gives 100 up and gravity takes 0.5 * 100 = 50 back, which
             // leaves 50.
             p.setAngle(90);
             p.setSpeed(100);
             p.setGravity(Vec2(0, -100));
         },
         60, Vec2(0, 50), 1.5f},
        {"gravity: radial acceleration pushes away from the emitter",
         [](ParticleSystem& p) {
             // The start offset gives "away from the emitter" a direction, which a particle at the
             // very centre lacks. After 1 s it is at 10 + 0.5 * 100 = 60.
             p.setSourcePosition(Vec2(10, 0));
             p.setRadialAccel(100);
         },
         60, Vec2(60, 0), 1.5f},
        {"gravity: tangential acceleration turns counter-clockwise",
         [](ParticleSystem& p) {
             // Fifteen frames are 0.25 s, so the rise is 0.5 * 100 * 0.0625 = 3.1. The run is
             // short so that the direction of the push has hardly turned and x still reads 50.
             p.setSourcePosition(Vec2(50, 0));
             p.setTangentialAccel(100);
         },
         15, Vec2(50, 3.1f), 0.5f},
        {"radius: circles at a kept radius",
         [](ParticleSystem& p) {
             // The expected point fits an offset of -(cos a, sin a) * radius: 1 s at 90 degrees a
             // second gives (0, -40), still at the start radius.
             p.setEmitterMode(kParticleModeRadius);
             p.setStartRadius(40);
             p.setEndRadius(ParticleSettings::kEndRadiusIsStartRadius);
             p.setRotatePerSecond(90);
             p.setSpeed(500); // gravity-mode values have no say here
             p.setGravity(Vec2(0, -500));
         },
         60, Vec2(0, -40), 0.5f},
        {"radius: spirals to the end radius over the life",
         [](ParticleSystem& p) {
             // Halfway through a 2 s life the radius is halfway from 40 to 0, so 20. At angle 180
             // the negated cosine puts the particle at +20 on x.
             p.setEmitterMode(kParticleModeRadius);
             p.setLife(2);
             p.setAngle(180);
             p.setStartRadius(40);
             p.setEndRadius(0);
         },
         60, Vec2(20, 0), 0.5f},
    };
    // Nine particles born in the first frame with no variance fly as one:
    // each must arrive, whichever slot of the pool it was given.
    const unsigned kTwins = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* p = single(c.configure);
        // The pool grows from 1 to 9 before the emitter goes on stage. The 16 births due in the
        // first frame then fill it in one go, so all nine share an age.
        p->setTotalParticles(kTwins);
        p->setPosition(240, 400);
        scene->addChild(p);
        runFrames(c.frames);
        std::vector<Vec2> centres = drawnCentres();
        ASSERT_EQ(centres.size(), kTwins);
        for (unsigned i = 0; i < kTwins; ++i) {
            SCOPED_TRACE("particle " + std::to_string(i));
            EXPECT_NEAR(centres[i].x - 240, c.expected.x, c.tolerance);
            EXPECT_NEAR(centres[i].y - 400, c.expected.y, c.tolerance);
        }
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow)
{
    // shift is how far the drawn particles should move when the emitter goes 100 right or its
    // parent 50 up. Free ones stay put, Relative ones follow the parent only, and Grouped ones
    // follow both.
    struct Case {
        const char* name;
        ParticlePositionType type;
        bool moveParent;
        Vec2 shift;
    } cases[] = {
        {"free, emitter moves", ParticlePositionType::Free, false, Vec2(0, 0)},
        {"free, parent moves", ParticlePositionType::Free, true, Vec2(0, 0)},
        {"relative, emitter moves", ParticlePositionType::Relative, false, Vec2(0, 0)},
        {"relative, parent moves", ParticlePositionType::Relative, true, Vec2(0, 50)},
        {"grouped, emitter moves", ParticlePositionType::Grouped, false, Vec2(100, 0)},
        {"grouped, parent moves", ParticlePositionType::Grouped, true, Vec2(0, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        scene->addChild(holder);
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(5);
        p->setLife(10);
        p->setEmissionRate(1000);
        p->setStartSize(4);
        p->setEndSize(4);
        p->setPositionType(c.type);
        p->setPosition(100, 100);
        holder->addChild(p);
        runFrames(2);
        std::vector<Vec2> before = drawnCentres();
        ASSERT_EQ(before.size(), 5u);
        // Births stop before the move, because a particle born at the new place would spoil the
        // pairing of before and after by index.
        p->setEmissionRate(0);
        if (c.moveParent)
            holder->setPosition(0, 50);
        else
            p->setPosition(200, 100);
        runFrames(1);
        std::vector<Vec2> after = drawnCentres();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x - before[i].x, c.shift.x, 1e-3);
            EXPECT_NEAR(after[i].y - before[i].y, c.shift.y, 1e-3);
        }
        holder->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EndSizeEitherKeepsTheStartSizeOrGrowsTowardIt)
{
    struct Case {
        const char* name;
        float endSize;
        float sideAtHalfLife;
    } cases[] = {
        {"end size 'start size' keeps 8", ParticleSettings::kEndSizeIsStartSize, 8},
        {"end size 0 halves by mid-life", 0, 4},
        {"end size 24 doubles by mid-life", 24, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda runs inside single, after its defaults, so life 1 and the case's end size
        // replace 10 and 8.
        ParticleSystem* p = single([&](ParticleSystem& e) {
            e.setLife(1);
            e.setEndSize(c.endSize);
        });
        scene->addChild(p);
        // Thirty frames are half of a 1 s life, so the size is midway: from 8 to 24 gives 16. The
        // tolerance of 0.3 covers one frame of that growth, 16 / 60 = 0.27.
        runFrames(30);
        ASSERT_EQ(recording().calls().size(), 1u);
        const auto& call = recording().calls()[0];
        float side = call.corner(0, 1).x - call.corner(0, 0).x;
        EXPECT_NEAR(side, c.sideAtHalfLife, 0.3f);
        p->removeFromParent();
    }
}

// --- drawing ---------------------------------------------------------------

TEST_F(ParticleSystemTest, AllParticlesGoOutInOneCallWithTheEmittersTextureBlendAndColour)
{
    struct Case {
        const char* name;
        bool opacityModifyRGB;
        // Alpha is the colour's 0.5 times the opacity 128 / 255, about 0.25, hence 64. Straight
        // colour keeps red 255 and green 128; the multiplied form scales them by the same 0.25 to
        // 64 and 32.
        Color4B expected;
    } cases[] = {
        {"straight colour", false, Color4B(255, 128, 0, 64)},
        {"colour multiplied by alpha", true, Color4B(64, 32, 0, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* tex = solidTexture(4, 4, Color4B(255, 255, 255, 255));
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(30);
        p->setLife(10);
        p->setEmissionRate(10000);
        p->setTexture(tex);
        p->setBlendFunc(BlendFunc::additive());
        p->setStartColor(Color4F(1, 0.5f, 0, 0.5f));
        p->setEndColor(Color4F(1, 0.5f, 0, 0.5f));
        p->setStartSize(6);
        p->setEndSize(6);
        p->setOpacityModifyRGB(c.opacityModifyRGB);
        p->setOpacity(128);
        // Directions all round scatter the particles, and they must still share one draw call.
        p->setAngleVar(180);
        p->setSpeed(50);
        scene->addChild(p);
        runFrames(2);
        ASSERT_EQ(recording().calls().size(), 1u);
        const auto& call = recording().calls()[0];
        EXPECT_EQ(call.quadCount(), 30);
        EXPECT_EQ(call.texture, tex->backendHandle());
        EXPECT_EQ(call.mode, BlendMode::Additive);
        Color4B got = call.corner(0, 0).color;
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_NEAR(got.a, c.expected.a, 1);
        p->removeFromParent();
    }
}

// --- cloning ---------------------------------------------------------------

TEST_F(ParticleSystemTest, EmitterRebuiltFromCopiedSettingsBehavesLikeTheFileOne)
{
    // Many settings get a value or variance of their own, so that one lost in the copy would
    // change what is drawn.
    std::string file = dir.write("varied.plist", plist(with(gravityEmitter(40, 1), {
        real("particleLifespanVariance", 0.3), real("angleVariance", 180), real("speedVariance", 30),
        real("sourcePositionx", 120), real("sourcePositiony", 300), real("sourcePositionVariancex", 12),
        real("sourcePositionVariancey", 6), real("startColorVarianceRed", 0.5), real("startColorVarianceAlpha", 0.3),
        real("startParticleSizeVariance", 3), real("finishParticleSize", 2), real("rotationEnd", 180),
        real("rotationEndVariance", 90), real("radialAcceleration", -20), real("tangentialAccelVariance", 15),
        real("gravityy", -40),
    })));
    ParticleSystem* original = ParticleSystem::create(file);
    ASSERT_NE(original, nullptr);
    RefPtr<ParticleSystem> keepOriginal(original);
    EXPECT_EQ(original->getPosition(), Vec2(120, 300));

    // The file is gone: the copy can only come from the settings.
    std::remove(file.c_str());
    ParticleSystem* copy = ParticleSystem::createWithSettings(original->getSettings());
    ASSERT_NE(copy, nullptr);
    RefPtr<ParticleSystem> keepCopy(copy);
    // The position is carried over by hand, so both runs start from the same point.
    copy->setPosition(original->getPosition());
    EXPECT_EQ(copy->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(copy->getEmissionRate(), 40);
    EXPECT_FLOAT_EQ(copy->getSpeedVar(), 30);
    EXPECT_EQ(copy->getTexture(), original->getTexture());

    // Each run starts from the same seed, so equal settings make the same draws in the same order
    // and give equal particles. The emitters go on stage one at a time, as together they would
    // take turns at one random sequence.
    auto run = [&](ParticleSystem* p) {
        seedRandom(99);
        scene->addChild(p);
        runFrames(45);
        std::vector<RenderVertex> drawn = recording().quadCentres();
        p->removeFromParent();
        return drawn;
    };
    std::vector<RenderVertex> a = run(original);
    std::vector<RenderVertex> b = run(copy);
    ASSERT_EQ(a.size(), b.size());
    // 45 frames at 40 a second owe 30 births, and with lives of 0.7 to 1.3 s only the earliest can
    // have died by 0.75 s. The floor keeps the comparison from passing on empty lists.
    ASSERT_GT(a.size(), 20u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("particle " + std::to_string(i));
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].color, b[i].color);
    }
}

TEST_F(ParticleSystemTest, UnreadableFileGivesNoEmitterAndSaysWhich)
{
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing", dir.file("missing.plist")},
        {"broken XML", dir.write("bad.plist", "<plist><dict><key>maxParticles")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the path must appear in the lines logged by this very
        // load.
        testing_support::LogCapture logs;
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr);
        EXPECT_TRUE(logs.contains(c.file)) << logs.text();
    }
}

} // namespace
