/*
 * Runs the maths functions over generated arguments and folds the bits of each result into one
 * 64-bit hash. Arguments supplies the inputs and Digest takes the outputs, both starting from
 * fixed states. The order of draws and of additions is part of the result, so reordering, adding
 * or removing a call changes the final number.
 */
#include "engine/base/MathsDigest.h"

#include <cstring>

#include "engine/base/Maths.h"

namespace engine::maths {
namespace {

struct Digest {
    std::uint64_t value = 0xcbf29ce484222325u;
    void add(std::uint64_t bits)
    {
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i) {
            value ^= (bits >> (8 * i)) & 0xff;
            value *= 0x100000001b3u;
        }
    }
    void add(double v)
    {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        add(b);
    }
    void add(float v)
    {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        add(std::uint64_t{b});
    }
};

/// Arguments from raw bits: a chosen exponent range and random significand.
struct Arguments {
    std::uint64_t state = 0x2545f4914f6cdd1du;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double between(int lowExp, int highExp)
    {
        std::uint64_t r = next();
        // The upper exponent is exclusive: between(-12, 4) has a remainder of 0 to 15, a biased
        // exponent of 1011 to 1026, and so magnitudes from 2^-12 to just under 2^4.
        auto exponent = static_cast<std::uint64_t>(lowExp + 1023 + static_cast<int>(r % static_cast<std::uint64_t>(highExp - lowExp)));
        std::uint64_t bits = (r & 0x8000000000000000u) | (exponent << 52) | (next() >> 12);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};

} // namespace

std::uint64_t digestOfResults()
{
    Digest d;
    Arguments a;
    for (int i = 0; i < 20000; ++i) {
        double wide = a.between(-30, 1000), near = a.between(-12, 4), unit = a.between(-40, 0);
        double s, c;
        sincos(wide, &s, &c);
        d.add(s);
        d.add(c);
        d.add(sin(near));
        d.add(cos(near));
        d.add(tan(near));
        d.add(atan(wide));
        d.add(atan2(near, a.between(-12, 4)));
        d.add(asin(unit));
        d.add(acos(unit));
        d.add(exp(a.between(-8, 10)));
        // A negative argument would give NaN, whose bits need not agree between platforms.
        d.add(log(wide < 0 ? -wide : wide));
        d.add(pow(near < 0 ? -near : near, a.between(-6, 6)));
        auto f = static_cast<float>(near), g = static_cast<float>(a.between(-12, 4));
        d.add(sin(f));
        d.add(cos(f));
        d.add(tan(f));
        d.add(atan(f));
        d.add(atan2(f, g));
        d.add(asin(static_cast<float>(unit)));
        d.add(acos(static_cast<float>(unit)));
        d.add(exp(f));
        d.add(log(g < 0 ? -g : g));
        d.add(pow(f < 0 ? -f : f, static_cast<float>(a.between(-6, 3))));
    }
    return d.value;
}

} // namespace engine::maths
