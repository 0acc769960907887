#include "engine/base/Maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__FAST_MATH__)
#error "Maths.cpp must not be built with -ffast-math: its results would depend on the compiler"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "Maths.cpp needs double arithmetic rounded to double (SSE2 or WebAssembly, not x87)"
#endif
// Even where a build forgets -ffp-contract=off (cmake/FloatingPoint.cmake).
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// Everything below is plain IEEE double arithmetic (additions, products,
// quotients, square roots, conversions), which every platform rounds alike as
// long as the compiler neither fuses a product into an addition nor
// reassociates: the engine and the game build with -ffp-contract=off and
// without -ffast-math. Precision beyond a double comes from error-free
// transformations (the exact error of a sum or a product as a second double),
// and the reduction of large arguments of sin and cos from the bits of 2/pi
// in integer arithmetic. The constant tables come from tools/maths/constants.py.

namespace engine::maths {
namespace {

/// A value carried as hi + lo, |lo| at most about half a unit in hi's last place.
struct DD {
    double hi, lo;
};

// 2/pi in 64-bit words after a zero word: bits 2^-1 .. 2^-1536
constexpr std::uint64_t kTwoOverPiBits[] = {
    0x0000000000000000, 0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041,
    0xfe5163abdebbc561, 0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e,
    0xe88235f52ebb4484, 0xe99c7026b45f7e41, 0x3991d639835339f4, 0x9c845f8bbdf9283b,
    0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d,
    0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab,
    0xf0cfbc209af4361d, 0xa9e391615ee61b08, 0x6599855f14a06840, 0x8dffd8804d732731,
    0x06061556ca73a8c9,
};
constexpr DD kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DD kPiDD = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1, kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kLn2By32Hi = 0x1.62e42fefa0000p-6, kLn2By32Lo = 0x1.cf79abc9e3b3ap-45;
constexpr double k32ByLn2 = 0x1.71547652b82fep+5;
constexpr DD kTwoToJBy32[32] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
};
constexpr double kAtanCentre[14] = {
    0x0.0p+0, 0x1.005577854df01p-4, 0x1.01577af1511a5p-3, 0x1.84906f1132568p-3, 0x1.05785a43c4c56p-2, 0x1.4ad71ed51ce39p-2, 0x1.9312d859bf8b0p-2, 0x1.def49eaab37a1p-2, 0x1.17b4f5bf3474ap-1, 0x1.42c8ba0e9537ap-1, 0x1.7166689d41ef0p-1, 0x1.a46cb2be6a0b2p-1, 0x1.dcfa36110eeecp-1, 0x1.0e442aa4c1ea0p+0,
};
constexpr DD kAtanOfCentre[14] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.0000000000000p-4, 0x1.f1685bb434f75p-58},
    {0x1.0000000000000p-3, 0x1.f3c1fff19cf92p-59},
    {0x1.8000000000000p-3, -0x1.16e5b3c965136p-60},
    {0x1.0000000000000p-2, 0x1.832d93ebe8f3dp-58},
    {0x1.4000000000000p-2, 0x1.8f1b11e1d9461p-56},
    {0x1.8000000000000p-2, 0x1.9e6857b520d09p-57},
    {0x1.c000000000000p-2, -0x1.d5caa84d12d31p-57},
    {0x1.0000000000000p-1, -0x1.9d5e62a0f2360p-56},
    {0x1.2000000000000p-1, 0x1.90dcd4f95ee92p-57},
    {0x1.4000000000000p-1, 0x1.49093c7299253p-55},
    {0x1.6000000000000p-1, 0x1.638e839038848p-57},
    {0x1.8000000000000p-1, 0x1.0b95296cfb822p-57},
    {0x1.a000000000000p-1, 0x1.0ffc83c09f5d0p-56},
};
constexpr double kAtanBound[13] = {
    0x1.00155777aec08p-5, 0x1.8121042019d39p-4, 0x1.42a13df7bb968p-3, 0x1.c7490a1d1e12dp-3, 0x1.27d78b40b7704p-2, 0x1.6e8d85a6493e1p-2, 0x1.b8811e4d009c3p-2, 0x1.03461f08a685dp-1, 0x1.2cd98fea0ab88p-1, 0x1.5999a9e0f5129p-1, 0x1.8a4c52ca75a77p-1, 0x1.bfed7cca66b49p-1, 0x1.fbc511df5917fp-1,
};

