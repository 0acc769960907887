#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/scene/Node.h"

namespace engine {

// A quad particle emitter: every particle is one textured square drawn
// through the renderer, so all particles of an emitter go out in one draw
// call. Particles live in a pool sized to the total count when the emitter
// is built; emitting and dying move nothing but pool slots, so a frame never
// allocates. The particle arrays themselves come from the shared block pool:
// the hit effects that start and end every frame reuse the arrays of the
// emitters before them.
//
// The emitter runs while it is on stage (it schedules its own update when it
// enters). Emission: while active, `emissionRate` particles a second are born
// until the pool is full; a finite `duration` stops emission after that many
// seconds. With auto-remove on, the emitter leaves its parent once it will
// emit no more (stopped, or rate 0) and its last particle has died.
//
// Variances are spread by the emitter's own small random generator, seeded
// from the shared one (engine::seedRandom) when the emitter first emits, so a
// seeded run gives the same particles every time while a particle costs the
// shared generator nothing.
class ParticleSystem : public Node {
public:
    /// Built from a particle definition file; null (and a log line) when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    /// Built from another emitter's settings, without touching any file.
    static ParticleSystem* createWithSettings(const ParticleSettings& settings);
    /// An emitter with an empty pool of `count` particles, to be configured in code.
    static ParticleSystem* createWithTotalParticles(unsigned count);

    /// Reads the definition and places the emitter at the file's source position.
    virtual bool initWithFile(const std::string& plistFile);
    /// Takes every value of `settings`; the pool gets `settings.totalParticles` slots.
    virtual bool initWithSettings(const ParticleSettings& settings);
    /// Default settings with `count` particle slots.
    virtual bool initWithTotalParticles(unsigned count);

    /// The current configuration, for building look-alike emitters.
    const ParticleSettings& getSettings() const { return settings_; }

    // --- emission state ---------------------------------------------------
    /// True while the emitter still emits (not stopped, duration not over).
    bool isActive() const { return active_; }
    /// Stops emitting; particles already out live on.
    void stopSystem();
    /// Kills every particle and starts emitting again from time 0.
    void resetSystem();
    /// Particles alive now.
    unsigned getParticleCount() const { return count_; }
    /// True when every pool slot holds a live particle.
    bool isFull() const { return count_ == settings_.totalParticles; }
    /// Leave the parent once finished (see the class comment).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Our emitters always draw themselves; no particle batch exists.
    bool isBatched() const { return false; }

    // --- configuration ------------------------------------------------------
    /// Resizes the pool; particles beyond the new size die.
    void setTotalParticles(unsigned count);
    unsigned getTotalParticles() const { return settings_.totalParticles; }
    /// Seconds of emission; ParticleSettings::kDurationForever never stops.
    void setDuration(float seconds) { settings_.duration = seconds; }
    float getDuration() const { return settings_.duration; }
    void setLife(float seconds) { settings_.life = seconds; }
    float getLife() const { return settings_.life; }
    void setLifeVar(float seconds) { settings_.lifeVar = seconds; }
    float getLifeVar() const { return settings_.lifeVar; }
    /// Direction of emission in degrees, counter-clockwise from +x.
    void setAngle(float degrees) { settings_.angle = degrees; }
    float getAngle() const { return settings_.angle; }
    void setAngleVar(float degrees) { settings_.angleVar = degrees; }
    float getAngleVar() const { return settings_.angleVar; }
    void setBlendFunc(BlendFunc blend) { settings_.blendFunc = blend; }
    BlendFunc getBlendFunc() const { return settings_.blendFunc; }
    void setStartColor(const Color4F& c) { settings_.startColor = c; }
    const Color4F& getStartColor() const { return settings_.startColor; }
    void setStartColorVar(const Color4F& c) { settings_.startColorVar = c; }
    const Color4F& getStartColorVar() const { return settings_.startColorVar; }
    void setEndColor(const Color4F& c) { settings_.endColor = c; }
    const Color4F& getEndColor() const { return settings_.endColor; }
    void setEndColorVar(const Color4F& c) { settings_.endColorVar = c; }
    const Color4F& getEndColorVar() const { return settings_.endColorVar; }
    /// Sizes in points; an end size of ParticleSettings::kEndSizeIsStartSize keeps the start size.
    void setStartSize(float size) { settings_.startSize = size; }
    float getStartSize() const { return settings_.startSize; }
    void setStartSizeVar(float size) { settings_.startSizeVar = size; }
    float getStartSizeVar() const { return settings_.startSizeVar; }
    void setEndSize(float size) { settings_.endSize = size; }
    float getEndSize() const { return settings_.endSize; }
    void setEndSizeVar(float size) { settings_.endSizeVar = size; }
    float getEndSizeVar() const { return settings_.endSizeVar; }
    /// Birth point in the emitter's own space (the node position places the emitter).
    void setSourcePosition(const Vec2& p) { settings_.sourcePosition = p; }
    const Vec2& getSourcePosition() const { return settings_.sourcePosition; }
    void setPosVar(const Vec2& v) { settings_.posVar = v; }
    const Vec2& getPosVar() const { return settings_.posVar; }
    /// Particle rotation in degrees, clockwise like node rotation.
    void setStartSpin(float degrees) { settings_.startSpin = degrees; }
    float getStartSpin() const { return settings_.startSpin; }
    void setStartSpinVar(float degrees) { settings_.startSpinVar = degrees; }
    float getStartSpinVar() const { return settings_.startSpinVar; }
    void setEndSpin(float degrees) { settings_.endSpin = degrees; }
    float getEndSpin() const { return settings_.endSpin; }
    void setEndSpinVar(float degrees) { settings_.endSpinVar = degrees; }
    float getEndSpinVar() const { return settings_.endSpinVar; }
    /// kParticleModeGravity or kParticleModeRadius (kept as given; others move like gravity).
    void setEmitterMode(int mode) { settings_.emitterMode = mode; }
    int getEmitterMode() const { return settings_.emitterMode; }

