#pragma once

namespace engine {
class Node;
} // namespace engine

// What a node of the running scene is to someone looking at the screen from
// outside the game (the host's autoplay pilot): the game tells its own kinds
// of sprite apart, so that a looker needs no knowledge of the game's classes.
enum class OnScreen {
    Other,       // scenery, widgets, effects, layers: what matters may lie inside
    Plane,       // the battle's plane, shown or not (its wing planes and shields are part of it)
    Ship,        // an enemy ship, small or with turrets
    Shot,        // an enemy bullet
    EitherShot,  // a kind of shot both sides fire: which way it flies tells whose it is
    OwnShot,     // the player's own shots and bombs, and pickup notices: nothing to dodge
    Coin,
    Item,        // a pickup other than a coin
};

/// What `node` is (Other for null).
OnScreen whatIsOnScreen(engine::Node* node);
