#pragma once
#include "Command.h"
#include "StickDrag.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/FocusRing.h"

class GameScene;

// Carries out the keyboard's and the pads' commands on the game the way a
// player's finger would: every press is a touch at the place on the screen a
// finger would touch, through the engine's touch dispatcher, so the game
// cannot tell keys from fingers (same click, same command, and a press the
// screen would not take from a finger, during a switch or behind a dialog,
// goes nowhere).
//
// In a battle being played, steering drags the plane with one finger gripped
// where the plane is; the slay attack is a double tap; pausing taps the HUD's
// pause button (HudLayer::kPauseButtonTag) at its centre, or asks the HUD to pause when it shows
// no such button; the super attack taps the HUD's super-attack button
// (HudLayer::kBsButtonTag) when nothing covers it.
//
// Everywhere else the keys move a focus between the buttons of the front
// panel (engine::ui::FocusNavigator), drawn as a highlight once keys or a pad
// are used and hidden again by the mouse; Confirm taps the focused button,
// the back key taps the panel's back or close button (or, where it has none,
// goes to the game as the phone's back key).
class GameControls {
public:
    /// Puts the focus highlight over every screen (the director's overlay).
    explicit GameControls(StickDrag& stick);
    ~GameControls();
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    /// Carries out one command (ToggleFullscreen belongs to the window, not the game).
    void run(Command command);
    /// One frame of steering: while a battle is played the stick's finger
    /// follows `direction`; otherwise it is lifted.
    void steer(float dt, engine::Vec2 direction);
    /// True while a battle is on stage and being played (not paused, dying or over).
    bool battleInPlay() const;
    /// A finger (the mouse) touched the screen: the focus highlight hides until keys are used again.
    void fingerUsed();

    /// The focus and its highlight.
    engine::ui::FocusRing& focusRing() { return *ring_; }

private:
    void slay();
    void pauseOrBack();
    void confirm();
    void back();
    void superAttack();
    /// `wasShown`: the focus showed before this key (else the key only shows it).
    void moveFocus(Command way, bool wasShown);
    void keysUsed();
    void tap(engine::Vec2 point);
    bool tapHudButton(int tag);
    engine::Vec2 gripPoint() const;

    StickDrag& stick_;
    engine::RefPtr<engine::ui::FocusRing> ring_;
};
