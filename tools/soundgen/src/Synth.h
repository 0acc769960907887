#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

/// Samples per second of every sound the generator writes.
constexpr int kRate = 44100;

// A sound being built, mono (effects: the game places them) or stereo (music,
// interleaved left, right): samples in [-1, 1], added into as voices are laid down.
struct Sound {
    std::vector<float> samples;
    int channels = 1;

    /// A silent sound of `seconds` with `channels` (1 or 2).
    static Sound silence(double seconds, int channels = 1);
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
    /// Adds a sample at frame `index`, placed by `pan` (-1 left .. 1 right) in a
    /// stereo sound; past the end it wraps round when `wrap`, else it is dropped.
    void add(std::size_t index, float value, float pan, bool wrap);
    /// Scales so the loudest sample reaches `peak`.
    void normalize(float peak);
    /// Gentle saturation: loud sums round off instead of clipping.
    void softClip();
    /// Two-pole low-pass at `hz`: takes the fizz off raw square and saw waves.
    /// Runs twice round for a loop, so the filter is settled where the track starts again.
    void lowPass(double hz, bool loop);
    /// Two-pole high-pass at `hz`: takes out the offset that square waves of
    /// uneven duty and falling pitches leave, so every sound is centred.
    void highPass(double hz, bool loop);
    /// Multiplies every sample.
    void scale(float k);
    /// The loudest sample.
    float peak() const;
};

enum class Shape { Sine, Square, Saw, Triangle };

// One pitched voice: a shape whose frequency glides exponentially from `from`
// to `to` Hz over its length, with an attack, a hold and an exponential
// release, an optional vibrato and a square's duty cycle.
struct Tone {
    Shape shape = Shape::Sine;
    double start = 0;  // seconds into the sound
    double length = 0.1;
    double from = 440, to = 440;
    double volume = 0.5;
    double attack = 0.003;
    double release = 0.05; // time constant of the fade after the hold
    double hold = 0;       // seconds at full volume after the attack
    double vibratoHz = 0, vibratoDepth = 0; // depth as a fraction of the pitch
    double duty = 0.5;
    bool wrap = false; // spill past the end into the beginning (loops)
    double pan = 0;    // -1 left .. 1 right, in a stereo sound
};

// Noise through a low-pass filter whose cutoff glides from `from` to `to` Hz,
// with the same envelope as a tone.
struct Noise {
    double start = 0;
    double length = 0.2;
    double from = 8000, to = 8000;
    double volume = 0.5;
    double attack = 0.002;
    double release = 0.1;
    double hold = 0;
    std::uint64_t seed = 1;
    bool wrap = false;
    double pan = 0;
};

/// Lays a voice into the sound.
void add(Sound& sound, const Tone& tone);
void add(Sound& sound, const Noise& noise);

/// Frequency of a MIDI note (69 = A4 = 440 Hz).
double noteHz(int midi);

} // namespace soundgen
