#pragma once
#include "Command.h"
#include "StickDrag.h"
#include "engine/base/Geometry.h"

class GameScene;

// Carries out the keyboard's and the pads' commands on the game the way a
// player's finger would: every press is a touch at the place on the screen a
// finger would touch, through the engine's touch dispatcher, so the game
// cannot tell keys from fingers. Steering drags the plane with one finger
// gripped where the plane is; the slay attack is a double tap; pausing taps
// the HUD's pause button (tag 15) at its centre, or asks the HUD to pause
// when it shows no such button; Confirm taps the front-most default button.
class GameControls {
public:
    /// Tag of the pause button in the HUD's layout.
    static constexpr int kPauseButtonTag = 15;

    explicit GameControls(StickDrag& stick) : stick_(stick) {}

    /// Carries out one command (ToggleFullscreen belongs to the window, not the game).
    void run(Command command);
    /// One frame of steering: while a battle is played the stick's finger
    /// follows `direction`; otherwise it is lifted.
    void steer(float dt, engine::Vec2 direction);
    /// True while a battle is on stage and being played (not paused, dying or over).
    bool battleInPlay() const;

private:
    void slay();
    void pauseOrBack();
    void confirm();
    void backKey();
    void tap(engine::Vec2 point);
    engine::Vec2 gripPoint() const;

    StickDrag& stick_;
};
