#pragma once
#include <vector>

#include "engine/base/RefVector.h"

#include "battle/GameTypes.h"
#include "engine/base/Geometry.h"
#include "support/EngineFixture.h"

namespace engine {
class Layer;
class Node;
} // namespace engine

// A battlefield without the battle: the three play layers a unit hands its
// nodes to, on stage, and a record of every hit effect asked for.
class RecordingField : public BulletDelegate {
public:
    struct HitEffect {
        engine::Vec2 point;
        int kind;
    };

    void downLayerAdd(engine::Node* node, int z) override;
    void upLayerAdd(engine::Node* node, int z) override;
    void addHitEffect(const engine::Vec2& point, int kind) override;
    void addEnemy(engine::Node* node, int z) override;
    void bulletAdd(engine::Node* node, int z, int kind) override;

    engine::Layer* down = nullptr;
    engine::Layer* up = nullptr;
    engine::Layer* units = nullptr;
    std::vector<HitEffect> effects;
    /// Bullets handed over, by kind (0 hero, 1 enemy).
    engine::RefVector<engine::Node> bullets[2];
};

// Units on that field, drawn from the generated battle atlases, with the
// registry animations built and the random numbers seeded.
class FieldTest : public testing_support::EngineTest {
protected:
    /// On the recording backend unless a test needs the offscreen renderer's pixels.
    explicit FieldTest(Backend kind = Backend::Recording) : EngineTest(kind) {}

    void SetUp() override;
    void TearDown() override;

    /// Adds a unit to the unit layer, as a creator would, and holds it until
    /// the test ends, so a unit that removed itself can still be asked about.
    void place(engine::Node* node, int z = 0);

    RecordingField field;
    engine::RefVector<engine::Node> placed;
};
