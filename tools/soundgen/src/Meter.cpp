#include "Meter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace soundgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kSilence = -70;        // the absolute gate, LUFS
constexpr double kRelativeGate = -10;   // LU under the ungated mean
constexpr double kBlockSeconds = 0.4;
constexpr double kHopSeconds = 0.1;     // blocks overlap by three quarters
constexpr int kOversample = 4;
constexpr int kTapsPerPhase = 12;

double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -120; }

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting (a shelf for the head, a high-pass for
// the lowest bass), from their analogue prototypes at any sample rate.
Biquad headShelf(int rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad bassCut(int rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(kPi * f0 / rate);
    double a0 = 1 + k / q + k * k;
    return Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-20)); }

// A windowed-sinc interpolator for the samples between the samples.
std::vector<double> interpolator()
{
    int taps = kOversample * kTapsPerPhase;
    std::vector<double> h(static_cast<std::size_t>(taps));
    double centre = (taps - 1) / 2.0;
    for (int i = 0; i < taps; ++i) {
        double x = (i - centre) / kOversample;
        double sinc = x == 0 ? 1 : std::sin(kPi * x) / (kPi * x);
        double window = 0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / taps);
        h[static_cast<std::size_t>(i)] = sinc * window;
    }
    return h;
}
} // namespace

double loudness(const std::vector<float>& samples, int channels, int rate)
{
    auto ch = static_cast<std::size_t>(channels);
    std::size_t frames = samples.size() / ch;
    auto hop = static_cast<std::size_t>(kHopSeconds * rate);
    std::size_t hopsPerBlock = static_cast<std::size_t>(kBlockSeconds / kHopSeconds + 0.5);
    // The weighted energy of each hop, summed over the channels.
    std::vector<double> hops;
    std::vector<Biquad> shelf(ch, headShelf(rate)), cut(ch, bassCut(rate));
    double energy = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < ch; ++c) {
            double v = cut[c].run(shelf[c].run(samples[f * ch + c]));
            energy += v * v;
        }
        if ((f + 1) % hop == 0) {
            hops.push_back(energy);
            energy = 0;
        }
    }
    std::vector<double> blocks;
    for (std::size_t i = 0; i + hopsPerBlock <= hops.size(); ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < hopsPerBlock; ++j) sum += hops[i + j];
        blocks.push_back(sum / static_cast<double>(hop * hopsPerBlock));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (blockLoudness(b) > gate) sum += b, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    double ungated = gatedMean(kSilence);
    if (ungated <= 0) return kSilence;
    return blockLoudness(gatedMean(std::max(kSilence, blockLoudness(ungated) + kRelativeGate)));
}

double truePeak(const std::vector<float>& samples, int channels)
{
    static const std::vector<double> h = interpolator();
    auto ch = static_cast<std::size_t>(channels);
    std::size_t frames = samples.size() / ch;
    double peak = 0;
    for (std::size_t c = 0; c < ch; ++c)
        for (std::size_t f = 0; f < frames; ++f) {
            peak = std::max(peak, static_cast<double>(std::fabs(samples[f * ch + c])));
            for (int phase = 1; phase < kOversample; ++phase) {
                double v = 0;
                for (int k = 0; k < kTapsPerPhase; ++k) {
                    long at = static_cast<long>(f) + kTapsPerPhase / 2 - k;
                    if (at < 0 || at >= static_cast<long>(frames)) continue;
                    v += h[static_cast<std::size_t>(k * kOversample + phase)] * samples[static_cast<std::size_t>(at) * ch + c];
                }
                peak = std::max(peak, std::fabs(v));
            }
        }
    return decibels(peak);
}

Reading measure(const std::vector<float>& samples, int channels, int rate)
{
    Reading r;
    auto ch = static_cast<std::size_t>(channels);
    std::size_t frames = samples.size() / ch;
    r.seconds = static_cast<double>(frames) / rate;
    r.loudness = loudness(samples, channels, rate);
    r.truePeak = truePeak(samples, channels);
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    r.samplePeak = decibels(peak);
    auto second = static_cast<std::size_t>(rate);
    for (std::size_t c = 0; c < ch; ++c) {
        double total = 0, thisSecond = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            double v = samples[f * ch + c];
            total += v;
            thisSecond += v;
            if ((f + 1) % second == 0) {
                r.worstSecondOffset = std::max(r.worstSecondOffset, std::fabs(thisSecond / static_cast<double>(second)));
                thisSecond = 0;
            }
        }
        if (frames) r.offset = std::max(r.offset, std::fabs(total / static_cast<double>(frames)));
    }
    return r;
}

} // namespace soundgen
