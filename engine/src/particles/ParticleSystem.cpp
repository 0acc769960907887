#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Emitters update after the game's own per-frame steps, so an emitter moved
// by its unit this frame emits from where the unit is now.
constexpr int kEmitterUpdatePriority = 1;

template <class Init>
ParticleSystem* build(ParticleSystem* p, Init init)
{
    if (init(p)) {
        p->autorelease();
        return p;
    }
    p->release();
    return nullptr;
}

// The seed word drawn from the shared generator for an emitter's own.
constexpr float kSeedScale = 4294967295.0f;

Vec2 linearPart(const AffineTransform& m, Vec2 v) { return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y}; }

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return build(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings)
{
    return build(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithSettings(settings); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count)
{
    return build(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithTotalParticles(count); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    ParticleSettings loaded;
    Vec2 where;
    if (!loadParticleSettings(plistFile, loaded, where) || !initWithSettings(loaded)) return false;
    setPosition(where);
    return true;
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings)
{
    if (!Node::init()) return false;
    settings_ = settings;
    pool_.assign(settings_.totalParticles, Particle{});
    count_ = 0;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    return true;
}

bool ParticleSystem::initWithTotalParticles(unsigned count)
{
    ParticleSettings defaults;
    defaults.totalParticles = count;
    return initWithSettings(defaults);
}

void ParticleSystem::setTotalParticles(unsigned count)
{
    settings_.totalParticles = count;
    pool_.resize(count);
    count_ = std::min(count_, count);
}

void ParticleSystem::stopSystem()
{
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdateWithPriority(kEmitterUpdatePriority);
}

// --- simulation ---------------------------------------------------------------

Color4F ParticleSystem::spreadColour(const Color4F& base, const Color4F& var)
{
    auto channel = [this](float b, float v) { return std::clamp(spread(b, v), 0.0f, 1.0f); };
    // Evaluation order is fixed (r, g, b, a) so seeded runs repeat exactly.
    float r = channel(base.r, var.r);
    float g = channel(base.g, var.g);
    float b = channel(base.b, var.b);
    float a = channel(base.a, var.a);
    return {r, g, b, a};
}

void ParticleSystem::update(float dt)
{
    if (active_ && settings_.emissionRate > 0) {
        float period = 1.0f / settings_.emissionRate;
        // A full pool banks no births, or a burst would follow every death.
        if (count_ < settings_.totalParticles) emitCounter_ += dt;
        if (emitCounter_ > period && count_ < settings_.totalParticles) {
            if (!randomSeeded_) {
                // Drawn at the first birth, in the game's own order of events.
                random_.state = static_cast<uint32_t>(randomFraction() * kSeedScale);
                randomSeeded_ = true;
            }
            Vec2 worldOrigin = settings_.positionType == ParticlePositionType::Free
                                   ? nodeToWorldTransform().apply(Vec2())
                                   : Vec2();
            while (count_ < settings_.totalParticles && emitCounter_ > period) {
                emitOne(worldOrigin, dt);
                emitCounter_ -= period;
            }
        }
        elapsed_ += dt;
        if (settings_.duration >= 0 && elapsed_ > settings_.duration) stopSystem();
    }

    if (settings_.emitterMode == kParticleModeRadius) {
        // A particle keeps its turn per frame; a new frame time recomputes them all.
        const bool retune = dt != turnDt_;
        turnDt_ = dt;
        stepParticles<true>(dt, [dt, retune](Particle& p) {
            if (retune) sincosf(p.radiansPerSecond * dt, &p.turnSin, &p.turnCos);
            moveRadius(p, dt);
        });
    } else {
        // Spin is the emitter's own unless particles face their travel.
        // What the whole emitter shares is read once, not for every particle.
        const GravityStep step{settings_.gravity * dt,
                               settings_.radialAccel != 0 || settings_.radialAccelVar != 0 ||
                                   settings_.tangentialAccel != 0 || settings_.tangentialAccelVar != 0};
        if (settings_.rotationIsDir) {
            stepParticles<false>(dt, [&step, dt](Particle& p) {
                moveGravity(p, dt, step);
                p.rotation = -radiansToDegrees(p.dir.angle());
            });
        } else {
            stepParticles<true>(dt, [&step, dt](Particle& p) { moveGravity(p, dt, step); });
        }
    }

    if (autoRemove_ && isFinished()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::emitOne(const Vec2& worldOrigin, float dt)
{
    Particle& p = pool_[count_++];
    p.timeToLive = std::max(0.0f, spread(settings_.life, settings_.lifeVar));
    float px = spread(settings_.sourcePosition.x, settings_.posVar.x);
    float py = spread(settings_.sourcePosition.y, settings_.posVar.y);
    p.pos = Vec2(px, py);
    initColours(p);
    switch (settings_.positionType) {
    case ParticlePositionType::Free: p.startPos = worldOrigin; break;
    case ParticlePositionType::Relative: p.startPos = position_; break;
    case ParticlePositionType::Grouped: p.startPos = Vec2(); break;
    }
    initMotion(p, dt);
}

void ParticleSystem::initColours(Particle& p)
{
    float life = p.timeToLive;
    auto perSecond = [life](float change) { return life > 0 ? change / life : 0.0f; };
    Color4F start = spreadColour(settings_.startColor, settings_.startColorVar);
    Color4F end = spreadColour(settings_.endColor, settings_.endColorVar);
    p.color = start;
    p.deltaColor = {perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                    perSecond(end.a - start.a)};

    float startSize = std::max(0.0f, spread(settings_.startSize, settings_.startSizeVar));
    p.size = startSize;
    p.deltaSize = 0;
    if (settings_.endSize != ParticleSettings::kEndSizeIsStartSize) {
        float endSize = std::max(0.0f, spread(settings_.endSize, settings_.endSizeVar));
        p.deltaSize = perSecond(endSize - startSize);
    }

    float startSpin = spread(settings_.startSpin, settings_.startSpinVar);
    float endSpin = spread(settings_.endSpin, settings_.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);
}

void ParticleSystem::initMotion(Particle& p, float dt)
{
    float life = p.timeToLive;
    float a = degreesToRadians(spread(settings_.angle, settings_.angleVar));
    if (settings_.emitterMode == kParticleModeRadius) {
        p.centre = p.pos;
        float startRadius = spread(settings_.startRadius, settings_.startRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = 0;
        if (settings_.endRadius != ParticleSettings::kEndRadiusIsStartRadius) {
            float endRadius = spread(settings_.endRadius, settings_.endRadiusVar);
            p.deltaRadius = life > 0 ? (endRadius - startRadius) / life : 0;
        }
        p.radiansPerSecond = degreesToRadians(spread(settings_.rotatePerSecond, settings_.rotatePerSecondVar));
        // The particle editors put angle 0 on the left of the centre.
        sincosf(a, &p.outward.y, &p.outward.x);
        sincosf(p.radiansPerSecond * dt, &p.turnSin, &p.turnCos);
        p.pos = Vec2(p.centre.x - p.outward.x * p.radius, p.centre.y - p.outward.y * p.radius);
        return;
    }
    float speed = spread(settings_.speed, settings_.speedVar);
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = spread(settings_.radialAccel, settings_.radialAccelVar);
    p.tangentialAccel = spread(settings_.tangentialAccel, settings_.tangentialAccelVar);
    if (settings_.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.angle());
}

template <bool Spin, class Move>
void ParticleSystem::stepParticles(float dt, Move move)
{
    Particle* p = pool_.data();
    Particle* end = p + count_;
    while (p != end) {
        p->timeToLive -= dt;
        if (p->timeToLive <= 0) {
            // The last live particle takes the dead one's slot.
            *p = *--end;
            continue;
        }
        move(*p);
        p->color.r += p->deltaColor.r * dt;
        p->color.g += p->deltaColor.g * dt;
        p->color.b += p->deltaColor.b * dt;
        p->color.a += p->deltaColor.a * dt;
        p->size = std::max(0.0f, p->size + p->deltaSize * dt);
        if (Spin) p->rotation += p->deltaRotation * dt;
        ++p;
    }
    count_ = static_cast<unsigned>(end - pool_.data());
}

inline void ParticleSystem::moveGravity(Particle& p, float dt, const GravityStep& step)
{
    Vec2 push = step.gravityStep;
    if (step.pushes) {
        // Radial and tangential pushes are taken about the emitter's origin;
        // the tangent is the unit radial turned, already of unit length.
        float lengthSquared = p.pos.lengthSquared();
        if (lengthSquared > 0) {
            float scale = dt / std::sqrt(lengthSquared);
            float radial = p.radialAccel * scale, tangential = p.tangentialAccel * scale;
            push.x += p.pos.x * radial - p.pos.y * tangential;
            push.y += p.pos.y * radial + p.pos.x * tangential;
        }
    }
    p.dir += push;
    p.pos += p.dir * dt;
}

inline void ParticleSystem::moveRadius(Particle& p, float dt)
{
    // The direction from the centre turns by the same angle every frame of a
    // fixed frame time: its cosine and sine are kept, not recomputed.
    const float x = p.outward.x, y = p.outward.y;
    p.outward = Vec2(x * p.turnCos - y * p.turnSin, x * p.turnSin + y * p.turnCos);
    p.radius += p.deltaRadius * dt;
    p.pos = Vec2(p.centre.x - p.outward.x * p.radius, p.centre.y - p.outward.y * p.radius);
}

// --- drawing -----------------------------------------------------------------

Vec2 ParticleSystem::drawnCentre(const Particle& p) const
{
    const AffineTransform& w = worldTransform_;
    switch (settings_.positionType) {
    case ParticlePositionType::Free: return p.startPos + linearPart(w, p.pos);
    case ParticlePositionType::Relative: return w.apply(p.pos + p.startPos - position_);
    case ParticlePositionType::Grouped: break;
    }
    return w.apply(p.pos);
}

void ParticleSystem::draw(Renderer& renderer)
{
    if (count_ == 0) return;
    const AffineTransform& w = worldTransform_;
    const Texture2D* texture = settings_.texture.get();
    float opacity = displayedOpacity_ / 255.0f;
    float tintR = displayedColor_.r / 255.0f, tintG = displayedColor_.g / 255.0f, tintB = displayedColor_.b / 255.0f;
    Quad q{};
    q.bl.u = 0; q.bl.v = 1;
    q.br.u = 1; q.br.v = 1;
    q.tl.u = 0; q.tl.v = 0;
    q.tr.u = 1; q.tr.v = 0;
    for (unsigned i = 0; i < count_; ++i) {
        const Particle& p = pool_[i];
        Color4F c(p.color.r * tintR, p.color.g * tintG, p.color.b * tintB, p.color.a * opacity);
        if (settings_.opacityModifyRGB) {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        Color4B colour = c.toColor4B();
        // Half-diagonals of the square turned clockwise by the particle's rotation.
        float half = p.size * 0.5f;
        float cs = half, sn = 0;
        if (p.rotation != 0) {
            sincosf(degreesToRadians(p.rotation), &sn, &cs);
            cs *= half;
            sn *= half;
        }
        Vec2 right = linearPart(w, Vec2(cs, -sn));
        Vec2 up = linearPart(w, Vec2(sn, cs));
        Vec2 centre = drawnCentre(p);
        q.bl.pos = centre - right - up;
        q.br.pos = centre + right - up;
        q.tl.pos = centre - right + up;
        q.tr.pos = centre + right + up;
        q.bl.color = q.br.color = q.tl.color = q.tr.color = colour;
        if (texture)
            renderer.addQuad(texture, settings_.blendFunc, q);
        else
            renderer.addSolidQuad(settings_.blendFunc, q);
    }
}

} // namespace engine