// Taylor coefficients of sin (odd) and cos (even): (-1)^k / n!.
constexpr double kSin[] = {-0x1.5555555555555p-3, 0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13,
                           0x1.71de3a556c734p-19, -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
                           -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49};
constexpr double kCos[] = {0x1.5555555555555p-5,  -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
                           -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,  -0x1.93974a8c07c9dp-37,
                           0x1.ae7f3e733b81fp-45,  -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62};
// exp(r) - 1 - r = r^2 (1/2! + r/3! + ...).
constexpr double kExp[] = {0x1.0000000000000p-1, 0x1.5555555555555p-3, 0x1.5555555555555p-5,
                           0x1.1111111111111p-7, 0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13};
// atan(t) = t (1 - t^2/3 + t^4/5 - ...).
constexpr double kAtan[] = {-0x1.5555555555555p-2, 0x1.999999999999ap-3, -0x1.2492492492492p-3,
                            0x1.c71c71c71c71cp-4,  -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4,
                            -0x1.1111111111111p-4};
// log(1+f) = 2 atanh(s) = 2 (s + s^3/3 + s^5 (1/5 + s^2/7 + ...)), s = f / (2 + f).
constexpr double kAtanh[] = {0x1.999999999999ap-3, 0x1.2492492492492p-3,
                             0x1.c71c71c71c71cp-4, 0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4,
                             0x1.1111111111111p-4, 0x1.e1e1e1e1e1e1ep-5, 0x1.af286bca1af28p-5,
                             0x1.8618618618618p-5, 0x1.642c8590b2164p-5, 0x1.47ae147ae147bp-5};

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kExpOverflow = 0x1.62e42fefa39efp+9;   // ln(largest double)
constexpr double kExpUnderflow = -0x1.75p+9;        // below ln(smallest subnormal / 2)
constexpr double kSqrtTwo = 0x1.6a09e667f3bcdp+0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <std::size_t N>
double horner(const double (&c)[N], double z)
{
    double p = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) p = c[i] + z * p;
    return p;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double fromBits(std::uint64_t b)
{
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

bool isFinite(double x) { return ((bitsOf(x) >> 52) & 0x7ff) != 0x7ff; }
bool isNaN(double x) { return x != x; }

/// 2^n for -1022 <= n <= 1023, exactly.
double twoTo(int n) { return fromBits(static_cast<std::uint64_t>(n + 1023) << 52); }

/// x * 2^n with a single rounding (only where the result is subnormal).
double scaled(double x, int n)
{
    for (int i = 0; i < 2 && n > 1023; ++i) {
        x *= 0x1p1023;
        n -= 1023;
    }
    // Steps down keep 53 spare bits, so only the last product rounds.
    for (int i = 0; i < 2 && n < -1022; ++i) {
        x *= 0x1p-969;
        n += 969;
    }
    if (n > 1023) n = 1023;
    if (n < -1022) n = -1022;
    return x * twoTo(n);
}

DD twoSum(double a, double b)
{
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

/// For |a| >= |b| (or a == 0).
DD fastTwoSum(double a, double b)
{
    double s = a + b;
    return {s, b - (s - a)};
}

/// Splits a into two halves of 26 bits each (Veltkamp); |a| below 2^995.
void split(double a, double& hi, double& lo)
{
    double c = 134217729.0 * a;
    hi = c - (c - a);
    lo = a - hi;
}

/// The product and its exact rounding error (Dekker); no fused multiply-add needed.
DD twoProduct(double a, double b)
{
    double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD divide(DD a, DD b)
{
    double q = a.hi / b.hi;
    DD p = twoProduct(q, b.hi);
    double rest = ((a.hi - p.hi) - p.lo + a.lo - q * b.lo) / b.hi;
    return fastTwoSum(q, rest);
}

DD negated(DD a) { return {-a.hi, -a.lo}; }

/// a - b for double-doubles of like size.
DD minus(DD a, DD b)
{
    DD s = twoSum(a.hi, -b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo - b.lo));
}

// --- sin, cos, tan ----------------------------------------------------------

/// 64 x 64 -> 128-bit product in 32-bit pieces (no 128-bit type needed).
void multiply64(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo)
{
    std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    lo = (middle << 32) | (p00 & 0xffffffffu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

/// 64 bits of 2/pi starting at table bit `position` (bit 0 = the top of word 0).
std::uint64_t twoOverPiWord(int position)
{
    int word = position / 64, offset = position % 64;
    if (offset == 0) return kTwoOverPiBits[word];
    return (kTwoOverPiBits[word] << offset) | (kTwoOverPiBits[word + 1] >> (64 - offset));
}

/// For finite ax >= pi/4: ax = n * pi/2 + r with |r| <= pi/4; returns n mod 4.
/// ax = m * 2^e; only the bits of 2/pi from 2^(1-e) on matter modulo 4, and
/// 192 of them give r to far better than a double.
int reduceHalfPi(double ax, DD& r)
{
    std::uint64_t bits = bitsOf(ax);
    int e = static_cast<int>(bits >> 52) - 1075;
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    int position = (e - 1) + 63; // bit 2^-i of 2/pi sits at position i + 63
    std::uint64_t w2 = twoOverPiWord(position), w1 = twoOverPiWord(position + 64),
                  w0 = twoOverPiWord(position + 128);
    // (m * window) mod 2^192 = ax * 2/pi mod 4, scaled by 2^190.
    std::uint64_t h0, p0, h1, p1;
    multiply64(m, w0, h0, p0);
    multiply64(m, w1, h1, p1);
    p1 += h0;
    std::uint64_t p2 = m * w2 + h1 + (p1 < h0 ? 1 : 0);
    int n = static_cast<int>(p2 >> 62);
    p2 &= (std::uint64_t{1} << 62) - 1;
    bool negative = (p2 >> 61) != 0; // fraction >= 1/2: round n up, r < 0
    if (negative) {
        ++n;
        p0 = ~p0 + 1;
        p1 = ~p1 + (p0 == 0 ? 1 : 0);
        p2 = (~p2 + (p0 == 0 && p1 == 0 ? 1 : 0)) & ((std::uint64_t{1} << 62) - 1);
    }
    n &= 3;
    if ((p2 | p1 | p0) == 0) {
        r = {0, 0};
        return n;
    }
    // Normalise the 190-bit fraction so its top bit is bit 191.
    int z = 0;
    while (p2 == 0) {
        p2 = p1;
        p1 = p0;
        p0 = 0;
        z += 64;
    }
    int lead = __builtin_clzll(p2);
    if (lead > 0) {
        p2 = (p2 << lead) | (p1 >> (64 - lead));
        p1 = (p1 << lead) | (p0 >> (64 - lead));
    }
    z += lead;
    double hi = static_cast<double>(p2 >> 11) * twoTo(-51 - z);
    auto rest = static_cast<std::int64_t>(((p2 & 0x7ff) << 52) | (p1 >> 12));
    double lo = static_cast<double>(rest) * twoTo(-114 - z);
    DD f = fastTwoSum(hi, lo);
    DD p = twoProduct(f.hi, kHalfPi.hi);
    r = fastTwoSum(p.hi, p.lo + (f.hi * kHalfPi.lo + f.lo * kHalfPi.hi));
    if (negative) r = negated(r);
    return n;
}

/// sin(r), |r| <= pi/4, as a double-double.
DD sinKernel(DD r)
{
    double x = r.hi, z = x * x;
    return fastTwoSum(x, x * z * horner(kSin, z) + r.lo * (1 - 0.5 * z));
}

/// cos(r), |r| <= pi/4, as a double-double.
DD cosKernel(DD r)
{
    double x = r.hi;
    DD square = twoProduct(x, x);
    double z = square.hi, half = 0.5 * z;
    double w = 1 - half;
    double lost = (1 - w) - half; // exact: what rounding w dropped
    return fastTwoSum(w, lost + (z * z * horner(kCos, z) - (0.5 * square.lo + x * r.lo)));
}

// pi/2 in four pieces, the first three of 33 bits, so n times each is exact for n < 2^20.
constexpr double kHalfPiPieces[] = {0x1.921fb54400000p+0, 0x1.0b4611a600000p-34, 0x1.3198a2e000000p-69,
                                    0x1.b839a252049c1p-104};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPiecewiseLimit = 0x1p19;

/// The quick reduction for pi/4 < ax < 2^19 (Cody and Waite): ax - n pi/2 with
/// pi/2 in pieces, every product exact and the sums carried as double-doubles.
int reduceByPieces(double ax, DD& r)
{
    auto n = static_cast<int>(ax * kTwoOverPi + 0.5);
    double dn = n;
    double r1 = ax - dn * kHalfPiPieces[0]; // exact: the two are within a factor of 2
    DD s = twoSum(r1, -(dn * kHalfPiPieces[1]));
    DD t = twoSum(s.hi, -(dn * kHalfPiPieces[2]));
    r = fastTwoSum(t.hi, (s.lo + t.lo) - dn * kHalfPiPieces[3]);
    return n & 3;
}

/// Reduces a finite x to r in [-pi/4, pi/4] and n = quadrant of |x| (x = sign * (n pi/2 + r)).
int reduce(double x, DD& r)
{
    double ax = std::fabs(x);
    if (ax <= kQuarterPi) {
        r = {ax, 0};
        return 0;
    }
    if (ax < kPiecewiseLimit) return reduceByPieces(ax, r);
    return reduceHalfPi(ax, r);
}

/// sin(|x|) and cos(|x|) for finite x, as double-doubles.
void sinCosOfMagnitude(double x, DD& s, DD& c)
{
    DD r;
    int n = reduce(x, r);
    DD sr = sinKernel(r), cr = cosKernel(r);
    switch (n) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = negated(sr); break;
    case 2: s = negated(sr); c = negated(cr); break;
    default: s = negated(cr); c = sr; break;
    }
}

// --- atan and its relatives ---------------------------------------------------

/// atan(u) for 0 <= u <= 1 (a hair more is fine), as a double-double:
/// atan(u) = atan(c) + atan((u - c) / (1 + u c)) with c the nearest of the
/// table's centres, which leaves |t| below 0.06.
DD atanUnit(DD u)
{
    int k = 0;
    while (k < 13 && u.hi > kAtanBound[k]) ++k;
    DD t = u;
    if (k > 0) {
        double c = kAtanCentre[k];
        DD num = twoSum(u.hi, -c);
        num.lo += u.lo;
        DD uc = twoProduct(u.hi, c);
        DD den = twoSum(1.0, uc.hi);
        den.lo += uc.lo + u.lo * c;
        t = divide(num, fastTwoSum(den.hi, den.lo));
    }
    double x = t.hi, z = x * x;
    double tail = x * z * horner(kAtan, z) + t.lo;
    DD s = twoSum(kAtanOfCentre[k].hi, x);
    return fastTwoSum(s.hi, s.lo + (kAtanOfCentre[k].lo + tail));
}

/// atan(a / b) for positive double-doubles a, b of moderate size.
DD atanOfRatio(DD a, DD b)
{
    if (a.hi <= b.hi) return atanUnit(divide(a, b));
    return minus(kHalfPi, atanUnit(divide(b, a)));
}

int exponentOf(double ax) { return static_cast<int>(bitsOf(ax) >> 52) - 1023; }

/// atan2 for finite, non-zero y and x.
double atan2Finite(double y, double x)
{
    double ay = std::fabs(y), ax = std::fabs(x);
    // Bring both near 1 with exact scalings, so the error-free products cannot overflow.
    if (exponentOf(ay) < -900 || exponentOf(ax) < -900) {
        ay *= 0x1p600;
        ax *= 0x1p600;
    }
    int ey = exponentOf(ay), ex = exponentOf(ax);
    DD angle;
    if (ey - ex > 60) {
        angle = kHalfPi;
    } else if (ex - ey > 60) {
        angle = {ay / ax, 0}; // atan(q) rounds to q this far below 1
    } else {
        int top = ey > ex ? ey : ex;
        angle = atanOfRatio({scaled(ay, -top), 0}, {scaled(ax, -top), 0});
    }
    if (x < 0) angle = minus(kPiDD, angle);
    return y < 0 ? -angle.hi : angle.hi;
}

/// sqrt(1 - x^2) for |x| < 1, as a double-double.
DD cosineOfSine(double ax)
{
    DD square = twoProduct(ax, ax);
    DD d = twoSum(1.0, -square.hi);
    d = fastTwoSum(d.hi, d.lo - square.lo);
    double s = std::sqrt(d.hi);
    DD ss = twoProduct(s, s);
    return fastTwoSum(s, ((d.hi - ss.hi) - ss.lo + d.lo) / (2 * s));
}

// --- exp, log, pow ----------------------------------------------------------

/// exp(hi + lo) for kExpUnderflow <= hi <= kExpOverflow, lo tiny beside hi:
/// x = (32 k + j) ln2/32 + r, exp(x) = 2^k 2^(j/32) exp(r), |r| <= ln2/64.
double expOf(double hi, double lo)
{
    double v = hi * k32ByLn2;
    int n = static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
    double r1 = hi - n * kLn2By32Hi; // exact: n has at most 16 bits
    DD r = twoSum(r1, -(n * kLn2By32Lo));
    double x = r.hi, tailIn = r.lo + lo;
    double expm1 = x + (x * x * horner(kExp, x) + tailIn * (1 + x));
    int j = n & 31, k = (n - j) / 32;
    const DD& t = kTwoToJBy32[j];
    double result = t.hi + (t.lo + t.hi * expm1 + t.lo * expm1);
    return scaled(result, k);
}

/// log(x) for positive finite x, as a double-double: x = 2^k m with
/// m in [sqrt(1/2), sqrt(2)], log m = 2 atanh(f / (2 + f)), f = m - 1.
DD logOf(double x)
{
    int k = 0;
    if ((bitsOf(x) >> 52) == 0) { // subnormal
        x *= 0x1p54;
        k = -54;
    }
    std::uint64_t bits = bitsOf(x);
    k += static_cast<int>(bits >> 52) - 1023;
    double m = fromBits((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > kSqrtTwo) {
        m *= 0.5;
        ++k;
    }
    double f = m - 1; // exact
    DD s = divide({f, 0}, twoSum(2.0, f));
    // s^3/3 is about a hundredth of the whole: carried as a double-double too.
    DD square = twoProduct(s.hi, s.hi);
    square.lo += 2 * s.hi * s.lo;
    DD cube = twoProduct(square.hi, s.hi);
    cube.lo += square.lo * s.hi + square.hi * s.lo;
    DD third = divide(cube, {3, 0});
    double z = square.hi;
    double rest = 2 * s.hi * z * z * horner(kAtanh, z);
    DD t = twoSum(k * kLn2Hi, 2 * s.hi); // k * kLn2Hi is exact
    DD u = twoSum(t.hi, 2 * third.hi);
    double small = t.lo + u.lo + (k * kLn2Lo + 2 * s.lo + 2 * third.lo + rest);
    return fastTwoSum(u.hi, small);
}

bool isInteger(double y) { return std::trunc(y) == y; }
bool isOddInteger(double y) { return std::fabs(y) < 0x1p53 && isInteger(y) && !isInteger(y * 0.5); }

/// pow for finite x > 0 and finite y != 0.
double powPositive(double x, double y)
{
    DD l = logOf(x);
    if (l.hi == 0) return 1;
    double rough = y * l.hi;
    if (rough > 2 * kExpOverflow) return kInfinity;
    if (rough < 2 * kExpUnderflow) return 0;
    DD z = twoProduct(y, l.hi);
    z = fastTwoSum(z.hi, z.lo + y * l.lo);
    if (z.hi > kExpOverflow) return kInfinity;
    if (z.hi < kExpUnderflow) return 0;
    return expOf(z.hi, z.lo);
}

} // namespace

double sin(double x)
{
    if (!isFinite(x)) return x - x;
    if (x == 0) return x;
    DD s, c;
    sinCosOfMagnitude(x, s, c);
    return x < 0 ? -s.hi : s.hi;
}

double cos(double x)
{
    if (!isFinite(x)) return x - x;
    DD s, c;
    sinCosOfMagnitude(x, s, c);
    return c.hi;
}

void sincos(double x, double* sine, double* cosine)
{
    if (!isFinite(x)) {
        *sine = *cosine = x - x;
        return;
    }
    DD s, c;
    sinCosOfMagnitude(x, s, c);
    *sine = x == 0 ? x : x < 0 ? -s.hi : s.hi;
    *cosine = c.hi;
}

double tan(double x)
{
    if (!isFinite(x)) return x - x;
    if (x == 0) return x;
    DD s, c;
    sinCosOfMagnitude(x, s, c);
    double t = divide(s, c).hi;
    return x < 0 ? -t : t;
}

double atan(double x)
{
    if (isNaN(x) || x == 0) return x;
    double ax = std::fabs(x);
    double a;
    if (ax <= 1) a = atanUnit({ax, 0}).hi;
    else if (ax > 0x1p60) a = kHalfPi.hi;
    else a = minus(kHalfPi, atanUnit(divide({1, 0}, {ax, 0}))).hi;
    return x < 0 ? -a : a;
}

double atan2(double y, double x)
{
    if (isNaN(x) || isNaN(y)) return x + y;
    double sign = std::signbit(y) ? -1.0 : 1.0;
    if (y == 0) return std::signbit(x) ? sign * kPiDD.hi : y;
    if (!isFinite(y)) {
        if (!isFinite(x)) return sign * (x > 0 ? 0.5 : 1.5) * kHalfPi.hi;
        return sign * kHalfPi.hi;
    }
    if (x == 0) return sign * kHalfPi.hi;
    if (!isFinite(x)) return x > 0 ? sign * 0.0 : sign * kPiDD.hi;
    return atan2Finite(y, x);
}

double asin(double x)
{
    if (isNaN(x)) return x;
    double ax = std::fabs(x);
    if (ax > 1) return kNaN;
    if (ax < 0x1p-27) return x; // asin x = x (1 + x^2/6 ...) rounds to x
    double a = ax == 1 ? kHalfPi.hi : atanOfRatio({ax, 0}, cosineOfSine(ax)).hi;
    return x < 0 ? -a : a;
}

double acos(double x)
{
    if (isNaN(x)) return x;
    double ax = std::fabs(x);
    if (ax > 1) return kNaN;
    if (x == 1) return 0;
    if (x == -1) return kPiDD.hi;
    if (ax < 0x1p-60) return kHalfPi.hi;
    DD a = atanOfRatio(cosineOfSine(ax), {ax, 0});
    return x < 0 ? minus(kPiDD, a).hi : a.hi;
}

double exp(double x)
{
    if (isNaN(x)) return x;
    if (x > kExpOverflow) return kInfinity;
    if (x < kExpUnderflow) return 0;
    return expOf(x, 0);
}

double log(double x)
{
    if (isNaN(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInfinity;
    if (!isFinite(x)) return x;
    return logOf(x).hi;
}

double pow(double x, double y)
{
    if (y == 0 || x == 1) return 1;
    if (isNaN(x) || isNaN(y)) return x + y;
    double ax = std::fabs(x);
    if (!isFinite(y)) {
        if (ax == 1) return 1;
        return (ax < 1) == (y < 0) ? kInfinity : 0;
    }
    bool odd = isOddInteger(y);
    double sign = x < 0 && odd ? -1.0 : 1.0;
    if (x == 0 || !isFinite(x)) {
        bool big = (x == 0) == (y < 0); // 0^negative, inf^positive
        double magnitude = big ? kInfinity : 0.0;
        return std::signbit(x) && odd ? -magnitude : magnitude;
    }
    if (x < 0 && !isInteger(y)) return kNaN;
    return sign * powPositive(ax, y);
}

// The float functions: the double result rounded once.
float sin(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
float cos(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
void sincos(float x, float* sine, float* cosine)
{
    double s, c;
    sincos(static_cast<double>(x), &s, &c);
    *sine = static_cast<float>(s);
    *cosine = static_cast<float>(c);
}
float tan(float x) { return static_cast<float>(tan(static_cast<double>(x))); }
float asin(float x) { return static_cast<float>(asin(static_cast<double>(x))); }
float acos(float x) { return static_cast<float>(acos(static_cast<double>(x))); }
float atan(float x) { return static_cast<float>(atan(static_cast<double>(x))); }
float atan2(float y, float x) { return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x))); }
float exp(float x) { return static_cast<float>(exp(static_cast<double>(x))); }
float log(float x) { return static_cast<float>(log(static_cast<double>(x))); }
float pow(float x, float y) { return static_cast<float>(pow(static_cast<double>(x), static_cast<double>(y))); }

} // namespace engine::maths
