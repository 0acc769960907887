/*
 * Builds a fixed set of particle effects as plain parameter structs, serialises each into a
 * property list, and paints the small white textures they refer to. Each effect function starts
 * from the defaults of Emitter, or from sparkBurst, and overrides what it needs. buildParticles
 * then passes the results through plistOf to the output. Two links are held by convention only: an
 * effect's position in the table is its file number, and its texture string has to equal a path
 * written by buildParticles.
 */
#include "art/Particles.h"

#include <cmath>
#include <string>

#include "art/Common.h"
#include "core/PlistWriter.h"
#include "core/Shader.h"

namespace assetgen {

namespace {

// OpenGL's own values for these blend factors, because the property list stores them as raw
// integers.
constexpr int kSrcAlpha = 770, kOne = 1, kOneMinusSrcAlpha = 771;

// Channels are fractions from 0 to 1 in the order red, green, blue, alpha. The brace lists in the
// effects rely on that order, and nothing here clamps them.
struct Rgba { double r, g, b, a; };

// One emitter definition; defaults are a quiet, additive gravity emitter.
struct Emitter {
    std::string texture = "particle/fire.png";
    // A duration of -1 means the emitter runs until it is stopped; the bursts set a short positive
    // time in seconds instead. The emission rate is not stored: it follows as maxParticles divided
    // by life, so changing either one changes the density.
    double maxParticles = 30, duration = -1, life = 0.5, lifeVar = 0;
    double angle = 90, angleVar = 0;
    int blendSrc = kSrcAlpha, blendDst = kOne;
    // The end colour has alpha 0 by default, so particles fade out rather than vanish abruptly.
    Rgba start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
    double startSize = 10, startSizeVar = 0, finishSize = 0, finishSizeVar = 0;
    double posVarX = 0, posVarY = 0;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    int type = 0; // 0 gravity, 1 radius
    // The gravity, speed and acceleration fields act in gravity mode only; the radius fields
    // further down act in radius mode only.
    double gravityX = 0, gravityY = 0, speed = 0, speedVar = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Despite the names, maxRadius is the distance a particle starts at and minRadius the one it
    // ends at, so a minRadius above maxRadius moves particles outwards.
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
};

// Writes the fields of both modes whatever the type, leaving the reader to pick by emitterType.
// Keys go out in ascending byte order, which is why "radialAccelVariance" precedes
// "radialAcceleration"; put a new key in its sorted place.
std::string plistOf(const Emitter& e)
{
    PlistWriter w;
    w.beginDict();
    w.entryReal("angle", e.angle);
    w.entryReal("angleVariance", e.angleVar);
    w.entryInt("blendFuncDestination", e.blendDst);
    w.entryInt("blendFuncSource", e.blendSrc);
    w.entryReal("duration", e.duration);
    w.entryInt("emitterType", e.type);
    w.entryReal("finishColorAlpha", e.finish.a);
    w.entryReal("finishColorBlue", e.finish.b);
    w.entryReal("finishColorGreen", e.finish.g);
    w.entryReal("finishColorRed", e.finish.r);
    w.entryReal("finishColorVarianceAlpha", e.finishVar.a);
    w.entryReal("finishColorVarianceBlue", e.finishVar.b);
    w.entryReal("finishColorVarianceGreen", e.finishVar.g);
    w.entryReal("finishColorVarianceRed", e.finishVar.r);
    w.entryReal("finishParticleSize", e.finishSize);
    w.entryReal("finishParticleSizeVariance", e.finishSizeVar);
    w.entryReal("gravityx", e.gravityX);
    w.entryReal("gravityy", e.gravityY);
    // The cast drops any fraction, so a computed count of 12.9 would be written as 12.
    w.entryInt("maxParticles", static_cast<long long>(e.maxParticles));
    w.entryReal("maxRadius", e.maxRadius);
    w.entryReal("maxRadiusVariance", e.maxRadiusVar);
    w.entryReal("minRadius", e.minRadius);
    w.entryReal("particleLifespan", e.life);
    w.entryReal("particleLifespanVariance", e.lifeVar);
    w.entryReal("radialAccelVariance", e.radialAccelVar);
    w.entryReal("radialAcceleration", e.radialAccel);
    w.entryReal("rotatePerSecond", e.rotatePerSecond);
    w.entryReal("rotatePerSecondVariance", e.rotatePerSecondVar);
    w.entryReal("rotationEnd", e.rotEnd);
    w.entryReal("rotationEndVariance", e.rotEndVar);
    // The flag is stored as a real 1 or 0, not as a property-list boolean.
    w.entryReal("rotationIsDir", e.rotationIsDir ? 1 : 0);
    w.entryReal("rotationStart", e.rotStart);
    w.entryReal("rotationStartVariance", e.rotStartVar);
    w.entryReal("sourcePositionVariancex", e.posVarX);
    w.entryReal("sourcePositionVariancey", e.posVarY);
    // The source stays at the origin, so particles are born around the node's own position, spread
    // by the two variances above.
    w.entryReal("sourcePositionx", 0);
    w.entryReal("sourcePositiony", 0);
    w.entryReal("speed", e.speed);
    w.entryReal("speedVariance", e.speedVar);
    w.entryReal("startColorAlpha", e.start.a);
    w.entryReal("startColorBlue", e.start.b);
    w.entryReal("startColorGreen", e.start.g);
    w.entryReal("startColorRed", e.start.r);
    w.entryReal("startColorVarianceAlpha", e.startVar.a);
    w.entryReal("startColorVarianceBlue", e.startVar.b);
    w.entryReal("startColorVarianceGreen", e.startVar.g);
    w.entryReal("startColorVarianceRed", e.startVar.r);
    w.entryReal("startParticleSize", e.startSize);
    w.entryReal("startParticleSizeVariance", e.startSizeVar);
    w.entryReal("tangentialAccelVariance", e.tangentialAccelVar);
    w.entryReal("tangentialAcceleration", e.tangentialAccel);
    w.entry("textureFileName", e.texture);
    w.endDict();
    return w.finish();
}

// p0: the engine flames of the planes; 60 particles over 0.12 s is the
// 500 per second the hero sets its flames back to.
Emitter engineFlame()
{
    Emitter e;
    e.maxParticles = 60; e.life = 0.12; e.lifeVar = 0.03;
    // An angle of 270 points straight down. At 230 units per second for 0.12 s a flame reaches
    // about 28 units.
    e.angle = 270; e.angleVar = 6; e.speed = 230; e.speedVar = 40;
    e.start = {0.75, 0.95, 1.0, 1.0}; e.startVar = {0.05, 0.05, 0, 0};
    e.finish = {0.15, 0.4, 1.0, 0.0};
    e.startSize = 15; e.startSizeVar = 3; e.finishSize = 3;
    e.posVarX = 2; e.posVarY = 1;
    return e;
}

// Stars appear anywhere in a box 320 wide and 90 high, since each variance applies to both sides.
// An angle of 90 with a variance of 180 covers the full circle, an idiom the other all-round
// effects share.
Emitter titleSparkle()
{
    Emitter e;
    e.texture = "particle/star.png";
    e.maxParticles = 24; e.life = 1.2; e.lifeVar = 0.4;
    e.angle = 90; e.angleVar = 180; e.speed = 8; e.speedVar = 6;
    e.start = {1.0, 0.95, 0.75, 1.0}; e.startVar = {0, 0.05, 0.2, 0};
    e.finish = {1.0, 0.8, 0.4, 0.0};
    e.startSize = 26; e.startSizeVar = 12; e.finishSize = 2;
    e.posVarX = 160; e.posVarY = 45;
    e.rotStart = 0; e.rotStartVar = 45; e.rotEnd = 180; e.rotEndVar = 45;
    return e;
}

// The particles drift only about 9 units in their life (30 * 0.3).
Emitter shotTrail()
{
    Emitter e;
    e.maxParticles = 40; e.life = 0.3; e.lifeVar = 0.1;
    e.angle = 270; e.angleVar = 10; e.speed = 30; e.speedVar = 10;
    e.start = {0.45, 0.85, 1.0, 0.9}; e.finish = {0.1, 0.3, 1.0, 0.0};
    e.startSize = 16; e.startSizeVar = 4; e.finishSize = 2;
    e.posVarX = 2; e.posVarY = 2;
    return e;
}

// p3: a blown turret keeps smoking and burning on the hull.
Emitter turretSmoke()
{
    Emitter e;
    e.texture = "particle/smoke.png";
    // Ordinary alpha blending lets the dark grey end colour cover what lies behind it; additive
    // blending could only brighten it.
    e.blendDst = kOneMinusSrcAlpha;
    e.maxParticles = 40; e.life = 0.8; e.lifeVar = 0.25;
    e.angle = 90; e.angleVar = 25; e.speed = 45; e.speedVar = 15;
    e.start = {1.0, 0.62, 0.25, 0.9}; e.startVar = {0, 0.1, 0.05, 0};
    e.finish = {0.22, 0.2, 0.19, 0.0};
    e.startSize = 16; e.startSizeVar = 6; e.finishSize = 36; e.finishSizeVar = 8;
    e.posVarX = 5; e.posVarY = 5;
    e.rotStartVar = 180; e.rotEnd = 90; e.rotEndVar = 90;
    return e;
}

// Shared base of the spark effects; the variances and the pull scale with the arguments, so one
// call stays in proportion. The count is a ceiling, not the number released: at count / life, p4
// emits 20 / 0.3 = 67 per second, about 7 in its 0.1 s.
Emitter sparkBurst(const Rgba& start, const Rgba& finish, double count, double speed, double life, double size)
{
    Emitter e;
    e.texture = "particle/spark.png";
    e.maxParticles = count; e.duration = 0.1; e.life = life; e.lifeVar = life * 0.3;
    e.angle = 90; e.angleVar = 180; e.speed = speed; e.speedVar = speed * 0.4;
    // A negative radial acceleration pulls sparks back towards the source, so they slow down. For
    // p4 it is -128, which takes about 38 off a speed of 160 over 0.3 s, so they never turn round.
    e.radialAccel = -speed * 0.8;
    e.start = start; e.finish = finish;
    e.startSize = size; e.startSizeVar = size * 0.35; e.finishSize = 2;
    // Turns each spark to its direction of flight; the texture is a horizontal streak and would
    // otherwise lie flat whichever way it flew.
    e.rotationIsDir = true;
    return e;
}

Emitter explosionDebris()
{
    // The overrides must follow this call, which sets its own duration and leaves the position
    // spread at zero.
    Emitter e = sparkBurst({1.0, 0.85, 0.45, 1.0}, {1.0, 0.25, 0.0, 0.0}, 40, 260, 0.6, 16);
    e.duration = 0.15;
    e.posVarX = 8; e.posVarY = 8;
    return e;
}

Emitter ringBurst()
{
    Emitter e;
    e.maxParticles = 30; e.duration = 0.08; e.life = 0.4; e.lifeVar = 0.05;
    // The speed varies by only a tenth, so the particles stay at nearly equal distances and read
    // as a ring, about 60 units out after 0.4 s.
    e.angle = 90; e.angleVar = 180; e.speed = 150; e.speedVar = 15;
    e.start = {1.0, 0.7, 0.3, 1.0}; e.finish = {1.0, 0.2, 0.05, 0.0};
    e.startSize = 16; e.finishSize = 4;
    return e;
}

// Puffs widen from 9 to 18 while fading from a half-transparent start, so the trail thins out as
// it ages.
Emitter missileTrail()
{
    Emitter e;
    e.maxParticles = 50; e.life = 0.35; e.lifeVar = 0.1;
    e.angle = 270; e.angleVar = 15; e.speed = 20; e.speedVar = 8;
    e.start = {0.85, 0.95, 1.0, 0.55}; e.finish = {0.4, 0.55, 0.9, 0.0};
    e.startSize = 9; e.startSizeVar = 2; e.finishSize = 18; e.finishSizeVar = 4;
    e.posVarX = 1; e.posVarY = 1;
    return e;
}

// p9: a ring of light spreading from the hit (radius mode, outwards).
Emitter blueRing()
{
    Emitter e;
    e.texture = "particle/star.png";
    e.type = 1;
    e.maxParticles = 36; e.duration = 0.08; e.life = 0.45; e.lifeVar = 0.05;
    e.angle = 90; e.angleVar = 180;
    // The radius grows from about 8 to 70 while each particle turns about 40 degrees (90 * 0.45).
    e.maxRadius = 8; e.maxRadiusVar = 2; e.minRadius = 70; e.rotatePerSecond = 90; e.rotatePerSecondVar = 30;
    e.start = {0.6, 0.9, 1.0, 1.0}; e.finish = {0.2, 0.4, 1.0, 0.0};
    e.startSize = 12; e.startSizeVar = 4; e.finishSize = 2;
    return e;
}

Emitter smallSparks()
{
    Emitter e = sparkBurst({0.85, 0.97, 1.0, 1.0}, {0.2, 0.5, 1.0, 0.0}, 10, 130, 0.25, 7);
    e.duration = 0.05;
    // Narrows the full circle of sparkBurst to a fan from 20 to 160 degrees, so the sparks fly
    // upwards.
    e.angleVar = 70;
    return e;
}

// p11: the boss's charging swirl, drawn inwards in hot colours.
Emitter bossSwirl()
{
    Emitter e;
    e.type = 1;
    e.maxParticles = 50; e.life = 0.6; e.lifeVar = 0.2;
    e.angle = 90; e.angleVar = 180;
    // Particles start about 52 units out and reach the centre at the end of their life, turning
    // about 144 degrees on the way (240 * 0.6).
    e.maxRadius = 52; e.maxRadiusVar = 10; e.minRadius = 0; e.rotatePerSecond = 240; e.rotatePerSecondVar = 60;
    e.start = {1.0, 0.3, 0.6, 1.0}; e.startVar = {0, 0.1, 0.1, 0};
    // Alpha ends at 0.2 rather than 0, so the particles are still visible as they meet in the
    // centre.
    e.finish = {1.0, 0.85, 0.4, 0.2};
    e.startSize = 14; e.startSizeVar = 4; e.finishSize = 4;
    return e;
}

// A short burst that swells from 14 to 24 while travelling about 18 units.
Emitter bluePuff()
{
    Emitter e;
    e.maxParticles = 12; e.duration = 0.05; e.life = 0.3; e.lifeVar = 0.08;
    e.angle = 90; e.angleVar = 180; e.speed = 60; e.speedVar = 20;
    e.start = {0.7, 0.9, 1.0, 0.8}; e.finish = {0.3, 0.5, 1.0, 0.0};
    e.startSize = 14; e.startSizeVar = 3; e.finishSize = 24;
    return e;
}

// p13: a combo orb flying into the energy gauge.
Emitter comboOrb()
{
    Emitter e;
    e.texture = "particle/orb.png";
    e.maxParticles = 40; e.life = 0.3; e.lifeVar = 0.1;
    // At 8 units per second for 0.3 s the particles move under 3 units, so they overlap into one
    // glowing ball.
    e.angle = 90; e.angleVar = 180; e.speed = 8; e.speedVar = 4;
    e.start = {1.0, 0.88, 0.35, 1.0}; e.finish = {1.0, 0.45, 0.1, 0.0};
    e.startSize = 22; e.startSizeVar = 4; e.finishSize = 6;
    e.posVarX = 1; e.posVarY = 1;
    return e;
}

// p14: a twinkling halo that travels with an item.
Emitter itemHalo()
{
    Emitter e;
    e.texture = "particle/star.png";
    e.maxParticles = 24; e.life = 0.8; e.lifeVar = 0.3;
    e.angle = 90; e.angleVar = 180; e.speed = 14; e.speedVar = 6;
    e.start = {1.0, 1.0, 0.85, 0.9}; e.finish = {0.6, 0.9, 1.0, 0.0};
    e.startSize = 10; e.startSizeVar = 4; e.finishSize = 0;
    e.posVarX = 12; e.posVarY = 12;
    // Each star makes roughly one full turn in its life, give or take a quarter.
    e.rotEnd = 360; e.rotEndVar = 90;
    return e;
}

// Particle textures: white, so the definitions tint them.
Surface blobTexture(int n, double power)
{
    const double c = n / 2.0;
    return shade(n, n, [&](double x, double y) {
        double r = std::hypot(x - c, y - c) / c;
        // The test for r >= 1 keeps the corners transparent and spares pow a negative base, which
        // would give NaN. A smaller power makes a fuller disc: halfway out, 1.6 gives alpha 0.33
        // and 0.9 gives 0.54.
        double a = r >= 1 ? 0 : std::pow(1 - r, power);
        return Color(1, 1, 1, a);
    });
}

Surface sparkTexture()
{
    const int W = 32, H = 32;
    return shade(W, H, [&](double x, double y) {
        double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
        // A thin streak: alpha reaches zero 3.2 pixels above and below the middle row (16 / 5) and
        // tapers towards both ends. The gain of 1.2 with its cap gives it a solid core.
        double a = std::max(0.0, 1 - std::fabs(dy) * 5.0) * std::max(0.0, 1 - dx * dx);
        return Color(1, 1, 1, std::min(1.0, a * 1.2));
    });
}

Surface starTexture()
{
    const int N = 32;
    const double c = N / 2.0;
    return shade(N, N, [&](double x, double y) {
        double dx = std::fabs(x - c) / c, dy = std::fabs(y - c) / c;
        // Two crossed arms, each under 2 pixels to either side of its axis (16 / 9) and fading
        // towards its tips. Taking the larger instead of the sum keeps the crossing from counting
        // twice.
        double cross = std::max(std::max(0.0, 1 - dx) * std::max(0.0, 1 - dy * 9), std::max(0.0, 1 - dy) * std::max(0.0, 1 - dx * 9));
        // A round core of radius 6.4 pixels (16 / 2.5); added to the arms it exceeds 1 near the
        // centre, hence the cap below.
        double core = std::max(0.0, 1 - std::hypot(dx, dy) * 2.5);
        return Color(1, 1, 1, std::min(1.0, cross + core));
    });
}

Surface smokeTexture()
{
    const int N = 64;
    const double c = N / 2.0;
    return shade(N, N, [&](double x, double y) {
        double r = std::hypot(x - c, y - c) / c;
        // Ripples the outline by up to 0.18 of the radius. The factors 5 and 9 must stay whole
        // numbers, or a seam would show on the left where atan2 jumps from pi to -pi.
        double wob = 0.12 * std::sin(std::atan2(y - c, x - c) * 5) + 0.06 * std::sin(std::atan2(y - c, x - c) * 9 + 1);
        double a = std::clamp((1 - r + wob) * 1.6, 0.0, 1.0);
        // Squaring softens the rim, and 0.85 keeps even the middle slightly see-through. With no
        // ripple, halfway out a is 0.8 and the alpha 0.54.
        return Color(1, 1, 1, a * a * 0.85);
    });
}

} // namespace

void buildParticles(Output& out)
{
    // Both round textures come from one function; the fire falls off faster than the orb.
    out.png("particle/fire.png", blobTexture(64, 1.6));
    out.png("particle/orb.png", blobTexture(64, 0.9));
    out.png("particle/spark.png", sparkTexture());
    out.png("particle/star.png", starTexture());
    out.png("particle/smoke.png", smokeTexture());

    // The index here becomes the number in the file name, so inserting or reordering entries
    // renumbers the effects after them. Append new ones at the end.
    const Emitter defs[15] = {
        engineFlame(),                                                                            // p0
        titleSparkle(),                                                                           // p1
        shotTrail(),                                                                              // p2
        turretSmoke(),                                                                            // p3
        sparkBurst({0.75, 0.6, 1.0, 1.0}, {0.3, 0.9, 1.0, 0.0}, 20, 160, 0.3, 10),                // p4 beam hits
        sparkBurst({0.8, 0.95, 1.0, 1.0}, {0.2, 0.5, 1.0, 0.0}, 24, 200, 0.35, 12),               // p5 flashes
        explosionDebris(),                                                                        // p6
        ringBurst(),                                                                              // p7
        missileTrail(),                                                                           // p8
        blueRing(),                                                                               // p9
        smallSparks(),                                                                            // p10
        bossSwirl(),                                                                              // p11
        bluePuff(),                                                                               // p12
        comboOrb(),                                                                               // p13
        itemHalo(),                                                                               // p14
    };
    // The bound repeats the array size, so both have to change together.
    for (int i = 0; i < 15; ++i) out.text(fmt("particle/p%d.plist", i), plistOf(defs[i]));
}

} // namespace assetgen
