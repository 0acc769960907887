#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
} // namespace engine

class GameLayer;
class Robot;
struct Battlefield;

// Combat resolution: who hits whom, every frame of the world step. Enemies
// move and aim, the bomb ring and the plane's beams hit them, their bodies ram
// the hero and they are offered to the aiming slots; enemy bullets hit the
// hero or turn into coins when their shooter is gone; hero bullets hit
// enemies. Hit tests run on tick frames only. It owns the kill count and the
// scratch lists of the tick's hit tests.
class Combat {
public:
    Combat(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    /// Room for the tick's hit tests, so steady frames allocate nothing.
    void reserve();
    void enemyUpdate(float dt);
    void leaestUpdate();
    void enemyBulletUpdate(float dt);
    void heroBulletUpdate(float dt);
    bool laserLogic(int i, Robot* enemy);
    void addKillScore(Robot* e);
    int getKills() const { return kills; }
    int getTargetsInUse() const;

private:
    void bombOnEnemy(Robot* e, float radiusSq);
    bool bodyContact(Robot* e);
    void offerTargets(Robot* e);
    bool enemyBulletStep(std::size_t i, float dt, float radiusSq);
    Robot* shooterOf(const engine::Node* bullet) const;
    void updateFirePermission();
    void heroBulletStep(engine::Node* b);
    void collectHittable();
    void heroHurt(const engine::Vec2& effectAt);
    float bombRadiusSq() const;
    bool bombRunning() const;

    Battlefield& field;
    GameLayer& battle;
    int kills = 0; // enemies destroyed in this battle
    // Scratch lists of the tick's hit tests, kept to spare the allocations.
    std::vector<Robot*> hittable;
    std::vector<int> tagsInFlight;
};
