#include "platform/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Meter.h"

using engine::Limiter;

namespace {
constexpr int kRate = 44100;
constexpr float kCeiling = 0.8414f;

// A stereo tone at `hz` whose level is `quiet` for the first and last third and `loud` between.
std::vector<float> burst(double hz, float quiet, float loud, double seconds)
{
    auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> s(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        float level = f > frames / 3 && f < 2 * frames / 3 ? loud : quiet;
        float v = level * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(f) / kRate));
        s[2 * f] = v;
        s[2 * f + 1] = -v;
    }
    return s;
}

std::vector<float> limited(std::vector<float> s)
{
    Limiter limiter(kRate, 2, kCeiling, 0.003, 0.25);
    // In odd pieces, as the mixer hands them over.
    for (std::size_t at = 0; at < s.size() / 2;) {
        int n = static_cast<int>(std::min<std::size_t>(777, s.size() / 2 - at));
        limiter.process(s.data() + at * 2, n);
        at += static_cast<std::size_t>(n);
    }
    return s;
}
} // namespace

// Tones near the top of the band peak far between their samples; the
// limiter holds those peaks under its ceiling too.
TEST(Limiter, NothingPassesTheCeilingNotEvenBetweenSamples)
{
    // Out of silence as out of a quiet tone: the look-ahead sees the attack either way.
    for (float quiet : {0.2f, 0.0f})
    for (double hz : {60.0, 1000.0, 9000.0, 15000.0, 19000.0}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz after " << quiet);
        std::vector<float> out = limited(burst(hz, quiet, 4.0f, 1.5));
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, kCeiling);
        EXPECT_LE(soundgen::truePeak(out, 2), -1.0) << "dBTP";
    }
}

TEST(Limiter, UnderTheCeilingTheSoundPassesUntouchedOnlyLater)
{
    std::vector<float> in = burst(440, 0.3f, 0.6f, 0.5);
    std::vector<float> out = limited(in);
    int delay = Limiter(kRate, 2, kCeiling, 0.003, 0.25).lookahead();
    for (std::size_t i = static_cast<std::size_t>(delay) * 2; i < in.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], in[i - static_cast<std::size_t>(delay) * 2]) << "sample " << i;
}

// The gain comes down ahead of a loud passage and goes back up slowly after
// it: no step anywhere, and within 2 % of full level a second later.
TEST(Limiter, TheGainMovesSmoothlyAndRecovers)
{
    std::vector<float> in = burst(200, 0.4f, 3.0f, 3.0);
    Limiter limiter(kRate, 2, kCeiling, 0.003, 0.25);
    float last = 1, largestStep = 0;
    for (std::size_t f = 0; f < in.size() / 2; ++f) {
        limiter.process(in.data() + f * 2, 1);
        largestStep = std::max(largestStep, std::fabs(limiter.gain() - last));
        last = limiter.gain();
    }
    EXPECT_LT(largestStep, 0.01f) << "a step in the gain is a click";
    EXPECT_GT(last, 0.98f) << "back up a second after the loud passage";
}
