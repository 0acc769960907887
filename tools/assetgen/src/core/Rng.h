#pragma once
#include <cstdint>
#include <string>

namespace assetgen {

// Our own random stream, so every run (and every machine) draws the same art:
// the standard library's distributions are not specified bit for bit.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    /// Seeds from a name, so each frame has its own stable stream.
    explicit Rng(const std::string& name) : Rng(hash(name)) {}

    /// Next 64 random bits (splitmix64).
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    /// Uniform integer in [0, n).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return uniform() < p; }

    /// FNV-1a of a name.
    static std::uint64_t hash(const std::string& s)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
        return h;
    }

private:
    std::uint64_t state_;
};

} // namespace assetgen
