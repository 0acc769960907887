#pragma once

// What a key or a pad button asks the game for. Steering is not a command:
// held keys and sticks give a direction instead (StickDrag); the same keys
// also move the focus on screens and panels, where nothing is steered.
enum class Command {
    None,
    Slay,           // the double tap that asks for the slay attack (in a battle being played)
    PauseOrBack,    // the HUD's pause button in a battle being played; elsewhere the shown back or close button
    Menu,           // the phone's menu key
    Confirm,        // presses the focused button (not in a battle being played)
    SlayOrConfirm,  // the slay double tap in a battle being played, Confirm elsewhere
    PauseOrConfirm, // the pause button in a battle being played, Confirm elsewhere
    SuperAttack,    // the HUD's super-attack button (in a battle being played)
    FocusLeft,      // the focus moves to the next button that way (not in a battle being played)
    FocusRight,
    FocusUp,
    FocusDown,
    ToggleFullscreen,
};
