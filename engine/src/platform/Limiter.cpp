#include "platform/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int rate, int channels, float ceiling, double lookaheadSeconds, double releaseSeconds)
    : channels_(std::max(1, channels)),
      lookahead_(std::max(1, static_cast<int>(std::lround(lookaheadSeconds * rate)))),
      ceiling_(ceiling),
      recover_(static_cast<float>(1.0 - std::exp(-1.0 / (releaseSeconds * rate)))),
      delayed_(static_cast<std::size_t>(lookahead_ * channels_), 0.0f),
      wanted_(static_cast<std::size_t>(lookahead_), 1.0f),
      held_(static_cast<std::size_t>(lookahead_), 1.0f),
      heldSum_(lookahead_)
{
}

// The gain for the frame now leaving the delay line, given the peak of the
// frame now entering it. The gain a frame needs is held for the whole
// look-ahead (the minimum over the frames in the line), released slowly
// upwards, and averaged over the look-ahead: every value in that average was
// held while the leaving frame was in the line, so the average is never above
// what the leaving frame needs, and it moves smoothly.
float Limiter::frameGain(float peak)
{
    // The line still holds the leaving frame's own need at this position.
    float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    float needed = std::min(wanted, *std::min_element(wanted_.begin(), wanted_.end()));
    wanted_[static_cast<std::size_t>(at_)] = wanted;
    released_ = needed < released_ ? needed : released_ + (needed - released_) * recover_;
    heldSum_ += released_ - held_[static_cast<std::size_t>(at_)];
    held_[static_cast<std::size_t>(at_)] = released_;
    return std::min(1.0f, static_cast<float>(heldSum_ / lookahead_));
}

void Limiter::process(float* samples, int frames)
{
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        float gain = frameGain(peak);
        // The oldest frame of the line goes out; the new one takes its place.
        float* line = &delayed_[static_cast<std::size_t>(at_ * channels_)];
        for (int c = 0; c < channels_; ++c) {
            float out = line[c] * gain;
            line[c] = frame[c];
            frame[c] = std::clamp(out, -ceiling_, ceiling_);
        }
        lastGain_ = gain;
        at_ = (at_ + 1) % lookahead_;
    }
}

} // namespace engine
