// Instructions per bullet-versus-ship test, for callgrind: a tick frame's
// worth of hero shots (200) against 48 turret ships, each shot against the
// ships in order until its first hit, as the hero-bullet step does. Only the
// tests are inside the counted section, so callgrind's total divided by the
// "ship_tests" counter is the cost of one Robot::collonCheck call as the
// battle makes it. Ships carry the real art's frames and hit boxes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "CoreBenchSupport.h"
#include "enemies/Robot.h"
#include "enemies/RobotTables.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int kShips = 48, kShots = 200;
const Rect kPlainShot(0, 0, 12, 30);

// Shots here do no damage, so nothing is ever added to the field.
class SilentField : public BulletDelegate {
public:
    void downLayerAdd(Node*, int) override {}
    void upLayerAdd(Node*, int) override {}
    void addHitEffect(const Vec2&, int) override {}
    void addEnemy(Node*, int) override {}
    void bulletAdd(Node*, int, int) override {}
};

// The ships on stage in one enemy batch; false without the art.
bool launchShips(Node* scene, BulletDelegate* field, Robot* (&ships)[kShips])
{
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("enemy/enemyList.plist");
    SpriteBatchNode* batch = SpriteBatchNode::create("enemy/enemyList.png", kShips);
    if (!batch) return false;
    scene->addChild(batch);
    for (int i = 0; i < kShips; ++i) {
        const int size = 1 + i % 3, type = (i / 3) % RobotTables::kKinds[size];
        char name[32];
        std::snprintf(name, sizeof name, "e%dt%dp0.png", type, size);
        ships[i] = Robot::createRobot(name, field, 0, 0, type, size);
        if (!ships[i]) return false;
        ships[i]->setPosition(40 + 400.0f * (i % 8) / 7, 120 + 560.0f * (i / 8) / 5);
        ships[i]->setLift(1e6f);
        batch->addChild(ships[i]);
    }
    return true;
}

void BM_Robot_CountedShipTests(benchmark::State& state)
{
    core_bench::HeadlessEngine engine(core_bench::HeadlessEngine::Output::Null);
    FileUtils::getInstance().setResourceRoot(WS_BENCH_ASSETS);
    SilentField field;
    Robot* ships[kShips] = {};
    if (!launchShips(engine.scene(), &field, ships)) {
        state.SkipWithError("no enemy art");
        return;
    }
    engine.frame(); // the ships are running from here on
    Vec2 shots[kShots];
    for (int i = 0; i < kShots; ++i) shots[i] = Vec2(20 + 440.0f * (i % 20) / 19, 100 + 600.0f * (i / 20) / 9);

    // The library may run this function several times; callgrind counts them all.
    static double tests = 0;
    long hits = 0;
    for (auto _ : state) {
        core_bench::CountedSection counted;
        for (const Vec2& p : shots) {
            for (Robot* r : ships) {
                float x = 1, y = 1;
                ++tests;
                if (r->collonCheck(kPlainShot, 0, 0, p, x, y)) {
                    ++hits;
                    break;
                }
            }
        }
    }
    state.counters["ship_tests"] = tests;
    state.counters["hits_per_frame"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_Robot_CountedShipTests)->Unit(benchmark::kMicrosecond);
