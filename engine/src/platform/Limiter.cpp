#include "platform/Limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Maths.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kTaps = 2 * Limiter::kReach;

// Windowed-sinc weights of the 2 * kReach samples around each point between
// the middle two of them.
struct Interpolator {
    float weight[Limiter::kBetween][kTaps];
    Interpolator()
    {
        for (int p = 0; p < Limiter::kBetween; ++p) {
            double at = (p + 1.0) / (Limiter::kBetween + 1); // past the sample before the middle
            for (int k = 0; k < kTaps; ++k) {
                double x = at + Limiter::kReach - 1 - k; // distance from sample k
                double sinc = maths::sin(kPi * x) / (kPi * x);
                double window = maths::cos(kPi * x / (2 * Limiter::kReach + 1));
                weight[p][k] = static_cast<float>(sinc * window * window);
            }
        }
    }
};
const Interpolator kInterpolator;
} // namespace

Limiter::Limiter(int rate, int channels, float ceiling, double lookaheadSeconds, double releaseSeconds)
    : channels_(std::max(1, channels)),
      lookahead_(std::max(1, static_cast<int>(std::lround(lookaheadSeconds * rate)))),
      ceiling_(ceiling),
      recover_(static_cast<float>(1.0 - maths::exp(-1.0 / (releaseSeconds * rate)))),
      recent_(static_cast<std::size_t>(kTaps * channels_), 0.0f),
      delayed_(static_cast<std::size_t>(lookahead_ * channels_), 0.0f),
      wanted_(static_cast<std::size_t>(lookahead_), 1.0f),
      held_(static_cast<std::size_t>(lookahead_), 1.0f),
      heldSum_(lookahead_), sinceLimited_(lookahead_)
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
    float lineLeast = sinceLimited_ >= lookahead_ ? 1.0f : *std::min_element(wanted_.begin(), wanted_.end());
    float needed = std::min(wanted, lineLeast);
    wanted_[static_cast<std::size_t>(at_)] = wanted;
    sinceLimited_ = wanted < 1.0f ? 0 : std::min(sinceLimited_ + 1, lookahead_);
    released_ = needed < released_ ? needed : released_ + (needed - released_) * recover_;
    heldSum_ += released_ - held_[static_cast<std::size_t>(at_)];
    held_[static_cast<std::size_t>(at_)] = released_;
    return std::min(1.0f, static_cast<float>(heldSum_ / lookahead_));
}

// The peak of the frame kReach frames back: the sample itself and the
// waveform between it and the one before, read from the frames on both sides.
float Limiter::truePeak() const
{
    float peak = 0;
    for (int c = 0; c < channels_; ++c) {
        auto sample = [&](int k) {
            int slot = (recentAt_ + k) % kTaps; // k = 0 the oldest
            return recent_[static_cast<std::size_t>(slot * channels_ + c)];
        };
        peak = std::max(peak, std::fabs(sample(kReach)));
        for (int p = 0; p < kBetween; ++p) {
            float v = 0;
            for (int k = 0; k < kTaps; ++k) v += kInterpolator.weight[p][k] * sample(k);
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

void Limiter::process(float* samples, int frames)
{
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        // The frame enters the interpolator's window; the one kReach back leaves it for the line.
        float* fresh = &recent_[static_cast<std::size_t>(recentAt_ * channels_)];
        std::copy(frame, frame + channels_, fresh);
        recentAt_ = (recentAt_ + 1) % kTaps;
        const float* entering = &recent_[static_cast<std::size_t>((recentAt_ + kReach) % kTaps * channels_)];
        bool silent = std::all_of(frame, frame + channels_, [](float v) { return v == 0.0f; });
        sinceSound_ = silent ? std::min(sinceSound_ + 1, kTaps) : 0;
        float gain = frameGain(sinceSound_ >= kTaps ? 0.0f : truePeak());
        // The oldest frame of the line goes out; the new one takes its place.
        float* line = &delayed_[static_cast<std::size_t>(at_ * channels_)];
        for (int c = 0; c < channels_; ++c) {
            float out = line[c] * gain;
            line[c] = entering[c];
            frame[c] = std::clamp(out, -ceiling_, ceiling_);
        }
        lastGain_ = gain;
        at_ = (at_ + 1) % lookahead_;
    }
}

} // namespace engine
