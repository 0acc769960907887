#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"

// Bullets, explosions, coin drops and boss attacks spawn many short-lived
// emitters from a handful of definition files. Reading and decoding a file
// each time would stall the frame, so the first emitter of a file records its
// settings and every later one is cloned from that record.

// An emitter that can be glued to a battlefield unit: the unit writes the
// offset it keeps from it and reads the tag to decide whether the effect
// fades out (non-zero) or vanishes (zero) when the unit is destroyed.
class JoniyNode : public engine::ParticleSystem {
public:
    /// The unit's free tag for this effect (0 when made).
    virtual unsigned getNewTag() const { return newTag; }
    virtual void setNewTag(const unsigned& tag) { newTag = tag; }

    /// Offset from the unit the emitter follows, written when it is glued.
    float offsetX = 0;
    float offsetY = 0;

protected:
    JoniyNode() = default;
    ~JoniyNode() override = default;

    unsigned newTag = 0;
};

// One emitter configuration as the first emitter of a file had it. Holds a
// counted reference to the particle texture so that clones never decode it.
class ParticleInfo : public engine::Ref {
public:
    /// An empty record (autoreleased).
    static ParticleInfo* create();

    unsigned totalParticles = 0;
    float duration = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    unsigned blendSrc = 0, blendDst = 0;
    engine::Color4F startColor, startColorVar;
    engine::Color4F endColor, endColorVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0;
    engine::Vec2 sourcePosition; // where the file put the emitter
    engine::Vec2 posVar;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    int emitterMode = engine::kParticleModeGravity;

    // Gravity mode.
    engine::Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;

    // Radius mode; the end-radius variance is not recorded.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    // Whether particles stay in the world, follow the parent or move with the
    // emitter: the definition file says, and a clone must behave the same.
    engine::ParticlePositionType positionType = engine::ParticlePositionType::Free;

    engine::RefPtr<engine::Texture2D> texture;

protected:
    ParticleInfo() = default;
    ~ParticleInfo() override = default;
};

// An emitter built from a definition file (recording it in the cache) or
// cloned from a cached record.
class FileParticle : public JoniyNode {
public:
    /// Reads `fileName` and records it under that name; null if the file cannot be read.
    static FileParticle* create(const std::string& fileName);
    /// Clones a record without touching any file; null for a null record.
    static FileParticle* create(ParticleInfo* info);

protected:
    FileParticle() = default;
    ~FileParticle() override = default;
    bool initWithTheFile(const std::string& fileName);
    bool initWithInfo(ParticleInfo* info);

private:
    void recordInto(ParticleInfo& info) const;
    void applyFrom(const ParticleInfo& info);
    void checkEmitterMode(const char* function, int line) const;
};

// The process's particle records by file name. The battle purges it when it
// ends, so each battle starts from the files again.
class ParticleManger {
public:
    /// The manager, made on first use.
    static ParticleManger* shareManger();
    /// Drops every record and the manager itself.
    static void purgeManger();

    /// A new emitter for the definition file `name` (autoreleased), or null if it cannot be read.
    FileParticle* getParticle(std::string_view name);
    /// Stores `info` under `name` (retained), replacing an earlier record.
    void addParticle(const std::string& name, ParticleInfo* info);
    /// The record kept for `name`, or null.
    ParticleInfo* getInfo(std::string_view name) const;
    /// Number of files recorded.
    std::size_t size() const { return particles.size(); }

    ParticleManger(const ParticleManger&) = delete;
    ParticleManger& operator=(const ParticleManger&) = delete;

private:
    ParticleManger() = default;
    ~ParticleManger() = default;

    // Looked up by the caller's own text: a hit effect names its file in every frame.
    std::map<std::string, engine::RefPtr<ParticleInfo>, std::less<>> particles;
};
