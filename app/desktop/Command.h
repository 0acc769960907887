#pragma once

// What a key or a pad button asks the game for. Steering is not a command:
// held keys and sticks give a direction instead (StickDrag).
enum class Command {
    None,
    Slay,           // the double tap that asks for the slay attack (in a battle being played)
    PauseOrBack,    // the HUD's pause button in a battle being played, the back key elsewhere
    Back,           // the phone's back key
    Menu,           // the phone's menu key
    Confirm,        // presses the front-most default button, if one is shown
    SlayOrConfirm,  // the slay double tap in a battle being played, Confirm elsewhere
    PauseOrConfirm, // the pause button in a battle being played, Confirm elsewhere
    ToggleFullscreen,
};
