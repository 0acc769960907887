#pragma once
#include <cstdint>

// The pilot's own dice (splitmix64), apart from the game's generator: its
// choices repeat exactly for one seed and never shift the game's draws.
class PilotRandom {
public:
    explicit PilotRandom(uint64_t seed) : state_(seed) {}

    /// The next 64 random bits.
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double fraction() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform whole number in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    /// True with probability p.
    bool chance(double p) { return fraction() < p; }

private:
    uint64_t state_;
};
