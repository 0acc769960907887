/*
 * Computes repeatable noise from a seed and a position. The basic sample blends the slopes of four
 * lattice corners, each hashed from its wrapped indices, and the two layered forms sum such
 * samples at doubling frequency. Nothing is changed by a call, so order does not matter.
 */
#include "core/Noise.h"

#include <cmath>

namespace assetgen {

namespace {
std::uint64_t mixBits(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The remainder of a negative index is negative, hence the second step: -1 with period 4 gives 3.
// A period of 0 means no repeat.
int wrap(int i, int p) { return p > 0 ? ((i % p) + p) % p : i; }
} // namespace

double Noise::grad(int ix, int iy, double dx, double dy) const
{
    std::uint64_t h = mixBits(seed_ ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) * 0x9E3779B97F4A7C15ull) ^
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(iy)) * 0xC2B2AE3D27D4EB4Full));
    double a = static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0) * 2 * M_PI;
    return std::cos(a) * dx + std::sin(a) * dy;
}

double Noise::at(double x, double y, int px, int py) const
{
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // Only the hashed indices wrap; the distances do not. With period 4, cell 3 takes its right
    // corners from column 0.
    int xa = wrap(x0, px), xb = wrap(x0 + 1, px), ya = wrap(y0, py), yb = wrap(y0 + 1, py);
    double n00 = grad(xa, ya, fx, fy), n10 = grad(xb, ya, fx - 1, fy);
    double n01 = grad(xa, yb, fx, fy - 1), n11 = grad(xb, yb, fx - 1, fy - 1);
    double u = fade(fx), v = fade(fy);
    double a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    return (a + (b - a) * v) * 1.41421356;
}

double Noise::fbm(double x, double y, int px, int py, int octaves, double gain) const
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * at(x, y, px, py);
        norm += amp;
        amp *= gain;
        x *= 2; y *= 2;
        // The period doubles with the coordinates, so finer octaves repeat over the same tile.
        px = px > 0 ? px * 2 : 0;
        py = py > 0 ? py * 2 : 0;
    }
    return sum / norm;
}

double Noise::ridged(double x, double y, int px, int py, int octaves) const
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Creases peak where the noise crosses zero.
        double n = 1 - std::fabs(at(x, y, px, py));
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5;
        x *= 2; y *= 2;
        px = px > 0 ? px * 2 : 0;
        py = py > 0 ? py * 2 : 0;
    }
    return sum / norm;
}

} // namespace assetgen
