// Prints the numbers a replay depends on and the C library could change: the
// maths digest and a digest of lrand48's draws. Built natively and with
// Emscripten (tests/engine/base/MathsInBrowser.sh), the two must print alike.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/base/MathsDigest.h"

int main()
{
    std::printf("maths %016" PRIx64 "\n", engine::maths::digestOfResults());
    std::uint64_t draws = 0xcbf29ce484222325u;
    for (long seed : {0L, 1L, 12345L, -7L, 2147483647L, 1735689600L}) {
        srand48(seed);
        for (int i = 0; i < 10000; ++i) draws = (draws ^ static_cast<std::uint64_t>(lrand48())) * 0x100000001b3u;
    }
    std::printf("lrand48 %016" PRIx64 "\n", draws);
    return 0;
}
