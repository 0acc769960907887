#pragma once

namespace engine {
class Node;
} // namespace engine

class GameLayer;
struct Battlefield;

// What the battle gives the player: coins and items picked up, the effect of
// each item and the weapon power they raise. It owns whether the new-high-score notice was shown.
class Rewards {
public:
    Rewards(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    void addPickup(engine::Node* pickup);
    /// Coin and item pickup, the last world step.
    void menoyLogic();
    /// The effect of an item (1..5).
    void applyItem(int kind);
    void raisePowerTo(int level);
    bool isRecordShown() const { return recordShown; }

private:
    void collectPickups();
    void showPickupNotice(int kind);

    Battlefield& field;
    GameLayer& battle;
    bool recordShown = false; // the new-high-score notice has been shown in this battle
};
