/*
 * Turns key frames into widget properties at a given time. Timeline::applyTo() samples each of its
 * tracks and sets the matching property; Track::sample() finds the two key frames around the time
 * and blends them along the earlier one's easing curve. Nothing here keeps a clock: the caller
 * supplies the time, and duration() tells it how far the time may usefully run.
 */
#include "engine/ui/LayoutAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/Maths.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {
// The usual overshoot of back easing (about 10 percent).
constexpr float kBack = 1.70158f;

// Dips below 0 before it rises: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
// Through outOf() that becomes an overshoot to about 1.088.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float outOf(float (*in)(float), float t) { return 1 - in(1 - t); }
float inOutOf(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }
float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float sineIn(float t) { return 1 - maths::cos(t * kPi / 2); }

const std::map<std::string, Easing>& easingNames()
{
    static const std::map<std::string, Easing> names = {
        {"linear", Easing::Linear},       {"constant", Easing::Constant},   {"quadIn", Easing::QuadIn},
        {"quadOut", Easing::QuadOut},     {"quadInOut", Easing::QuadInOut}, {"cubicIn", Easing::CubicIn},
        {"cubicOut", Easing::CubicOut},   {"cubicInOut", Easing::CubicInOut}, {"sineIn", Easing::SineIn},
        {"sineOut", Easing::SineOut},     {"sineInOut", Easing::SineInOut}, {"backIn", Easing::BackIn},
        {"backOut", Easing::BackOut},     {"backInOut", Easing::BackInOut},
    };
    return names;
}
} // namespace

float applyEasing(Easing easing, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
    case Easing::Linear: return t;
    // Holds the earlier key frame's value until the next one is reached.
    case Easing::Constant: return t >= 1 ? 1.0f : 0.0f;
    case Easing::QuadIn: return quadIn(t);
    case Easing::QuadOut: return outOf(quadIn, t);
    case Easing::QuadInOut: return inOutOf(quadIn, t);
    case Easing::CubicIn: return cubicIn(t);
    case Easing::CubicOut: return outOf(cubicIn, t);
    case Easing::CubicInOut: return inOutOf(cubicIn, t);
    case Easing::SineIn: return sineIn(t);
    case Easing::SineOut: return outOf(sineIn, t);
    case Easing::SineInOut: return inOutOf(sineIn, t);
    case Easing::BackIn: return backIn(t);
    case Easing::BackOut: return outOf(backIn, t);
    case Easing::BackInOut: return inOutOf(backIn, t);
    }
    return t;
}

// An unknown name returns false and leaves `out` as it was; the match is case-sensitive.
bool easingFromName(const std::string& name, Easing& out)
{
    auto it = easingNames().find(name);
    if (it == easingNames().end()) return false;
    out = it->second;
    return true;
}

// Needs the keys sorted by time. Without keys, a and b stay as the caller set them; before the
// first key, its values hold.
void Track::sample(float time, float& a, float& b) const
{
    if (keys.empty()) return;
    if (time <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    // The last key frame at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The time is past the first key here, so there is a key before `next`. Of several keys at one
    // time, the last counts.
    const Keyframe& from = *(next - 1);
    // After the last key its values hold, and a Visible track switches at its keys without
    // blending.
    if (next == keys.end() || kind == TrackKind::Visible) {
        a = from.a;
        b = from.b;
        return;
    }
    float span = next->time - from.time;
    // With linear easing, keys of 10 at 0 s and 30 at 2 s give 10 + 20 * 0.25 = 15 at 0.5 s.
    float e = applyEasing(from.easing, span > 0 ? (time - from.time) / span : 1);
    a = from.a + (next->a - from.a) * e;
    b = from.b + (next->b - from.b) * e;
}

void Timeline::applyTo(Widget* widget, float time) const
{
    if (!widget) return;
    for (const Track& track : tracks) {
        float a = 0, b = 0;
        track.sample(time, a, b);
        switch (track.kind) {
        case TrackKind::Position: widget->setPosition(a, b); break;
        case TrackKind::Scale:
            widget->setScaleX(a);
            widget->setScaleY(b);
            break;
        case TrackKind::Rotation: widget->setRotation(a); break;
        case TrackKind::Opacity:
            // Back easing can overshoot: from 0 to 255 it may ask for 277, which must be cut to
            // 255 before it is narrowed to a byte.
            widget->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L)));
            break;
        case TrackKind::Visible: widget->setVisible(a != 0); break;
        }
    }
}

// The latest end among the tracks of all timelines, or 0 when there are none.
float LayoutAnimation::duration() const
{
    float d = 0;
    for (const Timeline& tl : timelines)
        for (const Track& tr : tl.tracks) d = std::max(d, tr.endTime());
    return d;
}

} // namespace engine::ui
