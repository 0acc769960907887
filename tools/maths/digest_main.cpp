// Prints the numbers a replay depends on and the C library could change: the
// maths digest, a digest of lrand48's draws, and one of floats written as the
// trace and the replay file write them and read back. Built natively and with
// Emscripten (tests/engine/base/MathsInBrowser.sh), the two must print alike.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    std::uint64_t text = 0xcbf29ce484222325u;
    std::uint32_t bits = 0x12345678u;
    for (int i = 0; i < 100000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float v = static_cast<float>(static_cast<std::int32_t>(bits)) * 0x1p-21f; // about +-1000
        char written[64];
        std::snprintf(written, sizeof written, "%.2f %.9g %g", v, v, static_cast<double>(v) * 0.001);
        float back = std::strtof(std::strchr(written, ' ') + 1, nullptr); // the %.9g one: exact
        for (const char* c = written; *c; ++c) text = (text ^ static_cast<unsigned char>(*c)) * 0x100000001b3u;
        std::uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof backBits);
        text = (text ^ backBits) * 0x100000001b3u;
    }
    std::printf("text %016" PRIx64 "\n", text);
    return 0;
}
