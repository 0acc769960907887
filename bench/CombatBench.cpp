// The combat step of a busy tick frame: 200 hero bullets tested against 48
// turret ships with their hit boxes, and 150 enemy bullets against the hero,
// through the battle layer's own frame step. Bullets and ships are parked so
// that every frame tests the same pairs: the ships fill the top of the field
// and the hero's bullets the bottom, so every bullet passes each ship's
// screen gate and scans its hit boxes without a hit (the dearest case), and
// the enemy bullets miss the hero. Every frame is a tick frame.
#include <benchmark/benchmark.h>

#include <cstdio>


#include "BattleBenchSupport.h"
#include "CoreBenchSupport.h"
#include "battle/GameLayer.h"
#include "enemies/Robot.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "player/Hero.h"
#include "projectiles/Bull0.h"

using namespace engine;

namespace {

constexpr float kTickFrame = 0.021f; // just over the 0.02 s tick: every frame tests hits
constexpr int kShips = 48, kHeroBullets = 200, kEnemyBullets = 150;

float spread(int i, int n, float from, float to) { return from + (to - from) * static_cast<float>(i % n) / n; }

// Ships of every size class over the top of the field, and the bullets.
void fillCombat(GameLayer* layer)
{
    const int kinds[3][2] = {{1, 1}, {2, 2}, {3, 3}};
    Robot* shooter = nullptr;
    for (int i = 0; i < kShips; ++i) {
        const int* k = kinds[i % 3];
        char frame[32];
        std::snprintf(frame, sizeof frame, "e%dt%dp0.png", k[0], k[1]);
        Robot* ship = Robot::createRobot(frame, layer, 0, 0, k[0], k[1]);
        if (!ship) break;
        ship->setPosition(spread(i, 8, 60, 420), spread(i / 8, 6, 560, 760));
        layer->addBoss(ship);
        layer->addEnemy(ship, 10000);
        ship->setLift(1e9f);
        // Aiming turrets start rotate actions whenever the hero moves; here the
        // hit tests are measured, on a field where nothing is made or unmade.
        ship->setisNeedAim(false);
        if (!shooter) shooter = ship;
    }
    for (int i = 0; i < kHeroBullets; ++i) {
        Bull0* b = Bull0::create(layer, 0, spread(i, 20, 20, 460), spread(i / 20, 10, 60, 400));
        b->stopAllActions();
        layer->bulletAdd(b, 0, 0);
    }
    for (int i = 0; i < kEnemyBullets && shooter; ++i) {
        BullBase* b = BullBase::create(4, layer);
        b->setPosition(spread(i, 15, 20, 460), spread(i / 15, 10, 300, 540));
        b->setTag(shooter->getRobotID());
        layer->bulletAdd(b, 0, 1);
    }
}

void BM_Combat_TickFrame(benchmark::State& state)
{
    NullRenderBackend backend(480, 800);
    BenchBattle battle(backend, 0);
    if (!battle.ok()) {
        state.SkipWithError("no battle");
        return;
    }
    GameLayer* layer = battle.layer();
    for (int i = 0; i < 300; ++i) battle.frame(); // the background reaches full speed
    // The hero holds its fire and stays clear of the enemy bullets.
    layer->getHero()->setActionState(static_cast<_ActionState>(1));
    layer->getHero()->setPosition(240, 40);
    for (Node* b : layer->getHeroBullets()) b->removeFromParent();
    battle.frame(kTickFrame);
    fillCombat(layer);
    for (int i = 0; i < 5; ++i) battle.frame(kTickFrame); // every unit on stage, aiming settled

    std::size_t allocationsBefore = core_bench::allocationCount();
    long frames = 0;
    // The library may run this function several times; callgrind counts them all.
    static double countedFrames = 0;
    for (auto _ : state) {
        {
            core_bench::CountedSection counted;
            battle.frame(kTickFrame);
        }
        ++frames;
        ++countedFrames;
    }
    std::size_t allocations = core_bench::allocationCount() - allocationsBefore;
    state.counters["update_us"] = benchmark::Counter(Director::getInstance().lastUpdateSeconds() * 1e6);
    state.counters["ships"] = static_cast<double>(layer->getEnemies().size());
    state.counters["hero_bullets"] = static_cast<double>(layer->getHeroBullets().size());
    state.counters["enemy_bullets"] = static_cast<double>(layer->getEnemyBullets().size());
    state.counters["tests_per_frame"] =
        static_cast<double>(layer->getHeroBullets().size() * layer->getEnemies().size());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    // Under callgrind (--collect-atstart=no): counted instructions / frames = instructions per frame.
    state.counters["frames"] = countedFrames;
}

} // namespace

BENCHMARK(BM_Combat_TickFrame)->Unit(benchmark::kMicrosecond);
