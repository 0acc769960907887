/*
 * Builds particle emitters by name and caches their settings. getParticle looks the name up: on a
 * miss the emitter is loaded from its file and its settings are copied into a record that the
 * shared manager keeps, and on a hit a new emitter is set up from that record alone. recordInto
 * and applyFrom are the two halves of this copy, while the texture, and a clone's life and
 * emission rate, are handled in the init methods.
 */
#include "effects/Particles.h"

#include "engine/base/Log.h"

namespace {

// Where the assertion lines say the problem was found; the log readers of
// the Android build grep for it.
constexpr const char* kAssertSource = "jni/../../Classes/Particles";

ParticleManger* instance = nullptr;

// Ends a two-step creation: a failed object gives up the one reference new gave it, a good one
// goes to the autorelease pool, so the caller must retain it to keep it.
template <class T>
T* finish(T* object, bool ok)
{
    if (!ok) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace

// --- ParticleInfo ----------------------------------------------------------

ParticleInfo* ParticleInfo::create()
{
    auto* info = new ParticleInfo();
    info->autorelease();
    return info;
}

// --- FileParticle ----------------------------------------------------------

FileParticle* FileParticle::create(const std::string& fileName)
{
    auto* p = new FileParticle();
    return finish(p, p->initWithTheFile(fileName));
}

FileParticle* FileParticle::create(ParticleInfo* info)
{
    auto* p = new FileParticle();
    return finish(p, p->initWithInfo(info));
}

bool FileParticle::initWithTheFile(const std::string& fileName)
{
    // A failed load returns before anything is stored, so the cache gets no entry and the next
    // request tries the file again.
    if (!ParticleSystem::initWithFile(fileName)) return false;
    // Stored before it is filled; the manager's reference keeps it alive.
    ParticleInfo* info = ParticleInfo::create();
    ParticleManger::shareManger()->addParticle(fileName, info);
    recordInto(*info);
    checkEmitterMode("initWithTheFile", __LINE__);
    if (!isBatched()) {
        setOpacityModifyRGB(false);
        // recordInto leaves the texture out, so it is stored here; a missing one is logged but the
        // emitter is still returned.
        info->texture = getTexture();
        if (!getTexture())
            engine::logAssert(kAssertSource, "Error loading the particle texture", "initWithTheFile", __LINE__);
    }
    return true;
}

bool FileParticle::initWithInfo(ParticleInfo* info)
{
    if (!info) return false;
    if (!initWithTotalParticles(info->totalParticles)) return false;
    applyFrom(*info);
    checkEmitterMode("initWithInfo", __LINE__);
    // applyFrom leaves life out, and the rate below depends on it: 100 particles with a life of 2
    // seconds give 50 a second, so new particles come about as fast as old ones die.
    setLife(info->life);
    setLifeVar(info->lifeVar);
    // As the file loader does: a definition without a life emits nothing
    // rather than an endless burst.
    setEmissionRate(info->life > 0 ? static_cast<float>(info->totalParticles) / info->life : 0);
    if (!isBatched()) {
        setOpacityModifyRGB(false);
        setTexture(info->texture.get());
        if (!info->texture)
            engine::logAssert(kAssertSource, "Error loading the particle texture", "initWithInfo", __LINE__);
    }
    return true;
}

// Only logs: with any other mode the init still succeeds, and recordInto and applyFrom copy
// neither mode's settings.
void FileParticle::checkEmitterMode(const char* function, int line) const
{
    int mode = getEmitterMode();
    if (mode != engine::kParticleModeGravity && mode != engine::kParticleModeRadius)
        engine::logAssert(kAssertSource, "Invalid emitterType in config file", function, line);
}

void FileParticle::recordInto(ParticleInfo& info) const
{
    info.totalParticles = getTotalParticles();
    info.angle = getAngle();
    info.angleVar = getAngleVar();
    info.duration = getDuration();
    info.blendSrc = getBlendFunc().src;
    info.blendDst = getBlendFunc().dst;
    info.startColor = getStartColor();
    info.startColorVar = getStartColorVar();
    info.endColor = getEndColor();
    info.endColorVar = getEndColorVar();
    info.startSize = getStartSize();
    info.startSizeVar = getStartSizeVar();
    info.endSize = getEndSize();
    info.endSizeVar = getEndSizeVar();
    info.sourcePosition = getPosition();
    info.posVar = getPosVar();
    info.startSpin = getStartSpin();
    info.startSpinVar = getStartSpinVar();
    info.endSpin = getEndSpin();
    info.endSpinVar = getEndSpinVar();
    info.emitterMode = getEmitterMode();
    // Only the active mode's settings are read; those of the other mode keep the record's
    // defaults.
    if (info.emitterMode == engine::kParticleModeGravity) {
        info.gravity = getGravity();
        info.speed = getSpeed();
        info.speedVar = getSpeedVar();
        info.radialAccel = getRadialAccel();
        info.radialAccelVar = getRadialAccelVar();
        info.tangentialAccel = getTangentialAccel();
        info.tangentialAccelVar = getTangentialAccelVar();
        info.rotationIsDir = getRotationIsDir();
    } else if (info.emitterMode == engine::kParticleModeRadius) {
        info.startRadius = getStartRadius();
        info.startRadiusVar = getStartRadiusVar();
        info.endRadius = getEndRadius();
        info.rotatePerSecond = getRotatePerSecond();
        info.rotatePerSecondVar = getRotatePerSecondVar();
    }
    info.positionType = getPositionType();
    info.life = getLife();
    info.lifeVar = getLifeVar();
}

// Mirrors recordInto: a setting added to one must be added to the other, or clones will differ
// from the emitter read from the file.
void FileParticle::applyFrom(const ParticleInfo& info)
{
    setAngle(info.angle);
    setAngleVar(info.angleVar);
    setDuration(info.duration);
    setBlendFunc(engine::BlendFunc{info.blendSrc, info.blendDst});
    setStartColor(info.startColor);
    setStartColorVar(info.startColorVar);
    setEndColor(info.endColor);
    setEndColorVar(info.endColorVar);
    setStartSize(info.startSize);
    setStartSizeVar(info.startSizeVar);
    setEndSize(info.endSize);
    setEndSizeVar(info.endSizeVar);
    setPosition(info.sourcePosition);
    setPosVar(info.posVar);
    setStartSpin(info.startSpin);
    setStartSpinVar(info.startSpinVar);
    setEndSpin(info.endSpin);
    setEndSpinVar(info.endSpinVar);
    setEmitterMode(info.emitterMode);
    if (info.emitterMode == engine::kParticleModeGravity) {
        setGravity(info.gravity);
        setSpeed(info.speed);
        setSpeedVar(info.speedVar);
        setRadialAccel(info.radialAccel);
        setRadialAccelVar(info.radialAccelVar);
        setTangentialAccel(info.tangentialAccel);
        setTangentialAccelVar(info.tangentialAccelVar);
        setRotationIsDir(info.rotationIsDir);
    } else if (info.emitterMode == engine::kParticleModeRadius) {
        setStartRadius(info.startRadius);
        setStartRadiusVar(info.startRadiusVar);
        setEndRadius(info.endRadius);
        setEndRadiusVar(0);
        setRotatePerSecond(info.rotatePerSecond);
        setRotatePerSecondVar(info.rotatePerSecondVar);
    }
    setPositionType(info.positionType);
}

// --- ParticleManger --------------------------------------------------------

ParticleManger* ParticleManger::shareManger()
{
    if (!instance) instance = new ParticleManger();
    return instance;
}

void ParticleManger::purgeManger()
{
    // Deleting the manager releases its reference to each record. Pointers from an earlier
    // shareManger call are dead afterwards, and the next call makes an empty manager.
    delete instance;
    instance = nullptr;
}

FileParticle* ParticleManger::getParticle(std::string_view name)
{
    auto it = particles.find(name);
    // A record stored as null counts as found and gives a null emitter; the file is not tried.
    if (it != particles.end()) return FileParticle::create(it->second.get());
    // The loader adds the record itself, so nothing is stored here, and the name is copied into a
    // string only on this path.
    return FileParticle::create(std::string(name));
}

void ParticleManger::addParticle(const std::string& name, ParticleInfo* info) { particles[name] = info; }

ParticleInfo* ParticleManger::getInfo(std::string_view name) const
{
    auto it = particles.find(name);
    // The caller gets no reference of its own, so the pointer lasts only while the map, or another
    // owner, holds the record.
    return it == particles.end() ? nullptr : it->second.get();
}
