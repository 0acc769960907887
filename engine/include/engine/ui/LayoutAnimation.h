#pragma once
#include <string>
#include <vector>

namespace engine::ui {

class Widget;

/// How a value moves from one key frame to the next (the easing of the earlier key frame).
enum class Easing {
    Linear,
    Constant, // holds the key frame's value until the next key frame
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    SineIn, SineOut, SineInOut,
    BackIn, BackOut, BackInOut,
};

/// Progress 0..1 through an easing curve (0 maps to 0 and 1 to 1).
float applyEasing(Easing easing, float t);
/// The easing of a layout file's name ("linear", "backOut", ...); false for an unknown name.
bool easingFromName(const std::string& name, Easing& out);

/// What a track of key frames drives on its widget.
enum class TrackKind { Position, Scale, Rotation, Opacity, Visible };

/// One key frame: a time in seconds from the animation's start and up to two
/// values (x and y for position and scale; the first alone otherwise).
struct Keyframe {
    float time = 0;
    float a = 0, b = 0;
    Easing easing = Easing::Linear;
};

// One property of one widget over time. Before its first key frame a track
// holds the first value, after its last the last value; visibility always
// steps (it changes at its key frames' times).
struct Track {
    TrackKind kind = TrackKind::Position;
    std::vector<Keyframe> keys; // by time, earliest first

    /// The value at `time`.
    void sample(float time, float& a, float& b) const;
    float endTime() const { return keys.empty() ? 0 : keys.back().time; }
};

// The tracks of one widget, found in the layout by tag or, failing that, by name.
struct Timeline {
    int tag = -1;
    std::string name;
    std::vector<Track> tracks;

    /// Sets the widget's properties to their values at `time`.
    void applyTo(Widget* widget, float time) const;
};

// A named animation of a layout: timelines that start together. Its length
// is the time of its last key frame; a looping animation starts over then.
struct LayoutAnimation {
    std::string name;
    bool loop = false;
    std::vector<Timeline> timelines;

    float duration() const;
};

} // namespace engine::ui
