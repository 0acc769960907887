#pragma once

namespace engine {
class Node;
} // namespace engine

class GameLayer;
class Hero;
struct Battlefield;

// What the battle gives the player: coins and items picked up, the effect of
// each item, the weapon power they raise, and plane 2's wing planes that
// power items grow. It owns whether the new-high-score notice was shown.
class Rewards {
public:
    Rewards(Battlefield& field, GameLayer& battle) : field(field), battle(battle) {}

    void addPickup(engine::Node* pickup);
    /// Coin and item pickup, the last world step.
    void menoyLogic();
    /// The effect of an item (1..5).
    void applyItem(int kind);
    void raisePowerTo(int level);
    /// Gives the hero its first wing plane.
    void initWingPlane();
    void createAttach(int index, int mode);
    bool isRecordShown() const { return recordShown; }

private:
    void collectPickups();
    void showPickupNotice(int kind);
    Hero* makeWing(int k);

    Battlefield& field;
    GameLayer& battle;
    bool recordShown = false; // the new-high-score notice has been shown in this battle
};
