/*
 * Converts input events to one line of words and back, so they can be stored as text.
 * formatInputEvent() and parseInputEvent() share one table of names and must agree on the order of
 * the words after the name. The factory functions build the same events in code. Parsing is
 * strict: an unknown name, a wrong number of words or a value out of range refuses the whole line.
 */
#include "InputEvent.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// Used in both directions. A kind without a row here would be written as "?" and could not be read
// back.
const KindName kKindNames[] = {
    {Kind::Down, "down"},           {Kind::Move, "move"},
    {Kind::Up, "up"},               {Kind::Key, "key"},
    {Kind::PadAxis, "pad-axis"},    {Kind::PadButton, "pad-button"},
    {Kind::PadRemoved, "pad-removed"}, {Kind::Background, "background"},
    {Kind::Foreground, "foreground"},
};
// The position is the number held in an event's value, so the order must match the numbers of
// KeyPhase.
const char* const kKeyPhases[] = {"up", "down", "repeat"};
constexpr int kAxisMin = -32768, kAxisMax = 32767;

const char* nameOf(Kind kind)
{
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

// Nine significant digits bring every float back exactly.
std::string number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// Accepts only text that is a finite number from start to end, so "1.5x", "inf" and "nan" fail. On
// failure `out` is left alone.
bool toFloat(const std::string& s, float& out)
{
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // Empty text needs its own test: strtof() stops at its end at once, which would otherwise pass
    // as fully read.
    if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool toInt(const std::string& s, int lo, int hi, int& out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // The range is checked while the value is still a long, before it is narrowed to int. For a
    // pad axis, "32767" passes and "40000" fails.
    if (s.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool toKeyPhase(const std::string& s, int& out)
{
    for (int i = 0; i < 3; ++i)
        if (s == kKeyPhases[i]) return (out = i), true;
    return false;
}

bool toPressed(const std::string& s, int& out)
{
    // Unlike a key, a pad button has no "repeat".
    if (s != "down" && s != "up") return false;
    out = s == "down" ? 1 : 0;
    return true;
}

// The words after the event's name, for the kind that takes them.
bool readArguments(Kind kind, const std::vector<std::string>& w, InputEvent& e)
{
    // The counts include the name itself, so "move 12.5 300" has three words.
    switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
        return w.size() == 3 && toFloat(w[1], e.point.x) && toFloat(w[2], e.point.y);
    case Kind::Key:
        return w.size() == 3 && toInt(w[1], 0, INT_MAX, e.code) && toKeyPhase(w[2], e.value);
    case Kind::PadAxis:
        // A pad's id may be negative, but an axis or button number may not.
        return w.size() == 4 && toInt(w[1], INT_MIN, INT_MAX, e.pad) && toInt(w[2], 0, INT_MAX, e.code) &&
               toInt(w[3], kAxisMin, kAxisMax, e.value);
    case Kind::PadButton:
        return w.size() == 4 && toInt(w[1], INT_MIN, INT_MAX, e.pad) && toInt(w[2], 0, INT_MAX, e.code) &&
               toPressed(w[3], e.value);
    case Kind::PadRemoved:
        return w.size() == 2 && toInt(w[1], INT_MIN, INT_MAX, e.pad);
    case Kind::Background:
    case Kind::Foreground:
        return w.size() == 1;
    }
    return false;
}

} // namespace

// Like the other factories, sets only the fields its kind uses. The rest keep their defaults, as
// they do in parseInputEvent(), so a built event and a parsed one can compare equal.
InputEvent InputEvent::touch(Kind kind, Vec2 point)
{
    InputEvent e;
    e.kind = kind;
    e.point = point;
    return e;
}

InputEvent InputEvent::key(int scancode, KeyPhase phase)
{
    InputEvent e;
    e.kind = Kind::Key;
    e.code = scancode;
    e.value = static_cast<int>(phase);
    return e;
}

// The value is the raw axis reading and is not checked here, but parseInputEvent() accepts only
// -32768 to 32767.
InputEvent InputEvent::padAxis(int pad, int axis, int value)
{
    InputEvent e;
    e.kind = Kind::PadAxis;
    e.pad = pad;
    e.code = axis;
    e.value = value;
    return e;
}

InputEvent InputEvent::padButton(int pad, int button, bool pressed)
{
    InputEvent e;
    e.kind = Kind::PadButton;
    e.pad = pad;
    e.code = button;
    e.value = pressed ? 1 : 0;
    return e;
}

InputEvent InputEvent::padRemoved(int pad)
{
    InputEvent e;
    e.kind = Kind::PadRemoved;
    e.pad = pad;
    return e;
}

InputEvent InputEvent::background()
{
    InputEvent e;
    e.kind = Kind::Background;
    return e;
}

InputEvent InputEvent::foreground()
{
    InputEvent e;
    e.kind = Kind::Foreground;
    return e;
}

// Compares every field exactly, floats included, even those the kind does not use.
bool InputEvent::operator==(const InputEvent& o) const
{
    return kind == o.kind && point.x == o.point.x && point.y == o.point.y && pad == o.pad && code == o.code &&
           value == o.value;
}

// Writes, for example, "key 44 down" or "pad-axis 0 1 -32768", with no line end.
std::string formatInputEvent(const InputEvent& e)
{
    std::string out = nameOf(e.kind);
    switch (e.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
        return out + " " + number(e.point.x) + " " + number(e.point.y);
    case Kind::Key:
        // A value outside 0 to 2 is written as "up", which keeps the index inside the array.
        return out + " " + std::to_string(e.code) + " " + kKeyPhases[e.value >= 0 && e.value < 3 ? e.value : 0];
    case Kind::PadAxis:
        return out + " " + std::to_string(e.pad) + " " + std::to_string(e.code) + " " + std::to_string(e.value);
    case Kind::PadButton:
        return out + " " + std::to_string(e.pad) + " " + std::to_string(e.code) + (e.value ? " down" : " up");
    case Kind::PadRemoved:
        return out + " " + std::to_string(e.pad);
    case Kind::Background:
    case Kind::Foreground:
        return out;
    }
    return out;
}

// Splits on any white space, so extra blanks do not matter.
bool parseInputEvent(const std::string& words, InputEvent& out)
{
    std::istringstream in(words);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) return false;
    for (const KindName& k : kKindNames) {
        if (w[0] != k.name) continue;
        // Filled in separately, so a line that fails halfway leaves the caller's event unchanged.
        InputEvent e;
        e.kind = k.kind;
        if (!readArguments(k.kind, w, e)) return false;
        out = e;
        return true;
    }
    return false;
}
