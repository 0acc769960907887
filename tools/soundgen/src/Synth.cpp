#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "core/Rng.h"

namespace soundgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Phase counts cycles, not radians, and only its fraction matters. The triangle starts at -1,
// crosses 0 at a quarter and peaks at 1 halfway; duty affects the square alone.
double wave(Shape shape, double phase, double duty)
{
    double p = phase - std::floor(phase);
    switch (shape) {
    case Shape::Sine: return std::sin(kTwoPi * p);
    case Shape::Square: return p < duty ? 1.0 : -1.0;
    case Shape::Saw: return 2.0 * p - 1.0;
    case Shape::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }
    return 0;
}

// Attack ramp, hold, then an exponential fall, ending at zero on the last
// sample so no voice ends in a click.
double envelope(double t, double length, double attack, double hold, double release)
{
    if (t < 0 || t >= length) return 0;
    // A zero attack skips the division, but release must be above zero. With attack 0.003, no hold
    // and release 0.05, the level at 0.053 s is 1/e, about 0.37.
    double level = t < attack ? t / attack : t < attack + hold ? 1.0 : std::exp(-(t - attack - hold) / release);
    // Fades the last 4 ms linearly whatever the release has left: 2 ms before the end the factor
    // is 0.5.
    double tail = std::min(1.0, (length - t) / 0.004);
    return level * tail;
}

// Start must not be negative, since the unsigned cast would make it a huge index.
std::size_t firstSample(double start) { return static_cast<std::size_t>(std::lround(start * kRate)); }

std::size_t sampleCount(double length) { return static_cast<std::size_t>(std::lround(length * kRate)); }
} // namespace

Sound Sound::silence(double seconds, int channels)
{
    Sound s;
    s.channels = channels;
    s.samples.assign(sampleCount(seconds) * static_cast<std::size_t>(channels), 0.0f);
    return s;
}

void Sound::add(std::size_t index, float value, float pan, bool wrap)
{
    std::size_t n = frames();
    if (n == 0) return;
    if (index >= n) {
        if (!wrap) return;
        index %= n;
    }
    if (channels == 1) {
        samples[index] += value;
        return;
    }
    // A balance: the centre plays at full level in both, a side turns the other down.
    samples[2 * index] += pan > 0 ? value * (1 - pan) : value;
    samples[2 * index + 1] += pan < 0 ? value * (1 + pan) : value;
}

float Sound::peak() const
{
    float loudest = 0;
    for (float v : samples) loudest = std::max(loudest, std::fabs(v));
    return loudest;
}

void Sound::scale(float k)
{
    for (float& v : samples) v *= k;
}

void Sound::normalize(float target)
{
    float loudest = peak();
    if (loudest > 0) scale(target / loudest);
}

namespace {
// Runs `step(sample, channel state)` over every channel; a loop's filter runs
// twice round, so it is settled where the sound starts again.
template <typename State, typename Step>
void filterChannels(Sound& s, bool loop, Step step)
{
    auto channels = static_cast<std::size_t>(s.channels);
    for (std::size_t c = 0; c < channels; ++c) {
        State state{};
        if (loop)
            for (std::size_t i = c; i < s.samples.size(); i += channels) step(s.samples[i], state);
        for (std::size_t i = c; i < s.samples.size(); i += channels) s.samples[i] = static_cast<float>(step(s.samples[i], state));
    }
}

struct TwoPoles {
    double in = 0, a = 0, b = 0; // the last input and the last outputs of the two stages
};
} // namespace

void Sound::lowPass(double hz, bool loop)
{
    double k = 1.0 - std::exp(-kTwoPi * hz / kRate);
    filterChannels<TwoPoles>(*this, loop, [k](float v, TwoPoles& p) {
        p.a += k * (v - p.a);
        p.b += k * (p.a - p.b);
        return p.b;
    });
}

void Sound::highPass(double hz, bool loop)
{
    // Two one-pole high-passes in a row: each passes the change of its input
    // and lets its own output decay towards zero.
    double k = std::exp(-kTwoPi * hz / kRate);
    filterChannels<TwoPoles>(*this, loop, [k](float v, TwoPoles& p) {
        double first = k * (p.a + v - p.in);
        double second = k * (p.b + first - p.a);
        p.in = v;
        p.a = first;
        p.b = second;
        return second;
    });
}

void Sound::softClip()
{
    for (float& v : samples) v = static_cast<float>(std::tanh(v));
}

void add(Sound& sound, const Tone& tone)
{
    std::size_t first = firstSample(tone.start), n = sampleCount(tone.length);
    double phase = 0;
    double ratio = tone.to / tone.from;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = tone.from * std::pow(ratio, t / tone.length);
        if (tone.vibratoDepth > 0) hz *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        phase += hz / kRate;
        double v = wave(tone.shape, phase, tone.duty) * tone.volume *
                   envelope(t, tone.length, tone.attack, tone.hold, tone.release);
        sound.add(first + i, static_cast<float>(v), static_cast<float>(tone.pan), tone.wrap);
    }
}

void add(Sound& sound, const Noise& noise)
{
    assetgen::Rng rng(noise.seed);
    std::size_t first = firstSample(noise.start), n = sampleCount(noise.length);
    double ratio = noise.to / noise.from;
    double low = 0, lower = 0; // two one-pole stages: a softer, rounder hiss
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double cutoff = noise.from * std::pow(ratio, t / noise.length);
        double k = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        low += k * (rng.range(-1.0, 1.0) - low);
        lower += k * (low - lower);
        double v = lower * 2.0 * noise.volume * envelope(t, noise.length, noise.attack, noise.hold, noise.release);
        sound.add(first + i, static_cast<float>(v), static_cast<float>(noise.pan), noise.wrap);
    }
}

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace soundgen
