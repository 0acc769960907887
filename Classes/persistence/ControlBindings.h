#pragma once
#include <string>

// Which keys and pad buttons play the game. Keys are USB HID key usage codes
// (the numbers SDL's scancodes use: 4 'A', 44 Space, 79..82 the arrows), pad
// buttons the standard controller layout's numbers (0 A, 1 B, 2 X, 6 Start).
//
// The host's key mapping knows only the default keys. It asks `keyFor` what a
// pressed key stands for and reads the answer as the default key of the
// control it is bound to, so a rebinding needs nothing of the mapping itself:
// with Slay moved from Space to J, J answers Space and Space answers nothing.
// Return, Escape, F1 and F11 always keep their own meaning (confirm, back,
// menu, fullscreen), so every screen can be left whatever has been bound.
class ControlBindings {
public:
    enum Control { Up, Down, Left, Right, Slay, Pause, Super, kControls };
    enum PadControl { PadSlay, PadPause, PadBack, PadSuper, kPadControls };
    /// Keys each control may have: the main one and a second.
    static constexpr int kSlots = 2;
    static constexpr int kNoKey = 0;
    static constexpr int kNoButton = -1;

    /// The game's own keys (arrows and WASD, Space, P, X) and buttons (A, Start, B, X).
    ControlBindings();

    int key(Control c, int slot) const { return keys_[c][slot]; }
    int padButton(PadControl c) const { return pad_[c]; }

    /// What a pressed key stands for: the default key of the control and slot
    /// it is bound to; kNoKey for a default key now bound to nothing (or to
    /// another control); any other key unchanged.
    int keyFor(int key) const;
    /// The same for a pad button (the d-pad always steers).
    int padButtonFor(int button) const;

    /// Binds `key` to a control's slot; false, with the reason, when the key is
    /// kept for the game (Return, Escape, F1, F11), unknown, or already plays
    /// another control or slot (a conflict: nothing changes).
    bool bindKey(Control c, int slot, int key, std::string* why = nullptr);
    /// Binds a pad button; refused for the d-pad, unknown buttons and conflicts.
    bool bindPadButton(PadControl c, int button, std::string* why = nullptr);
    /// Replaces the whole table at once (a settings file's rows): false, with
    /// the reason and nothing changed, when any key or button is refused or
    /// two controls share one.
    bool assign(const int (&keys)[kControls][kSlots], const int (&buttons)[kPadControls], std::string* why = nullptr);
    /// Back to the game's own keys and buttons.
    void reset() { *this = ControlBindings(); }

    bool operator==(const ControlBindings& o) const;
    bool operator!=(const ControlBindings& o) const { return !(*this == o); }

    /// A key's printed name ("SPACE", "J", "LEFT"), "-" for none, "KEY n" for one without a name.
    static std::string keyName(int key);
    /// A pad button's name ("A", "START", "LB").
    static std::string padButtonName(int button);
    /// Control names as shown and as written in the settings file.
    static const char* controlName(Control c);
    static const char* padControlName(PadControl c);
    /// Keys the game keeps for itself (confirm, back, menu, fullscreen).
    static bool isReservedKey(int key);
    /// Largest key code a binding may hold.
    static constexpr int kLastKey = 511;
    /// Largest pad button number (the standard layout's last).
    static constexpr int kLastButton = 20;

private:
    int keys_[kControls][kSlots];
    int pad_[kPadControls];
};
