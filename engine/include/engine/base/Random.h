#pragma once

namespace engine {

/// Seeds the shared generator (the host calls it once at start).
void seedRandom(long seed);
/// lrand48's 31-bit result in single precision times 2^-31: [0, 1], where the
/// largest results may round to exactly 1.
float randomFraction();
/// 2 * randomFraction() - 1.
float randomMinus1To1();

} // namespace engine
