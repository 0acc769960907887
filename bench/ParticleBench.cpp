// A heavy battle frame's worth of particles: 30 emitters of 100 particles
// each (trails, flames and bursts), stepped and drawn every iteration. The
// renderer batches into a backend that draws nothing, so this measures the
// emitters' own work: simulation, quad building and batching.
#include <benchmark/benchmark.h>

#include <vector>

#include "CoreBenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

ParticleSystem* makeEmitter(int i, Texture2D* texture)
{
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(100);
    p->setLife(1.0f);
    p->setLifeVar(0.2f);
    p->setEmissionRate(100);
    p->setAngle(90);
    p->setAngleVar(30);
    p->setSpeed(120);
    p->setSpeedVar(30);
    p->setGravity(Vec2(0, -60));
    p->setRadialAccel(-10);
    p->setTangentialAccel(15);
    p->setStartSize(12);
    p->setStartSizeVar(4);
    p->setEndSize(2);
    p->setStartSpin(0);
    p->setEndSpin(360);
    p->setStartColor(Color4F(1, 0.6f, 0.2f, 1));
    p->setStartColorVar(Color4F(0, 0.2f, 0.2f, 0));
    p->setEndColor(Color4F(1, 0, 0, 0));
    p->setBlendFunc(BlendFunc::additive());
    p->setTexture(texture);
    if (i % 3 == 1) {
        p->setEmitterMode(kParticleModeRadius);
        p->setStartRadius(40);
        p->setEndRadius(0);
        p->setRotatePerSecond(180);
    }
    p->setPositionType(i % 2 ? ParticlePositionType::Grouped : ParticlePositionType::Free);
    p->setPosition(static_cast<float>(16 * i), 400);
    return p;
}

void BM_Particles_ThirtyEmittersUpdateAndDraw(benchmark::State& state)
{
    seedRandom(1);
    NullRenderBackend backend;
    Renderer renderer(&backend);
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    RefPtr<Texture2D> texture(Texture2D::createWithPixels(8, 8, white.data(), &renderer));
    RefPtr<Scene> scene(Scene::create());
    std::vector<ParticleSystem*> emitters;
    for (int i = 0; i < 30; ++i) {
        emitters.push_back(makeEmitter(i, texture.get()));
        scene->addChild(emitters.back());
    }
    const float dt = 1.0f / 60;
    // Warm up to the steady state where every pool is (nearly) full.
    for (int f = 0; f < 90; ++f)
        for (ParticleSystem* p : emitters) p->update(dt);
    AutoreleasePool::instance().drain();

    // The library may run this function several times; callgrind counts them all.
    static double updates = 0;
    for (auto _ : state) {
        for (ParticleSystem* p : emitters) updates += p->getParticleCount();
        {
            core_bench::CountedSection counted;
            for (ParticleSystem* p : emitters) p->update(dt);
        }
        renderer.beginFrame();
        scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
        renderer.endFrame();
    }
    unsigned live = 0;
    for (ParticleSystem* p : emitters) live += p->getParticleCount();
    state.counters["particles"] = live;
    state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
    // Under callgrind: counted instructions / particle_updates = instructions per particle update.
    state.counters["particle_updates"] = updates;
}
BENCHMARK(BM_Particles_ThirtyEmittersUpdateAndDraw);

} // namespace