    // Gravity mode.
    /// Acceleration in points per second squared.
    void setGravity(const Vec2& g) { settings_.gravity = g; }
    const Vec2& getGravity() const { return settings_.gravity; }
    void setSpeed(float v) { settings_.speed = v; }
    float getSpeed() const { return settings_.speed; }
    void setSpeedVar(float v) { settings_.speedVar = v; }
    float getSpeedVar() const { return settings_.speedVar; }
    /// Acceleration away from the birth point (negative pulls back).
    void setRadialAccel(float v) { settings_.radialAccel = v; }
    float getRadialAccel() const { return settings_.radialAccel; }
    void setRadialAccelVar(float v) { settings_.radialAccelVar = v; }
    float getRadialAccelVar() const { return settings_.radialAccelVar; }
    /// Acceleration across the radial direction, counter-clockwise for positive.
    void setTangentialAccel(float v) { settings_.tangentialAccel = v; }
    float getTangentialAccel() const { return settings_.tangentialAccel; }
    void setTangentialAccelVar(float v) { settings_.tangentialAccelVar = v; }
    float getTangentialAccelVar() const { return settings_.tangentialAccelVar; }
    /// Particles turn to face their direction of travel (spin is then ignored).
    void setRotationIsDir(bool on) { settings_.rotationIsDir = on; }
    bool getRotationIsDir() const { return settings_.rotationIsDir; }

    // Radius mode.
    void setStartRadius(float r) { settings_.startRadius = r; }
    float getStartRadius() const { return settings_.startRadius; }
    void setStartRadiusVar(float r) { settings_.startRadiusVar = r; }
    float getStartRadiusVar() const { return settings_.startRadiusVar; }
    /// ParticleSettings::kEndRadiusIsStartRadius keeps the start radius.
    void setEndRadius(float r) { settings_.endRadius = r; }
    float getEndRadius() const { return settings_.endRadius; }
    void setEndRadiusVar(float r) { settings_.endRadiusVar = r; }
    float getEndRadiusVar() const { return settings_.endRadiusVar; }
    /// Degrees a second around the birth point, counter-clockwise for positive.
    void setRotatePerSecond(float degrees) { settings_.rotatePerSecond = degrees; }
    float getRotatePerSecond() const { return settings_.rotatePerSecond; }
    void setRotatePerSecondVar(float degrees) { settings_.rotatePerSecondVar = degrees; }
    float getRotatePerSecondVar() const { return settings_.rotatePerSecondVar; }

