// One frame of a crowded battle: 200 bullets, 150 enemies and 50 hit effects
// in flight over the scrolling background, with the hero, its shadow, glow
// and flames. Each iteration is one whole frame through the director
// (actions, the battle layer's step, every unit's step, drawing) into a
// backend that draws nothing but counts the draw calls it is handed. The
// three sprite batches must each cost exactly one call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "battle/GameLayer.h"
#include "enemies/EnemySpriteBase.h"
#include "BattleBenchSupport.h"
#include "CoreBenchSupport.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/HudLayer.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"
#include "player/AnimationManger.h"

using namespace engine;

namespace {

// Draws nothing; counts the calls per texture. The counts are zeroed, not
// cleared, so the map's nodes stay and the counting allocates nothing per frame.
class CountingBackend : public NullRenderBackend {
public:
    void beginFrame(Color4B c) override
    {
        for (auto& counted : callsByTexture) counted.second = 0;
        NullRenderBackend::beginFrame(c);
    }
    void drawGeometry(BackendTexture texture, BlendMode mode, const RenderVertex* v, int vc, const int* i,
                      int ic) override
    {
        ++callsByTexture[texture];
        NullRenderBackend::drawGeometry(texture, mode, v, vc, i, ic);
    }
    int callsFor(const SpriteBatchNode* batch) const
    {
        auto it = callsByTexture.find(batch->getTexture()->backendHandle());
        return it == callsByTexture.end() ? 0 : it->second;
    }
    std::map<BackendTexture, int> callsByTexture;
};

class Unit : public EnemySpriteBase {
public:
    static Unit* create(BulletDelegate* d, const char* frame)
    {
        auto* u = new Unit(d);
        if (!u->initWithSpriteFrameName(frame)) {
            u->release();
            return nullptr;
        }
        u->autorelease();
        return u;
    }

private:
    explicit Unit(BulletDelegate* d) : EnemySpriteBase(d) {}
};

// Up and down forever, so the unit stays on the field.
void patrol(Node* n, Vec2 delta, float seconds)
{
    n->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(seconds, delta), MoveBy::create(seconds, Vec2(-delta.x, -delta.y))})));
}

float spread(int i, int n, float from, float to) { return from + (to - from) * static_cast<float>(i % n) / n; }

void fillBattlefield(GameLayer* layer)
{
    for (int i = 0; i < 150; ++i) {
        Unit* e = Unit::create(layer, "e1t0p0.png");
        if (!e) break;
        e->setPosition(spread(i, 15, 20, 460), spread(i / 15, 10, 420, 760));
        layer->addEnemy(e, 0);
        patrol(e, Vec2(0, -200), 2.0f + 0.01f * i);
    }
    for (int i = 0; i < 200; ++i) {
        Unit* b = Unit::create(layer, i % 2 ? "b1.png" : "b4.png");
        if (!b) break;
        b->setPosition(spread(i, 20, 20, 460), spread(i / 20, 10, 100, 700));
        layer->bulletAdd(b, 0, i % 2);
        patrol(b, Vec2(0, i % 2 ? -250 : 250), 0.8f + 0.003f * i);
    }
    Animation* sparks = AnimationManger::sharedAnimationManger()->getAnimaion(0);
    for (int i = 0; i < 50; ++i) {
        Sprite* fx = Sprite::createWithSpriteFrameName("e30.png");
        if (!fx) break;
        fx->setPosition(spread(i, 10, 40, 440), spread(i / 10, 5, 300, 700));
        layer->addEffect(fx, 0);
        fx->runAction(RepeatForever::create(Animate::create(sparks)));
    }
}

void BM_BattleLayer_CrowdedFrame(benchmark::State& state)
{
    CountingBackend backend;
    BenchBattle battle(backend, 0);
    if (!battle.ok()) {
        state.SkipWithError("no battle");
        return;
    }
    GameLayer* layer = battle.layer();
    Director& director = Director::getInstance();
    fillBattlefield(layer);
    for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60); // settle: every unit on stage and moving

    double updateUs = 0, drawUs = 0;
    std::size_t allocationsBefore = core_bench::allocationCount();
    // The library may run this function several times; callgrind counts them all.
    static double countedFrames = 0;
    for (auto _ : state) {
        {
            core_bench::CountedSection counted;
            director.mainLoop(1.0f / 60);
        }
        ++countedFrames;
        updateUs += director.lastUpdateSeconds() * 1e6;
        drawUs += director.lastDrawSeconds() * 1e6;
    }
    const RenderStats& stats = battle.renderer().lastFrameStats();
    state.counters["update_us"] = benchmark::Counter(updateUs, benchmark::Counter::kAvgIterations);
    state.counters["draw_us"] = benchmark::Counter(drawUs, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["bullet_batch_calls"] = backend.callsFor(layer->getBulletLayer());
    state.counters["enemy_batch_calls"] = backend.callsFor(layer->getEnemyLayer());
    state.counters["effect_batch_calls"] = backend.callsFor(layer->getEffectLayer());
    state.counters["enemies"] = static_cast<double>(layer->getEnemies().size());
    state.counters["bullets"] =
        static_cast<double>(layer->getHeroBullets().size() + layer->getEnemyBullets().size());
    state.counters["effects"] = static_cast<double>(layer->getEffectLayer()->getChildrenCount());
    state.counters["allocs_per_frame"] = static_cast<double>(core_bench::allocationCount() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
    // Under callgrind (--collect-atstart=no): counted instructions / frames = instructions per frame.
    state.counters["frames"] = countedFrames;
}

} // namespace

BENCHMARK(BM_BattleLayer_CrowdedFrame)->Unit(benchmark::kMicrosecond);
