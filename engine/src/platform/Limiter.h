#pragma once
#include <vector>

namespace engine {

// The last stage of the mix: a look-ahead peak limiter. Each frame of the
// input is delayed by the look-ahead, and the gain that reaches it has
// already come down, smoothly over the whole look-ahead, to what keeps its
// peak under the ceiling; afterwards the gain recovers with a slow release.
// So no sample ever passes the ceiling, and loud moments are turned down
// without the click of a hard clip or the pumping of a fast gain.
//
// The peak it watches is the true one: a few frames ahead of the line, the
// waveform is interpolated between the samples (four points a sample), as a
// loudspeaker's converter will draw it, so the peaks between samples stay
// under the ceiling too.
class Limiter {
public:
    /// Frames of interleaved `channels` at `rate`; every buffer is made here, none while limiting.
    Limiter(int rate, int channels, float ceiling, double lookaheadSeconds, double releaseSeconds);

    /// Limits `frames` interleaved frames in place; what comes out is the input of lookahead() frames ago.
    void process(float* samples, int frames);
    /// Frames by which the output lags the input (the look-ahead and the interpolator's reach).
    int lookahead() const { return lookahead_ + kReach - 1; }
    /// The gain applied to the last frame given out (1 when nothing is being turned down).
    float gain() const { return lastGain_; }
    float ceiling() const { return ceiling_; }

    /// Points interpolated between two samples, and the frames the interpolator reads on each side.
    static constexpr int kBetween = 3;
    static constexpr int kReach = 4;

private:
    float frameGain(float peak);
    float truePeak() const;

    int channels_;
    int lookahead_;
    float ceiling_;
    float recover_; // the share of the way back to full gain made each frame
    std::vector<float> recent_;  // the last 2 * kReach frames of input, before the line
    int recentAt_ = 0;
    std::vector<float> delayed_; // the last lookahead frames of input
    std::vector<float> wanted_;  // the gain each of those frames needs on its own
    std::vector<float> held_;    // the released minimum, averaged over the look-ahead
    double heldSum_ = 0;
    float released_ = 1;
    float lastGain_ = 1;
    int at_ = 0; // ring position of the oldest frame
    // Most of a game's mix is silence or under the ceiling. These count the
    // frames since the last sound and since the last frame that needed
    // turning down (each up to the span it covers); once the interpolator's
    // window holds only silence its peak is 0, and once the line holds no need
    // below 1 its minimum is 1, so neither is worked out again.
    int sinceSound_ = 2 * kReach;
    int sinceLimited_ = 0;
};

} // namespace engine
