/*
 * Random floats from lrand48's shared state; the very largest draws round to exactly 1.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

void seedRandom(long seed) { srand48(seed); }

float randomFraction()
{
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}

float randomMinus1To1() { return randomFraction() * 2.0f - 1.0f; }

} // namespace engine
