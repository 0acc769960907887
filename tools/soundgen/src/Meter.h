#pragma once
#include <vector>

namespace soundgen {

// How a piece of sound measures, as a mastering engineer reads it: its
// loudness (ITU-R BS.1770: K-weighted, gated, in LUFS), its true peak (the
// loudest point of the waveform between the samples too, by four-times
// oversampling, in dBFS), and its offset from the centre line.
struct Reading {
    double seconds = 0;
    double loudness = -70;   // integrated, LUFS (-70 and below: silence)
    double truePeak = -120;  // dBFS
    double samplePeak = -120; // dBFS
    double offset = 0;       // the mean sample, the worse channel (full scale 1)
    double worstSecondOffset = 0; // the largest mean over any whole second
};

/// Reads interleaved samples of `channels` at `rate`, full scale +-1.
Reading measure(const std::vector<float>& samples, int channels, int rate);

/// The integrated loudness alone, LUFS.
double loudness(const std::vector<float>& samples, int channels, int rate);
/// The true peak alone, dBFS.
double truePeak(const std::vector<float>& samples, int channels);

} // namespace soundgen
