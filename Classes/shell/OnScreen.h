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

/// The screens and panels a player tells apart; a battle's come from Help on.
enum class Panel {
    None, Gift, Title, About, Ranking, Select, Props,
    Help, Revive, Result, Paused, Offer, Playing, Waiting
};

/// What someone looking at the screen can tell: which of the game's buttons
/// (or check boxes), by tag, a finger could press, which widgets show, and
/// whether the battle's plane is on stage and shown.
class ScreenLook {
public:
    virtual ~ScreenLook() = default;
    virtual bool pressable(int tag) const = 0;
    virtual bool showing(int tag) const = 0;
    virtual bool planeOnStage() const = 0;
    virtual bool planeShowing() const = 0;
};

/// The panel up on the screen `look` describes, told by the buttons each
/// screen's layout has (None while nothing is told, during a switch).
Panel panelUp(const ScreenLook& look);
