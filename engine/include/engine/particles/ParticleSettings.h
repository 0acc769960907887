#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class PlistValue;

/// How emitted particles follow their emitter once they are out.
enum class ParticlePositionType {
    Free,     // they stay where they were emitted in the world (trails)
    Relative, // they follow the emitter's parent, not the emitter itself
    Grouped,  // they move with the emitter (item halos)
};

/// The two motion models of the particle file format.
enum ParticleEmitterMode : int {
    kParticleModeGravity = 0,
    kParticleModeRadius = 1,
};

// One emitter configuration: everything a particle definition file says, in
// one copyable value. An emitter is built from it and hands it back, so a
// cache can make any number of look-alike emitters without reading the file
// again (the texture is shared by counted reference).
struct ParticleSettings {
    /// `duration` that never ends.
    static constexpr float kDurationForever = -1;
    /// `endSize` that keeps each particle at its start size.
    static constexpr float kEndSizeIsStartSize = -1;
    /// `endRadius` that keeps each particle at its start radius.
    static constexpr float kEndRadiusIsStartRadius = -1;
    /// Most particles one emitter may have: far more than any effect of the
    /// game draws (the largest has 60), while a damaged count could ask for
    /// gigabytes.
    static constexpr unsigned kMaxParticles = 2000;

    unsigned totalParticles = 0;
    float duration = kDurationForever;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    BlendFunc blendFunc = BlendFunc::alphaNonPremultiplied();
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0;
    /// Where particles are born, in the emitter's own space.
    Vec2 sourcePosition;
    Vec2 posVar;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    /// kParticleModeGravity or kParticleModeRadius; other values move like gravity mode.
    int emitterMode = kParticleModeGravity;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radius mode: particles circle the source, the radius running from start to end.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    /// Particles per second while active.
    float emissionRate = 0;
    ParticlePositionType positionType = ParticlePositionType::Free;
    /// Multiplies colour by alpha when drawing (for premultiplied art).
    bool opacityModifyRGB = false;
    RefPtr<Texture2D> texture;
};

/// Fills `out` from a particle definition read from `fileName`: the values,
/// the emission rate (total particles / life) and the texture (the named file
/// next to the definition, then as given, then the embedded image data). The
/// file's source position goes to `emitterPosition`, where the editors put the
/// emitter. False (with a log line) when the file cannot be read or is not a
/// particle definition; a missing texture is logged and leaves `texture` empty.
/// A maxParticles past kMaxParticles is clamped to it, and a NaN or infinite
/// number keeps its default, so a damaged file still builds a sane emitter.
bool loadParticleSettings(const std::string& fileName, ParticleSettings& out, Vec2& emitterPosition);

/// As above from an already parsed dictionary; `fileName` locates the texture.
bool particleSettingsFromDictionary(const PlistValue& dict, const std::string& fileName, ParticleSettings& out,
                                    Vec2& emitterPosition);

/// Inflates gzip or zlib data (the embedded texture format). False when the
/// data is corrupt or would exceed `maxSize` bytes.
bool inflateCompressed(const std::string& compressed, std::string& out, std::size_t maxSize);

} // namespace engine
