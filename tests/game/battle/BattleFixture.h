#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/GameLayer.h"
#include "game/persistence/SaveDir.h"
#include "hud/HudLayer.h"
#include "support/EngineFixture.h"

namespace engine {
class Scene;
class Texture2D;
} // namespace engine

class Robot;

// A HUD that remembers what the battle asked of it: how often its frame step
// ran and how often the slay attack asked for a stored charge.
class RecordingHud : public HudLayer {
public:
    static RecordingHud* create();
    void update(float dt) override;
    bool energyConsumption() override;

    int updates = 0;
    float updatedTime = 0;
    int chargeRequests = 0;
    /// What energyConsumption answers (a charge is there or not).
    bool chargeAvailable = false;

private:
    RecordingHud() = default;
};

// A battle on stage, as the battle screen builds it: the battle layer at z 0
// and a HUD above it, wired to each other, over the generated art. Frames the
// art does not have yet are made from a small generated texture, so the
// battle code always finds what it asks for. Every test gets its own save
// folder.
class BattleTest : public testing_support::EngineTest {
protected:
    /// Drawn into the recording backend unless told otherwise (pictures need the offscreen one).
    explicit BattleTest(Backend kind = Backend::Recording) : EngineTest(kind) {}
    void SetUp() override;
    void TearDown() override;

    /// Builds and enters a battle with `plane`; the tutorial counts as done unless told otherwise. The
    /// level script is held: tests release what they need.
    GameLayer* startBattle(int plane, bool helpDone = true);
    /// Takes the battle off stage and clears the caches, ready for another startBattle.
    void endBattle();
    /// Delivers one touch event through the real dispatcher.
    void touch(engine::TouchDispatcher::Phase phase, float x, float y);
    /// Runs frames until `seconds` of game time have passed.
    void runSeconds(float seconds, float dt = testing_support::kFrame);
    /// A plain turret ship (no boss schedule) counted as a ship of the current release, held still at `at`
    /// with `life` in all.
    Robot* parkShip(int enemyType, int sizeType, engine::Vec2 at, float life = 1000);
    /// Runs frames until the next one with the tick flag set (collision tests run there).
    void runToTick();
    /// A frame registered under `name` if the art does not have it (8 x 8 points unless sized).
    void ensureFrame(const std::string& name, float width = 8, float height = 8);

    GameLayer* layer = nullptr;
    RecordingHud* hud = nullptr;
    engine::Scene* scene = nullptr;

private:
    void loadArt();
    void ensureBattleFrames();

    std::unique_ptr<SaveDir> saveDir_;
    engine::Texture2D* fallback_ = nullptr;
    engine::Touch* touch_ = nullptr;
    int savedPlayerIndex_ = 0;
    int savedProps_[5] = {0, 0, 0, 0, 0};
};