    /// Particles born per second while active (0 pauses emission).
    void setEmissionRate(float perSecond) { settings_.emissionRate = perSecond; }
    float getEmissionRate() const { return settings_.emissionRate; }
    void setPositionType(ParticlePositionType type) { settings_.positionType = type; }
    ParticlePositionType getPositionType() const { return settings_.positionType; }
    /// Draw colours multiplied by their alpha (premultiplied-alpha art).
    void setOpacityModifyRGB(bool on) { settings_.opacityModifyRGB = on; }
    bool isOpacityModifyRGB() const { return settings_.opacityModifyRGB; }
    /// Null draws plain coloured squares.
    void setTexture(Texture2D* texture) { settings_.texture = texture; }
    Texture2D* getTexture() const { return settings_.texture.get(); }

    // --- node -------------------------------------------------------------
    void onEnter() override;
    /// Emits, moves and retires particles; removes the emitter when finished and asked to.
    void update(float dt) override;
    void draw(Renderer& renderer) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override = default;

private:
    // One particle as it is born; the live ones are kept column by column (see lanes_).
    struct Particle {
        Vec2 pos;       // offset from the birth reference, emitter space
        Vec2 startPos;  // birth reference: world (free) or parent (relative) position
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        Vec2 centre;
        Vec2 outward; // unit direction from the centre, turning
        float radiansPerSecond, radius, deltaRadius;
        float turnCos, turnSin; // one frame's turn, for the emitter's last frame time
    };

    // A 32-bit linear congruential generator: a multiply and an add a number,
    // plenty for spreading particles and far cheaper than the C library's.
    struct SpreadRandom {
        uint32_t state = 1;
        /// Uniform in [-1, 1).
        float minus1To1()
        {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
        }
    };

    void emitOne(const Vec2& worldOrigin, float dt);
    float spread(float base, float variance) { return base + variance * random_.minus1To1(); }
    Color4F spreadColour(const Color4F& base, const Color4F& variance);
    void initColours(Particle& p);
    void initMotion(Particle& p, float dt);

    // --- live particles, four to a group -----------------------------------
    // Four particles' values of one quantity in one vector register (a GCC
    // and Clang extension: SSE on x86-64, NEON on ARM).
    typedef float FourFloats __attribute__((vector_size(16)));
    /// The quantities of slots 4g..4g+3, one vector per quantity.
    FourFloats* group(unsigned g) { return groups_.data() + size_t(g) * kQuantities; }
    const FourFloats* group(unsigned g) const { return groups_.data() + size_t(g) * kQuantities; }
    /// One particle's value of quantity `q`.
    float& at(unsigned slot, unsigned q) { return reinterpret_cast<float*>(group(slot / 4) + q)[slot % 4]; }
    /// Room for `count` particles; the first ones alive now are kept.
    void resizeGroups(unsigned count);
    /// Writes a newborn particle into slot `slot`.
    void store(unsigned slot, const Particle& p);
    /// Groups holding live particles (the last may be partly free).
    unsigned liveGroups() const { return (count_ + 3u) / 4u; }
    /// Ages, resizes, spins and recolours every slot; radius mode also grows the radius.
    void stepSteadyRates(float dt, bool radiusMode);
    void stepGravity(float dt);
    void stepRadius(float dt);
    /// Particles facing their travel take their rotation from their direction.
    void faceTravel();
    /// Copies every quantity of slot `from` into slot `to`.
    void moveSlot(unsigned from, unsigned to);
    /// Lets the particles whose life ran out go: the last live one takes each free slot.
    void removeDead();
    bool isFinished() const { return count_ == 0 && (!active_ || settings_.emissionRate <= 0); }
    Vec2 drawnCentre(Vec2 pos, Vec2 startPos) const;

    ParticleSettings settings_;
    // The pool, four particles to a group and within a group one vector per
    // quantity: stepping takes four particles an instruction. Pooled (see above).
    static constexpr unsigned kQuantities = 31;
    std::vector<FourFloats, PoolAllocator<FourFloats>> groups_;
    unsigned count_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    SpreadRandom random_;
    bool randomSeeded_ = false;
    float turnDt_ = 0; // the frame time radius-mode turns were worked out for
};

} // namespace engine
