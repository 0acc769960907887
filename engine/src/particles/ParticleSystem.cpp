/*
 * Runs one emitter's particles: births, motion, deaths and drawing. update() first adds the
 * particles that are due, then steps the lives, sizes, spins and colours, then the positions by
 * one of two modes, and last removes the dead, so draw() sees live ones. Live particles fill slots
 * 0 to count_ - 1 without gaps. Their values sit in groups_, four particles to a group with one
 * vector for each quantity, so the steady work is done four at a time. emitOne() fills a plain
 * Particle and store() spreads it into its lane; settings_ steers both births and steps.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Maths.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

// A live particle's quantities, in their order within a group (see
// ParticleSystem::groups_). Each of the first eight values has its rate four
// quantities on, which lets one multiply-add step them.
enum Quantity : unsigned {
    kLife, kSize, kRotation, kRadius,
    kLifeRate, kSizeRate, kRotationRate, kRadiusRate,
    kRed, kGreen, kBlue, kAlpha,
    kRedRate, kGreenRate, kBlueRate, kAlphaRate,
    kPosX, kPosY, kStartX, kStartY,
    kDirX, kDirY, kRadialAccel, kTangentialAccel,
    kCentreX, kCentreY, kOutwardX, kOutwardY,
    kRadiansPerSecond, kTurnCos, kTurnSin,
    // Stands last so that it counts the names above it, 31. store() lists its values by position
    // in this same order, so a name added here needs its value at the matching place there.
    kQuantityCount
};

using FourFloats = float __attribute__((vector_size(16)));
// Slot 6 is lane 2 of group 1: 6 / 4 and 6 % 4. The vector type and splat() are written for four
// floats, so this cannot change alone.
constexpr unsigned kLanes = 4;

FourFloats splat(float x) { return FourFloats{x, x, x, x}; }

FourFloats squareRoot(FourFloats v)
{
#if defined(__SSE__)
    return FourFloats(_mm_sqrt_ps(__m128(v)));
#else
    return FourFloats{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

/// Lane by lane `a > b ? a : b`, as std::max(b, a) is.
FourFloats larger(FourFloats a, FourFloats b)
{
#if defined(__SSE__)
    // Operand order matters: when the comparison fails, as with a NaN in `a`, the instruction
    // returns `b`, just as the plain form below does.
    return FourFloats(_mm_max_ps(__m128(a), __m128(b)));
#else
    return a > b ? a : b;
#endif
}

/// True when every lane of `a` is above the same lane of `b`.
bool allAbove(FourFloats a, FourFloats b)
{
#if defined(__SSE__)
    // The comparison sets all bits of a lane that passes, and the mask gathers the four sign bits,
    // so 0xF means all four passed. A NaN lane fails.
    return _mm_movemask_ps(_mm_cmpgt_ps(__m128(a), __m128(b))) == 0xF;
#else
    return a[0] > b[0] && a[1] > b[1] && a[2] > b[2] && a[3] > b[3];
#endif
}

// A life rate of -1: life runs out one second a second, stepped with the rest.
constexpr float kLifeRatePerSecond = -1.0f;

// Emitters update after the game's own per-frame steps, so an emitter moved
// by its unit this frame emits from where the unit is now.
constexpr int kEmitterUpdatePriority = 1;

// Shared ending of the create functions: an object whose init fails is released here and null
// returned, so callers must test the result. On success the object is autoreleased, and a caller
// who wants to keep it must retain it.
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

// Leaves out the translation, as offsets and half-diagonals need: they turn and scale with the
// node but must not be shifted by its position.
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
    // The order counts: a file that does not load stops the test before the node is initialised,
    // and the position is set only once both have succeeded.
    if (!loadParticleSettings(plistFile, loaded, where) || !initWithSettings(loaded)) return false;
    setPosition(where);
    return true;
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings)
{
    if (!Node::init()) return false;
    settings_ = settings;
    count_ = 0;
    // Emptied first because resizeGroups() keeps what is there and fills only new vectors with
    // zeros; this way a second init starts from zeros throughout.
    groups_.clear();
    resizeGroups(settings_.totalParticles);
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
    // The live count is cut before the storage shrinks, so no live slot lies past its end. Going
    // from 10 live particles to a limit of 6 drops slots 6 to 9 at once, without waiting for their
    // lives to run out.
    count_ = std::min(count_, count);
    resizeGroups(count);
}

void ParticleSystem::stopSystem()
{
    // Ends births only: update() goes on stepping the particles already alive until they die.
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Drops the live particles at once. Their old values stay in the groups, but store()
    // overwrites a whole lane at each birth. The random state is left alone, so a reset emitter
    // carries on its sequence and does not repeat it.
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
    // The rate test also guards the division below. With a rate of zero the elapsed time stands
    // still too, so the duration does not run out.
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
            // Worked out once for all births of the frame, and only for free particles, the one
            // kind that remembers a world origin.
            Vec2 worldOrigin = settings_.positionType == ParticlePositionType::Free
                                   ? nodeToWorldTransform().apply(Vec2())
                                   : Vec2();
            // What is left over carries to the next frame. At 50 births a second the period is
            // 0.02 s: a counter of 0.05 gives two births and keeps 0.01.
            while (count_ < settings_.totalParticles && emitCounter_ > period) {
                emitOne(worldOrigin, dt);
                emitCounter_ -= period;
            }
        }
        elapsed_ += dt;
        // A negative duration means the emitter runs until it is stopped.
        if (settings_.duration >= 0 && elapsed_ > settings_.duration) stopSystem();
    }

    // Every slot is stepped, the ones dying now too; they leave afterwards.
    const bool radiusMode = settings_.emitterMode == kParticleModeRadius;
    // Comes before the positions, since stepRadius() places particles by the radius stepped here.
    // Particles born this frame are stepped by the full dt as well.
    stepSteadyRates(dt, radiusMode);
    if (radiusMode) {
        stepRadius(dt);
    } else {
        stepGravity(dt);
        // Needs the velocity stepGravity() has just changed, and replaces the rotation that the
        // spin rate gave.
        if (settings_.rotationIsDir) faceTravel();
    }
    removeDead();

    if (autoRemove_ && isFinished()) {
        unscheduleUpdate();
        // Kept last: leaving the parent may drop the last reference to this object, so no member
        // may be touched afterwards.
        removeFromParent();
    }
}

// The caller must have checked for a free slot, as count_ is used without a test. The order of the
// spread() calls here and in the init helpers fixes what a seeded run looks like; moving one
// changes the values that follow.
void ParticleSystem::emitOne(const Vec2& worldOrigin, float dt)
{
    // Zeroed so that fields the current mode does not set are stored as zero.
    Particle p{};
    p.timeToLive = std::max(0.0f, spread(settings_.life, settings_.lifeVar));
    float px = spread(settings_.sourcePosition.x, settings_.posVar.x);
    float py = spread(settings_.sourcePosition.y, settings_.posVar.y);
    p.pos = Vec2(px, py);
    initColours(p);
    // What is remembered here is what drawnCentre() needs later: the emitter's world origin at
    // birth, its position in its parent at birth, or nothing.
    switch (settings_.positionType) {
    case ParticlePositionType::Free: p.startPos = worldOrigin; break;
    case ParticlePositionType::Relative: p.startPos = position_; break;
    case ParticlePositionType::Grouped: p.startPos = Vec2(); break;
    }
    // Uses the life and position set above, and may replace the rotation chosen by initColours().
    initMotion(p, dt);
    store(count_++, p);
}

void ParticleSystem::initColours(Particle& p)
{
    float life = p.timeToLive;
    // Spreads a change over the whole life: alpha going from 1 to 0 in 2 s gives -0.5 a second. A
    // life of zero gives a rate of zero, avoiding a division by zero; such a particle is removed
    // in the same update.
    auto perSecond = [life](float change) { return life > 0 ? change / life : 0.0f; };
    Color4F start = spreadColour(settings_.startColor, settings_.startColorVar);
    Color4F end = spreadColour(settings_.endColor, settings_.endColorVar);
    p.color = start;
    p.deltaColor = {perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                    perSecond(end.a - start.a)};

    float startSize = std::max(0.0f, spread(settings_.startSize, settings_.startSizeVar));
    p.size = startSize;
    p.deltaSize = 0;
    // With the marker value the size holds for life, and no end size is drawn at random.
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
        // In this mode the position drawn at birth is the point to circle about, and the
        // particle's own position follows from angle and radius.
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
        maths::sincos(a, &p.outward.y, &p.outward.x);
        // Worked out for this frame's dt, so stepRadius() can use it directly when the frame time
        // has not changed.
        maths::sincos(p.radiansPerSecond * dt, &p.turnSin, &p.turnCos);
        p.pos = Vec2(p.centre.x - p.outward.x * p.radius, p.centre.y - p.outward.y * p.radius);
        return;
    }
    float speed = spread(settings_.speed, settings_.speedVar);
    // A velocity, not a unit direction: stepGravity() adds accelerations to it and moves the
    // particle by it.
    p.dir = Vec2(maths::cos(a), maths::sin(a)) * speed;
    p.radialAccel = spread(settings_.radialAccel, settings_.radialAccelVar);
    p.tangentialAccel = spread(settings_.tangentialAccel, settings_.tangentialAccelVar);
    // Angles run anticlockwise and drawn rotation clockwise, hence the sign: travel straight up is
    // 90 degrees and gives a rotation of -90.
    if (settings_.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.angle());
}

// --- live particles -----------------------------------------------------------

void ParticleSystem::resizeGroups(unsigned count)
{
    static_assert(kQuantityCount == kQuantities, "every quantity has its vector in a group");
    // Rounds up to whole groups: 10 particles need (10 + 3) / 4 = 3 groups, or 93 vectors of 31
    // quantities each.
    const size_t size = size_t((count + kLanes - 1) / kLanes) * kQuantities;
    // Keeps the first groups: the particles alive in them stay where they are.
    if (size != groups_.size()) groups_.resize(size, FourFloats{});
}

void ParticleSystem::store(unsigned slot, const Particle& p)
{
    // Filled by position, so the order must match Quantity exactly; a value out of place would
    // compile and land in another quantity.
    const float values[kQuantityCount] = {
        p.timeToLive, p.size, p.rotation, p.radius,
        kLifeRatePerSecond, p.deltaSize, p.deltaRotation, p.deltaRadius,
        p.color.r, p.color.g, p.color.b, p.color.a,
        p.deltaColor.r, p.deltaColor.g, p.deltaColor.b, p.deltaColor.a,
        p.pos.x, p.pos.y, p.startPos.x, p.startPos.y,
        p.dir.x, p.dir.y, p.radialAccel, p.tangentialAccel,
        p.centre.x, p.centre.y, p.outward.x, p.outward.y,
        p.radiansPerSecond, p.turnCos, p.turnSin,
    };
    FourFloats* g = group(slot / kLanes);
    const unsigned lane = slot % kLanes;
    for (unsigned q = 0; q < kQuantityCount; ++q) g[q][lane] = values[q];
}

void ParticleSystem::stepSteadyRates(float dt, bool radiusMode)
{
    const FourFloats step = splat(dt), zero = splat(0.0f);
    FourFloats* g = group(0);
    // Whole groups are stepped, so spare lanes after the last live particle change too. Nothing
    // reads those as particles, and a birth rewrites its lane.
    FourFloats* end = group(liveGroups());
    for (; g != end; g += kQuantities) {
        g[kLife] += g[kLifeRate] * step;
        // Held at zero because a step can overshoot: size 1 shrinking by 20 a second over 0.1 s
        // would reach -1, and draw() would turn the square inside out.
        g[kSize] = larger(g[kSize] + g[kSizeRate] * step, zero);
        g[kRotation] += g[kRotationRate] * step;
        if (radiusMode) g[kRadius] += g[kRadiusRate] * step;
        g[kRed] += g[kRedRate] * step;
        g[kGreen] += g[kGreenRate] * step;
        g[kBlue] += g[kBlueRate] * step;
        g[kAlpha] += g[kAlphaRate] * step;
    }
}

void ParticleSystem::stepGravity(float dt)
{
    const Vec2 gravityStep = settings_.gravity * dt;
    const FourFloats gx = splat(gravityStep.x), gy = splat(gravityStep.y), step = splat(dt);
    const FourFloats zero = splat(0.0f), one = splat(1.0f);
    // Radial and tangential pushes are taken about the emitter's origin; the
    // tangent is the unit radial turned, already of unit length.
    const bool pushes = settings_.radialAccel != 0 || settings_.radialAccelVar != 0 ||
                        settings_.tangentialAccel != 0 || settings_.tangentialAccelVar != 0;
    FourFloats* g = group(0);
    FourFloats* end = group(liveGroups());
    for (; g != end; g += kQuantities) {
        // The old position is kept for both axes, so the pushes are taken from where the particle
        // stood before this step.
        const FourFloats x = g[kPosX], y = g[kPosY];
        FourFloats pushX = gx, pushY = gy;
        if (pushes) {
            FourFloats lengthSquared = x * x + y * y;
            auto away = lengthSquared > zero; // at the origin there is no direction to push in
            // Joins the frame time and the division by length. At (3, 4) with a radial
            // acceleration of 10 and dt 0.1, the length is 5, the scale 0.02 and the push (0.6,
            // 0.8), which is 10 * 0.1 long. Lanes at the origin divide by one instead of zero, and
            // their result is discarded below.
            FourFloats scale = step / squareRoot(away ? lengthSquared : one);
            FourFloats radial = g[kRadialAccel] * scale, tangential = g[kTangentialAccel] * scale;
            pushX = away ? gx + (x * radial - y * tangential) : gx;
            pushY = away ? gy + (y * radial + x * tangential) : gy;
        }
        g[kDirX] += pushX;
        g[kDirY] += pushY;
        // Moves by the velocity just updated, not the one from before the step; swapping the two
        // pairs of lines would change the paths.
        g[kPosX] = x + g[kDirX] * step;
        g[kPosY] = y + g[kDirY] * step;
    }
}

void ParticleSystem::stepRadius(float dt)
{
    // The direction from the centre turns by the same angle every frame of a
    // fixed frame time: its cosine and sine are kept, a new frame time
    // works them out again.
    if (dt != turnDt_) {
        // Needed for all live particles, as each has its own turning speed. Those born later
        // arrive with the turn for their own frame's dt, so one remembered frame time serves them
        // all.
        for (unsigned i = 0; i < count_; ++i) {
            float sine, cosine;
            maths::sincos(at(i, kRadiansPerSecond) * dt, &sine, &cosine);
            at(i, kTurnSin) = sine;
            at(i, kTurnCos) = cosine;
        }
        turnDt_ = dt;
    }
    FourFloats* g = group(0);
    FourFloats* end = group(liveGroups());
    for (; g != end; g += kQuantities) {
        const FourFloats x = g[kOutwardX], y = g[kOutwardY], c = g[kTurnCos], s = g[kTurnSin];
        // Both results come from the old x and y: writing one back before computing the other
        // would distort the turn. A quarter turn, c = 0 and s = 1, takes (1, 0) to (0, 1).
        const FourFloats nx = x * c - y * s, ny = x * s + y * c;
        g[kOutwardX] = nx;
        g[kOutwardY] = ny;
        // Subtracted, as in initMotion(), so angle 0 stays on the left of the centre.
        g[kPosX] = g[kCentreX] - nx * g[kRadius];
        g[kPosY] = g[kCentreY] - ny * g[kRadius];
    }
}

void ParticleSystem::faceTravel()
{
    for (unsigned i = 0; i < count_; ++i)
        at(i, kRotation) = -radiansToDegrees(Vec2(at(i, kDirX), at(i, kDirY)).angle());
}

void ParticleSystem::moveSlot(unsigned from, unsigned to)
{
    // A group's floats, quantity after quantity, four lanes each.
    const float* source = reinterpret_cast<const float*>(group(from / kLanes)) + from % kLanes;
    // Both pointers start at the particle's lane, and a step of four floats leads to its next
    // quantity: in lane 2, life is float 2 and size float 6.
    float* target = reinterpret_cast<float*>(group(to / kLanes)) + to % kLanes;
#pragma GCC unroll 32
    for (unsigned q = 0; q < kQuantityCount; ++q) target[q * kLanes] = source[q * kLanes];
}

void ParticleSystem::removeDead()
{
    const FourFloats zero = splat(0.0f);
    // Fills gaps from the back, so slots stay packed but the drawing order can change. With lives
    // 1, 0, 2, 3, -0.1, slot 1 takes the last particle, finds it dead too, then takes the one with
    // life 3, leaving three.
    unsigned end = count_;
    const FourFloats* g = group(0);
    for (unsigned first = 0; first < end; first += kLanes, g += kQuantities) {
        // Most groups have no particle at its end: one look at four lives.
        if (allAbove(g[kLife], zero)) continue;
        // The limit is worked out on each pass because `end` falls as particles are removed. It
        // also keeps spare lanes of the last group out, whatever life they hold.
        for (unsigned i = first; i < std::min(first + kLanes, end);) {
            if (at(i, kLife) > 0) {
                ++i;
                continue;
            }
            // The last live particle takes the dead one's slot (and is looked at there next).
            if (i != --end) moveSlot(end, i);
        }
    }
    count_ = end;
}

// --- drawing -----------------------------------------------------------------

Vec2 ParticleSystem::drawnCentre(Vec2 pos, Vec2 startPos) const
{
    const AffineTransform& w = worldTransform_;
    switch (settings_.positionType) {
    // Keeps the origin from birth but takes the emitter's present turn and scale, so moving the
    // emitter leaves these particles behind.
    case ParticlePositionType::Free: return startPos + linearPart(w, pos);
    // Takes back the emitter's own movement since birth, while its parents' movement still carries
    // the particle. Born with the emitter at x = 100 and drawn with it at 130, the particle is
    // shifted by -30.
    case ParticlePositionType::Relative: return w.apply(pos + startPos - position_);
    case ParticlePositionType::Grouped: break;
    }
    return w.apply(pos);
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
        const FourFloats* g = group(i / kLanes);
        const unsigned lane = i % kLanes;
        Color4F c(g[kRed][lane] * tintR, g[kGreen][lane] * tintG, g[kBlue][lane] * tintB, g[kAlpha][lane] * opacity);
        // Runs after the node's opacity has gone into alpha, so fading the node darkens the colour
        // too: red 0.8 at alpha 0.5 becomes 0.4.
        if (settings_.opacityModifyRGB) {
            c.r *= c.a;
            c.g *= c.a;
            c.b *= c.a;
        }
        Color4B colour = c.toColor4B();
        // Half-diagonals of the square turned clockwise by the particle's rotation.
        float half = g[kSize][lane] * 0.5f;
        const float rotation = g[kRotation][lane];
        // Already right for an unturned particle, which saves the sine and cosine.
        float cs = half, sn = 0;
        if (rotation != 0) {
            maths::sincos(degreesToRadians(rotation), &sn, &cs);
            cs *= half;
            sn *= half;
        }
        // At a rotation of 90, cs is 0 and sn is half, so right points down and up points right: a
        // clockwise turn. The corners are sums of these two.
        Vec2 right = linearPart(w, Vec2(cs, -sn));
        Vec2 up = linearPart(w, Vec2(sn, cs));
        Vec2 centre = drawnCentre(Vec2(g[kPosX][lane], g[kPosY][lane]), Vec2(g[kStartX][lane], g[kStartY][lane]));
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
