/*
 * Measures the loudness, peaks and offset of interleaved sound while it streams past. Meter::add
 * sends each frame through weigh, which filters it and banks its energy by tenths of a second, and
 * through peaks, which looks between the samples, then sums it for the offsets. Filter histories,
 * the ring of recent samples and the frame count carry over between calls, so frames must arrive
 * in order. Meter::reading works the totals out without changing them, so it can be called midway
 * and adding can go on.
 */
#include "Meter.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSilence = -70;      // the absolute gate, LUFS
constexpr double kRelativeGate = -10; // LU under the mean of the blocks above silence
constexpr double kHopSeconds = 0.1;
constexpr std::size_t kHopsPerBlock = 4; // 400 ms blocks overlapping by three quarters
constexpr int kOversample = 4;
constexpr std::size_t kTaps = 12; // input samples each point between samples is read from

double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -120; }

// The floor keeps the logarithm finite: a block of zeros reads about -200.7, far below the silence
// gate.
double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-20)); }

// Windowed-sinc weights of the kTaps samples around each of the points
// between the middle two (a quarter, a half and three quarters of the way).
struct Interpolator {
    double weight[kOversample - 1][kTaps];
    Interpolator()
    {
        for (int p = 1; p < kOversample; ++p)
            for (std::size_t k = 0; k < kTaps; ++k) {
                // Distance in samples from the point to tap k: for p = 1, tap 5 is 0.25 away and
                // tap 6 is -0.75. It is never a whole number, so the sinc below never divides by
                // zero.
                double x = static_cast<double>(p) / kOversample + static_cast<double>(kTaps / 2 - 1) - static_cast<double>(k);
                double sinc = std::sin(kPi * x) / (kPi * x);
                double window = std::cos(kPi * x / (kTaps + 1));
                weight[p - 1][k] = sinc * window * window;
            }
    }
};
const Interpolator kInterpolator;
} // namespace

double Meter::Biquad::run(double x)
{
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

Meter::Meter(int channels, int rate)
    : channels_(static_cast<std::size_t>(std::max(1, channels))), rate_(rate),
      hopFrames_(static_cast<std::size_t>(kHopSeconds * rate)), recent_(kTaps * channels_, 0.0f),
      total_(channels_, 0.0), thisSecond_(channels_, 0.0)
{
    // The two stages of the K-weighting, a shelf for the head and a cut of
    // the lowest bass, from their analogue prototypes at this rate.
    double k = std::tan(kPi * 1681.974450955533 / rate), q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
                 (1 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    // The weights 1, -2, 1 sum to zero, so a constant offset adds nothing to the loudness once the
    // filter settles.
    Biquad cut{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    shelf_.assign(channels_, shelf);
    cut_.assign(channels_, cut);
}

void Meter::weigh(const float* frame)
{
    for (std::size_t c = 0; c < channels_; ++c) {
        double v = cut_[c].run(shelf_[c].run(frame[c]));
        hopEnergy_ += v * v;
    }
    // add() raises frames_ only after this call, hence the + 1. An unfinished hop stays in
    // hopEnergy_ and is not counted in the loudness.
    if ((frames_ + 1) % hopFrames_ == 0) {
        hops_.push_back(hopEnergy_);
        hopEnergy_ = 0;
    }
}

// The new frame joins the window; the points between the window's middle two
// samples are drawn.
void Meter::peaks(const float* frame)
{
    std::copy(frame, frame + channels_, &recent_[recentAt_ * channels_]);
    recentAt_ = (recentAt_ + 1) % kTaps;
    for (std::size_t c = 0; c < channels_; ++c) {
        samplePeak_ = std::max(samplePeak_, static_cast<double>(std::fabs(frame[c])));
        for (const auto& weights : kInterpolator.weight) {
            double v = 0;
            // recentAt_ has already moved on to the oldest sample, so k runs from oldest to
            // newest, as the weights expect.
            for (std::size_t k = 0; k < kTaps; ++k) v += weights[k] * recent_[((recentAt_ + k) % kTaps) * channels_ + c];
            truePeak_ = std::max(truePeak_, std::fabs(v));
        }
    }
}

void Meter::add(const float* samples, std::size_t frames)
{
    auto second = static_cast<std::size_t>(rate_);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = samples + f * channels_;
        weigh(frame);
        peaks(frame);
        for (std::size_t c = 0; c < channels_; ++c) {
            total_[c] += frame[c];
            thisSecond_[c] += frame[c];
        }
        ++frames_;
        if (frames_ % second == 0)
            for (double& s : thisSecond_) {
                worstSecond_ = std::max(worstSecond_, std::fabs(s / static_cast<double>(second)));
                s = 0;
            }
    }
}

Reading Meter::reading() const
{
    Reading r;
    r.seconds = static_cast<double>(frames_) / rate_;
    std::vector<double> blocks;
    for (std::size_t i = 0; i + kHopsPerBlock <= hops_.size(); ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < kHopsPerBlock; ++j) sum += hops_[i + j];
        // The energy is summed over the channels but divided by frames alone, so the same signal
        // on two channels reads about 3 LU above one.
        blocks.push_back(sum / static_cast<double>(hopFrames_ * kHopsPerBlock));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (blockLoudness(b) > gate) sum += b, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    double ungated = gatedMean(kSilence);
    // Gated twice: if the blocks above silence average -20, only those above -30 count. With no
    // such block, as in sound under 0.4 s, the result is -70.
    r.loudness = ungated > 0 ? blockLoudness(gatedMean(std::max(kSilence, blockLoudness(ungated) + kRelativeGate))) : kSilence;
    r.samplePeak = decibels(samplePeak_);
    // The interpolated points skip the samples themselves, so the sample peak serves as the lower
    // bound.
    r.truePeak = decibels(std::max(truePeak_, samplePeak_));
    for (double t : total_) r.offset = std::max(r.offset, frames_ ? std::fabs(t / static_cast<double>(frames_)) : 0.0);
    r.worstSecondOffset = worstSecond_;
    return r;
}

Reading measure(const std::vector<float>& samples, int channels, int rate)
{
    Meter meter(channels, rate);
    // The division drops an incomplete last frame: 7 stereo samples make 3 frames.
    meter.add(samples.data(), samples.size() / static_cast<std::size_t>(std::max(1, channels)));
    return meter.reading();
}

double loudness(const std::vector<float>& samples, int channels, int rate) { return measure(samples, channels, rate).loudness; }

// The rate given here does not matter, since the peaks are found without it.
double truePeak(const std::vector<float>& samples, int channels) { return measure(samples, channels, 44100).truePeak; }

} // namespace soundgen
