/*
 * Turns a pressed key or pad button into the default one of the control it is bound to, and guards
 * the table behind that translation. The lookups search the current bindings first and the
 * defaults second, so both tables share one row order, that of the enums. Binding checks range,
 * reserved codes and conflicts before it writes, so a refusal leaves the table as it was.
 * Replacing the whole table runs the same checks on a scratch copy and takes it over only when
 * each row has passed. The name functions serve the refusal messages as well as the settings file.
 */
#include "persistence/ControlBindings.h"

#include <cstdio>

namespace {

// HID key usage codes the game's own bindings use.
namespace hid {
constexpr int A = 4, D = 7, P = 19, S = 22, W = 26, X = 27;
constexpr int Return = 40, Escape = 41, Space = 44;
constexpr int F1 = 58, F11 = 68;
constexpr int Right = 79, Left = 80, Down = 81, Up = 82;
constexpr int KeypadEnter = 88, MenuKey = 118;
} // namespace hid

// Standard controller buttons.
namespace pad {
constexpr int A = 0, B = 1, X = 2, Start = 6;
constexpr int DpadFirst = 11, DpadLast = 14;
} // namespace pad

// Rows follow the Control enum. A kNoKey in the second column means the control has no second
// default, which keyFor has to allow for.
constexpr int kDefaultKeys[ControlBindings::kControls][ControlBindings::kSlots] = {
    {hid::Up, hid::W}, {hid::Down, hid::S}, {hid::Left, hid::A}, {hid::Right, hid::D},
    {hid::Space, ControlBindings::kNoKey}, {hid::P, ControlBindings::kNoKey}, {hid::X, ControlBindings::kNoKey},
};
constexpr int kDefaultPad[ControlBindings::kPadControls] = {pad::A, pad::Start, pad::B, pad::X};

// Callers may pass null when they do not want the reason.
void setWhy(std::string* why, const std::string& text)
{
    if (why) *why = text;
}

} // namespace

ControlBindings::ControlBindings()
{
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s) keys_[c][s] = kDefaultKeys[c][s];
    for (int c = 0; c < kPadControls; ++c) pad_[c] = kDefaultPad[c];
}

// Keypad Enter and the menu key are kept as well. keyFor passes these codes through unchanged and
// bindKey refuses them.
bool ControlBindings::isReservedKey(int key)
{
    return key == hid::Return || key == hid::KeypadEnter || key == hid::Escape || key == hid::F1 ||
           key == hid::F11 || key == hid::MenuKey;
}

// With J (13) in Slay's first slot, 13 answers 44 (Space) and 44 answers kNoKey. An unbound key
// such as Tab (43) comes back as 43.
int ControlBindings::keyFor(int key) const
{
    if (key == kNoKey || isReservedKey(key)) return key;
    // Current bindings come before the defaults, so a default key moved to another control answers
    // for its new one: X (27) bound to Slay gives 44. A key in a second slot without a default
    // answers with the first slot's: J as Slay's second key also gives 44.
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s)
            if (keys_[c][s] == key) return kDefaultKeys[c][s] != kNoKey ? kDefaultKeys[c][s] : kDefaultKeys[c][0];
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s)
            if (kDefaultKeys[c][s] == key) return kNoKey; // a game key given away
    return key;
}

// Same two passes as keyFor, with one button per control. With Slay moved to LB (9), 9 answers 0
// and 0 answers kNoButton.
int ControlBindings::padButtonFor(int button) const
{
    if (button >= pad::DpadFirst && button <= pad::DpadLast) return button;
    for (int c = 0; c < kPadControls; ++c)
        if (pad_[c] == button) return kDefaultPad[c];
    for (int c = 0; c < kPadControls; ++c)
        if (kDefaultPad[c] == button) return kNoButton;
    return button;
}

// A control or slot out of range returns false without touching `why`; the other refusals fill it
// in. kNoKey is refused too, so a slot cannot be emptied this way.
bool ControlBindings::bindKey(Control c, int slot, int key, std::string* why)
{
    if (c < 0 || c >= kControls || slot < 0 || slot >= kSlots) return false;
    if (key <= kNoKey || key > kLastKey) {
        setWhy(why, "no such key");
        return false;
    }
    if (isReservedKey(key)) {
        setWhy(why, keyName(key) + " is kept for menus");
        return false;
    }
    // The slot being bound is left out of the search, so giving it the key it already holds
    // succeeds. The same control's other slot does count as a conflict.
    for (int other = 0; other < kControls; ++other)
        for (int s = 0; s < kSlots; ++s)
            if (keys_[other][s] == key && !(other == c && s == slot)) {
                setWhy(why, keyName(key) + " already plays " + controlName(static_cast<Control>(other)));
                return false;
            }
    keys_[c][slot] = key;
    return true;
}

