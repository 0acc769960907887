// Prints the maths digest: built natively and with Emscripten, the two must agree.
#include <cinttypes>
#include <cstdio>

#include "engine/base/MathsDigest.h"

int main()
{
    std::printf("%016" PRIx64 "\n", engine::maths::digestOfResults());
    return 0;
}
