#pragma once
#include <cstddef>
#include <vector>

namespace soundgen {

// How a piece of sound measures, as a mastering engineer reads it: its
// loudness (ITU-R BS.1770: K-weighted, gated, in LUFS), its true peak (the
// loudest point of the waveform between the samples too, by four-times
// oversampling, in dBFS), and its offset from the centre line.
struct Reading {
    double seconds = 0;
    double loudness = -70;    // integrated, LUFS (-70: silence)
    double truePeak = -120;   // dBFS
    double samplePeak = -120; // dBFS
    double offset = 0;        // the mean sample, the worse channel (full scale 1)
    double worstSecondOffset = 0; // the largest mean over any whole second, either channel
};

// Reads sound as it comes, in pieces of any size, so an hour's capture needs
// no more memory than a minute's.
class Meter {
public:
    Meter(int channels, int rate);
    /// Interleaved frames, full scale +-1.
    void add(const float* samples, std::size_t frames);
    /// What everything added so far measures.
    Reading reading() const;

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x);
    };
    void weigh(const float* frame);
    void peaks(const float* frame);

    std::size_t channels_;
    int rate_;
    std::size_t frames_ = 0;
    // Loudness: the weighted energy of every tenth of a second.
    std::vector<Biquad> shelf_, cut_;
    std::size_t hopFrames_;
    double hopEnergy_ = 0;
    std::vector<double> hops_;
    // Peaks: the last samples of each channel, for the points between them.
    std::vector<float> recent_;
    std::size_t recentAt_ = 0;
    double truePeak_ = 0, samplePeak_ = 0;
    // Offsets.
    std::vector<double> total_, thisSecond_;
    double worstSecond_ = 0;
};

/// Reads interleaved samples of `channels` at `rate`, full scale +-1.
Reading measure(const std::vector<float>& samples, int channels, int rate);

/// The integrated loudness alone, LUFS.
double loudness(const std::vector<float>& samples, int channels, int rate);
/// The true peak alone, dBFS.
double truePeak(const std::vector<float>& samples, int channels);

} // namespace soundgen