bool ControlBindings::bindPadButton(PadControl c, int button, std::string* why)
{
    if (c < 0 || c >= kPadControls) return false;
    // The d-pad is refused because padButtonFor returns its buttons before it looks at the table,
    // so such a binding would have no effect.
    if (button < 0 || button > kLastButton || (button >= pad::DpadFirst && button <= pad::DpadLast)) {
        setWhy(why, "that button cannot be bound");
        return false;
    }
    for (int other = 0; other < kPadControls; ++other)
        if (other != c && pad_[other] == button) {
            setWhy(why, padButtonName(button) + " already plays " + padControlName(static_cast<PadControl>(other)));
            return false;
        }
    pad_[c] = button;
    return true;
}

bool ControlBindings::assign(const int (&keys)[kControls][kSlots], const int (&buttons)[kPadControls],
                             std::string* why)
{
    // Bound one by one into an empty table, so the conflict check sees only the new rows.
    ControlBindings table;
    // The constructor filled in the defaults, and they must go first. Otherwise a swap of Slay to
    // P and Pause to Space would be refused, as Pause would still hold P when Slay is bound.
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s) table.keys_[c][s] = kNoKey;
    for (int c = 0; c < kPadControls; ++c) table.pad_[c] = kNoButton;
    // Empty key slots are skipped, since bindKey would refuse kNoKey; a control may end up with no
    // key at all.
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s)
            if (keys[c][s] != kNoKey && !table.bindKey(static_cast<Control>(c), s, keys[c][s], why)) return false;
    // Buttons have no such exception: kNoButton is refused, so each pad control needs one.
    for (int c = 0; c < kPadControls; ++c)
        if (!table.bindPadButton(static_cast<PadControl>(c), buttons[c], why)) return false;
    *this = table;
    return true;
}

bool ControlBindings::operator==(const ControlBindings& o) const
{
    for (int c = 0; c < kControls; ++c)
        for (int s = 0; s < kSlots; ++s)
            if (keys_[c][s] != o.keys_[c][s]) return false;
    for (int c = 0; c < kPadControls; ++c)
        if (pad_[c] != o.pad_[c]) return false;
    return true;
}

// In enum order. These words are also the names in the settings file, where lines are split at
// spaces, so each must stay a single word, and changing one makes older files unreadable.
const char* ControlBindings::controlName(Control c)
{
    static const char* const names[kControls] = {"UP", "DOWN", "LEFT", "RIGHT", "SLAY", "PAUSE", "SUPER"};
    return c >= 0 && c < kControls ? names[c] : "?";
}

const char* ControlBindings::padControlName(PadControl c)
{
    static const char* const names[kPadControls] = {"SLAY", "PAUSE", "BACK", "SUPER"};
    return c >= 0 && c < kPadControls ? names[c] : "?";
}

// Letters, digits, F keys and keypad digits run in sequence and are computed: 13 gives 'A' + 9,
// "J", and 69 gives "F12". Zero follows nine in the key codes, hence its own line after each digit
// range.
std::string ControlBindings::keyName(int key)
{
    if (key == kNoKey) return "-";
    if (key >= 4 && key <= 29) return std::string(1, static_cast<char>('A' + key - 4));
    if (key >= 30 && key <= 38) return std::string(1, static_cast<char>('1' + key - 30));
    if (key == 39) return "0";
    if (key >= 58 && key <= 69) return "F" + std::to_string(key - 57);
    if (key >= 89 && key <= 97) return "PAD " + std::to_string(key - 88);
    if (key == 98) return "PAD 0";
    switch (key) {
    case 40: return "RETURN";
    case 41: return "ESCAPE";
    case 42: return "BACKSPACE";
    case 43: return "TAB";
    case 44: return "SPACE";
    case 45: return "MINUS";
    case 46: return "=";
    case 47: return "[";
    case 48: return "]";
    case 51: return ";";
    case 52: return "'";
    case 54: return ",";
    case 55: return ".";
    case 56: return "/";
    case 73: return "INSERT";
    case 74: return "HOME";
    case 75: return "PAGE UP";
    case 76: return "DELETE";
    case 77: return "END";
    case 78: return "PAGE DOWN";
    case 79: return "RIGHT";
    case 80: return "LEFT";
    case 81: return "DOWN";
    case 82: return "UP";
    case 88: return "PAD ENTER";
    case 224: return "LEFT CTRL";
    case 225: return "LEFT SHIFT";
    case 226: return "LEFT ALT";
    case 228: return "RIGHT CTRL";
    case 229: return "RIGHT SHIFT";
    case 230: return "RIGHT ALT";
    default: break;
    }
    // Sixteen bytes hold even the longest int: "KEY " plus 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "KEY %d", key);
    return text;
}

// Indexed by button number; the list needs kLastButton + 1 entries, here 21.
std::string ControlBindings::padButtonName(int button)
{
    static const char* const names[] = {"A",  "B",  "X",  "Y",    "BACK",  "GUIDE", "START",
                                        "LS", "RS", "LB", "RB",   "UP",    "DOWN",  "LEFT",
                                        "RIGHT", "MISC", "P1", "P2", "P3", "P4", "TOUCHPAD"};
    if (button >= 0 && button <= kLastButton) return names[button];
    return "-";
}
