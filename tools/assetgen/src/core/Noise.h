#pragma once
#include <cstdint>

namespace assetgen {

// Gradient noise that repeats every `periodX` by `periodY` lattice cells, so
// a background built from it tiles seamlessly.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : seed_(seed) {}
    /// Noise in about -1..1 at (x, y) in lattice units.
    double at(double x, double y, int periodX, int periodY) const;
    /// Sum of octaves, each twice as fine and `gain` as strong; periods double too.
    double fbm(double x, double y, int periodX, int periodY, int octaves, double gain = 0.5) const;
    /// Ridged variant (sharp creases), 0..1.
    double ridged(double x, double y, int periodX, int periodY, int octaves) const;

private:
    double grad(int ix, int iy, double dx, double dy) const;
    std::uint64_t seed_;
};

} // namespace assetgen
