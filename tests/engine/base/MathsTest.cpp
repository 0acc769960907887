/*
 * Measures the error of the maths functions in units in the last place and checks their exact
 * values and symmetries. A table pairs the double and float forms of each one-argument function
 * with a reference and a sampler; one test walks it for the double forms, another for the float
 * forms. Two-argument functions, arguments near multiples of half pi and exact identities have
 * loops of their own. Each sampling test starts its generator from the same fixed state, so a
 * reported argument can be found again by rerunning the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/Maths.h"
#include "engine/base/MathsDigest.h"

// Our own transcendental functions against the C library's long double ones
// (64-bit significands, far finer than a double), on special values and on
// many sampled arguments; and the digest of their bits that the browser
// build must reproduce.

using namespace engine;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// This falls short of pi by about 1.22e-16, which is why the expected sin(kPi) below is that small
// number and not zero.
constexpr double kPi = 3.141592653589793116; // the double nearest pi

/// A small deterministic generator for the sampled arguments.
struct Samples {
    // Must not be zero: shifts and exclusive-ors of zero give zero, and the generator would stay
    // there.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // The shift leaves 53 bits, as many as a double's significand holds, so the conversion is
    // exact and the scaled fraction lies in [0, 1). The final addition may still round up to hi:
    // the largest draw of uniform(1, 2) gives exactly 2.
    double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1p-53; }
    /// Sign times 2^e, e uniform in [lowExp, highExp).
    double logUniform(int lowExp, int highExp, bool bothSigns = true)
    {
        double v = std::ldexp(uniform(1, 2), lowExp + static_cast<int>(next() % static_cast<unsigned>(highExp - lowExp)));
        return bothSigns && (next() & 1) ? -v : v;
    }
};

/// Distance from the reference in units of the double's last place at the reference.
double ulpsOff(double got, long double want)
{
    // Two NaNs agree. A NaN on one side alone returns 1e9, far above the bounds used here, so a
    // mismatch fails the test instead of slipping through comparisons that are false for NaN.
    if (std::isnan(got) || std::isnan(static_cast<double>(want))) return std::isnan(got) == std::isnan(static_cast<double>(want)) ? 0 : 1e9;
    double w = static_cast<double>(want);
    // Infinities are compared directly, since subtracting them would give infinity or NaN instead
    // of a distance.
    if (std::isinf(w) || std::isinf(got)) return got == w ? 0 : 1e9;
    double a = std::fabs(w);
    // Below the smallest normal number the doubles are evenly spaced, one denorm_min apart.
    // Elsewhere the spacing is the step to the next double up, for example 2^-52 at 1.0.
    double ulp = a < std::numeric_limits<double>::min() ? std::numeric_limits<double>::denorm_min()
                                                        : std::nextafter(a, kInf) - a;
    // The difference is taken from the unrounded reference in long double, so fractions of a unit
    // show: a correctly rounded result is at most 0.5 off.
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

// The same measure in float spacing. There is no NaN branch: a NaN makes the returned distance
// NaN, and the caller's ASSERT_LT then fails.
double ulpsOffFloat(float got, long double want)
{
    float w = static_cast<float>(want);
    // Reached in practice: samples for log go down to 2^-1074 and become zero as floats, where
    // both sides are minus infinity, and large samples for exp overflow a float.
    if (std::isinf(w) || std::isinf(got)) return got == w ? 0 : 1e9;
    float a = std::fabs(w);
    float ulp = a < std::numeric_limits<float>::min() ? std::numeric_limits<float>::denorm_min()
                                                      : std::nextafter(a, std::numeric_limits<float>::infinity()) - a;
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

// One row of the accuracy table. The types of the two function pointers select the overload, which
// is why a row can name maths::sin twice and get the double form first and the float form second.
struct Unary {
    const char* name;
    double (*ours)(double);
    float (*oursFloat)(float);
    long double (*reference)(long double);
    // Draws from the caller's generator, so the number of draws made per argument affects the
    // arguments that follow.
    std::function<double(Samples&)> argument;
    double bound; // ulps allowed for the double function
};

// Each sampler mixes an ordinary range with the places where its function is hard to compute. The
// trigonometric ones draw about half their arguments from -10 to 10 and the rest with magnitudes
// up to about 2^1000, which need a long argument reduction. Half of those for asin and acos lie
// within 2^-52 to 0.5 of plus or minus 1, where the slope grows without limit. About a quarter of
// those for exp span nearly the whole range of finite, non-zero results, and half of those for log
// crowd around 1, where the result passes through zero.
std::vector<Unary> unaryCases()
{
    return {
        {"sin", maths::sin, maths::sin, sinl, [](Samples& s) { return s.next() % 2 ? s.uniform(-10, 10) : s.logUniform(-30, 1000); }, 1},
        {"cos", maths::cos, maths::cos, cosl, [](Samples& s) { return s.next() % 2 ? s.uniform(-10, 10) : s.logUniform(-30, 1000); }, 1},
        {"tan", maths::tan, maths::tan, tanl, [](Samples& s) { return s.next() % 2 ? s.uniform(-10, 10) : s.logUniform(-30, 1000); }, 1},
        {"atan", maths::atan, maths::atan, atanl, [](Samples& s) { return s.logUniform(-40, 70); }, 1},
        {"asin", maths::asin, maths::asin, asinl, [](Samples& s) { return s.next() % 2 ? s.uniform(-1, 1) : (1 - s.logUniform(-52, -1, false)) * (s.next() % 2 ? 1 : -1); }, 1},
        {"acos", maths::acos, maths::acos, acosl, [](Samples& s) { return s.next() % 2 ? s.uniform(-1, 1) : (1 - s.logUniform(-52, -1, false)) * (s.next() % 2 ? 1 : -1); }, 1},
        {"exp", maths::exp, maths::exp, expl, [](Samples& s) { return s.next() % 4 ? s.uniform(-20, 20) : s.uniform(-745, 709.7); }, 1},
        {"log", maths::log, maths::log, logl, [](Samples& s) { return s.next() % 2 ? s.uniform(0.5, 2) : s.logUniform(-1074, 1023, false); }, 1},
    };
}

} // namespace

TEST(Maths, SpecialValuesFollowTheCLibrary)
{
    struct Case {
        const char* what;
        double got, want;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    // The functions are called while this array is being built; the loop below just compares.
    // Several rows sit on either side of a limit: exp(-745) rounds to the smallest subnormal and
    // exp(-746) to zero. In pow(-8, 1e300) the exponent is an even whole number, as all doubles
    // that large are, so the overflow is to plus infinity.
    const Case cases[] = {
        {"sin(+0)", maths::sin(0.0), 0.0}, {"sin(-0)", maths::sin(-0.0), -0.0},
        {"cos(0)", maths::cos(0.0), 1.0}, {"tan(-0)", maths::tan(-0.0), -0.0},
        {"sin(pi)", maths::sin(kPi), 1.2246467991473532e-16}, {"cos(pi)", maths::cos(kPi), -1.0},
        {"sin(-pi)", maths::sin(-kPi), -1.2246467991473532e-16}, {"sin(pi/2)", maths::sin(kPi / 2), 1.0},
        {"cos(pi/2)", maths::cos(kPi / 2), 6.123233995736766e-17},
        {"sin(1e22)", maths::sin(1e22), -0.8522008497671888}, {"cos(1e22)", maths::cos(1e22), 0.523214785395139},
        {"sin(max)", maths::sin(std::numeric_limits<double>::max()), 0.004961954789184062},
        {"sin(denormal)", maths::sin(tiny), tiny},
        {"atan(0)", maths::atan(0.0), 0.0}, {"atan(-0)", maths::atan(-0.0), -0.0},
        {"atan(inf)", maths::atan(kInf), kPi / 2}, {"atan(-inf)", maths::atan(-kInf), -kPi / 2},
        {"atan(1)", maths::atan(1.0), kPi / 4},
        {"atan2(0,-0)", maths::atan2(0.0, -0.0), kPi}, {"atan2(-0,-0)", maths::atan2(-0.0, -0.0), -kPi},
        {"atan2(-0,+0)", maths::atan2(-0.0, 0.0), -0.0}, {"atan2(0,-1)", maths::atan2(0.0, -1.0), kPi},
        {"atan2(1,0)", maths::atan2(1.0, 0.0), kPi / 2}, {"atan2(-1,-0)", maths::atan2(-1.0, -0.0), -kPi / 2},
        {"atan2(1,-inf)", maths::atan2(1.0, -kInf), kPi}, {"atan2(-1,inf)", maths::atan2(-1.0, kInf), -0.0},
        {"atan2(inf,inf)", maths::atan2(kInf, kInf), kPi / 4}, {"atan2(inf,-inf)", maths::atan2(kInf, -kInf), 3 * kPi / 4},
        {"atan2(-inf,5)", maths::atan2(-kInf, 5.0), -kPi / 2}, {"atan2(1,-1)", maths::atan2(1.0, -1.0), 3 * kPi / 4},
        {"atan2(tiny,huge)", maths::atan2(tiny, 1e300), 0.0}, {"atan2(huge,-tiny)", maths::atan2(1e300, -tiny), kPi / 2},
        {"asin(1)", maths::asin(1.0), kPi / 2}, {"asin(-0)", maths::asin(-0.0), -0.0},
        {"acos(1)", maths::acos(1.0), 0.0}, {"acos(-1)", maths::acos(-1.0), kPi}, {"acos(0)", maths::acos(0.0), kPi / 2},
        {"exp(0)", maths::exp(0.0), 1.0}, {"exp(1)", maths::exp(1.0), 2.718281828459045},
        {"exp(-inf)", maths::exp(-kInf), 0.0}, {"exp(inf)", maths::exp(kInf), kInf},
        {"exp(710)", maths::exp(710.0), kInf}, {"exp(-746)", maths::exp(-746.0), 0.0},
        {"exp(-745)", maths::exp(-745.0), 4.9406564584124654e-324},
        {"log(1)", maths::log(1.0), 0.0}, {"log(0)", maths::log(0.0), -kInf}, {"log(-0)", maths::log(-0.0), -kInf},
        {"log(inf)", maths::log(kInf), kInf}, {"log(e)", maths::log(2.718281828459045), 1.0},
        {"log(2)", maths::log(2.0), 0.6931471805599453}, {"log(denorm_min)", maths::log(tiny), -744.4400719213812},
        {"pow(x,0)", maths::pow(kNaN, 0.0), 1.0}, {"pow(1,nan)", maths::pow(1.0, kNaN), 1.0},
        {"pow(2,10)", maths::pow(2.0, 10.0), 1024.0}, {"pow(3,5)", maths::pow(3.0, 5.0), 243.0},
        {"pow(-2,3)", maths::pow(-2.0, 3.0), -8.0}, {"pow(-2,-2)", maths::pow(-2.0, -2.0), 0.25},
        {"pow(10,-3)", maths::pow(10.0, -3.0), 0.001}, {"pow(0.5,0.5)", maths::pow(0.5, 0.5), 0.7071067811865476},
        {"pow(-0,-3)", maths::pow(-0.0, -3.0), -kInf}, {"pow(-0,-2)", maths::pow(-0.0, -2.0), kInf},
        {"pow(-0,3)", maths::pow(-0.0, 3.0), -0.0}, {"pow(0,2.5)", maths::pow(0.0, 2.5), 0.0},
        {"pow(-inf,3)", maths::pow(-kInf, 3.0), -kInf}, {"pow(-inf,-3)", maths::pow(-kInf, -3.0), -0.0},
        {"pow(-inf,2)", maths::pow(-kInf, 2.0), kInf}, {"pow(-1,inf)", maths::pow(-1.0, kInf), 1.0},
        {"pow(0.5,inf)", maths::pow(0.5, kInf), 0.0}, {"pow(0.5,-inf)", maths::pow(0.5, -kInf), kInf},
        {"pow(2,-inf)", maths::pow(2.0, -kInf), 0.0}, {"pow(2,1024)", maths::pow(2.0, 1024.0), kInf},
        {"pow(2,-1074)", maths::pow(2.0, -1074.0), tiny}, {"pow(2,-1080)", maths::pow(2.0, -1080.0), 0.0},
        {"pow(-8,1e300)", maths::pow(-8.0, 1e300), kInf},
    };
    for (const Case& c : cases) {
        // Needed beside the equality check because 0.0 == -0.0 is true: without it sin(-0)
        // returning +0 would pass.
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what << " = " << c.got;
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    // Kept apart from the table because NaN compares unequal to itself. The argument of acos here
    // is the first double below -1, so even the smallest step outside the domain has to give NaN.
    const double nanCases[] = {maths::sin(kInf), maths::cos(-kInf), maths::tan(kNaN), maths::sin(kNaN),
                               maths::atan(kNaN), maths::atan2(kNaN, 1.0), maths::atan2(1.0, kNaN),
                               maths::asin(1.5), maths::acos(-1.0000000000000002), maths::exp(kNaN),
                               maths::log(-1.0), maths::log(kNaN), maths::pow(-2.0, 0.5), maths::pow(kNaN, 1.0)};
    for (double v : nanCases) EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(maths::sin(std::numeric_limits<float>::infinity())));
    EXPECT_EQ(maths::pow(2.0f, 0.5f), 1.41421354f);
    // The sign of a zero y picks the side of the cut along the negative x axis: -0 gives -pi where
    // +0 would give +pi.
    EXPECT_EQ(maths::atan2(-0.0f, -1.0f), -3.14159274f);
}

TEST(Maths, DoubleFunctionsAreWithinAnUlpOfTheTruth)
{
    for (const Unary& f : unaryCases()) {
        // A fresh generator per function keeps a row's arguments independent of the rows before
        // it.
        Samples s;
        double worst = 0, worstAt = 0;
        for (int i = 0; i < 60000; ++i) {
            double x = f.argument(s);
            double off = ulpsOff(f.ours(x), f.reference(x));
            if (off > worst) {
                worst = off;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, f.bound) << f.name << " is " << worst << " ulps off at " << worstAt;
    }
}

TEST(Maths, SinAndCosHoldNearMultiplesOfHalfPiOnBothSidesOfTheQuickReduction)
{
    // x close to k pi/2 leaves a tiny remainder: the hardest case of the reduction.
    double worst = 0, worstAt = 0;
    for (int step = 0; step < 4000; ++step) {
        // Yields whole multiples from 1 up to roughly 2.7e9. For step 31 the power is 2^1 and the
        // factor 1.031, so 2.062 is cut to k = 2.
        double k = std::floor(std::ldexp(1.0, step % 30) * (1 + step * 0.001));
        for (double x : {k * (kPi / 2), std::nextafter(k * (kPi / 2), kInf), std::ldexp(1.0, 19) + step}) {
            // Both functions are measured because the hard one alternates: near an even k the sine
            // is close to zero, near an odd k the cosine is, and any error in the remainder shows
            // there.
            double off = std::max(ulpsOff(maths::sin(x), sinl(x)), ulpsOff(maths::cos(x), cosl(x)));
            if (off > worst) {
                worst = off;
                worstAt = x;
            }
        }
    }
    EXPECT_LE(worst, 1.0) << "at " << worstAt;
}

TEST(Maths, FloatFunctionsAreTheDoubleOnesRoundedOnce)
{
    for (const Unary& f : unaryCases()) {
        Samples s;
        int notNearest = 0;
        for (int i = 0; i < 60000; ++i) {
            auto x = static_cast<float>(f.argument(s));
            // The trigonometric samplers reach far beyond the float range, so narrowing can give
            // infinity. The functions would return NaN there, and the equality check below can
            // never hold for NaN.
            if (!std::isfinite(x)) continue;
            float got = f.oursFloat(x);
            ASSERT_EQ(got, static_cast<float>(f.ours(x))) << f.name << "(" << x << ")";
            double off = ulpsOffFloat(got, f.reference(x));
            // Rounding first to double and then to float can miss the nearest float when the
            // double result falls beside a midpoint between two floats. A double's unit is 2^-29
            // of a float's, so the excess over 0.5 is tiny; such misses are counted and limited to
            // one per function.
            ASSERT_LT(off, 0.5001) << f.name << "(" << x << ")";
            if (off > 0.5) ++notNearest;
        }
        EXPECT_LE(notNearest, 1) << f.name;
    }
}

TEST(Maths, Atan2AndPowOverSampledPairs)
{
    Samples s;
    double worstAtan2 = 0, worstPow = 0;
    for (int i = 0; i < 60000; ++i) {
        double y = s.logUniform(-60, 60), x = s.logUniform(-60, 60);
        // Replaces every third x with one from -4 to 4, so that y is often very much larger or
        // smaller than x.
        if (i % 3 == 0) x = s.uniform(-4, 4);
        worstAtan2 = std::max(worstAtan2, ulpsOff(maths::atan2(y, x), atan2l(y, x)));
        // The base is positive because a negative one with a fractional exponent gives NaN. The
        // result stays within about 2^-600 to 2^600, clear of overflow and underflow.
        double b = s.logUniform(-20, 20, false), e = s.uniform(-30, 30);
        worstPow = std::max(worstPow, ulpsOff(maths::pow(b, e), powl(b, e)));
        // Negative bases need whole exponents, hence the rounding; odd and even n exercise both
        // signs of the result.
        double neg = -s.uniform(0.1, 9), n = std::round(s.uniform(-40, 40));
        worstPow = std::max(worstPow, ulpsOff(maths::pow(neg, n), powl(neg, n)));
        auto fy = static_cast<float>(y), fx = static_cast<float>(x);
        ASSERT_EQ(maths::atan2(fy, fx), static_cast<float>(atan2l(fy, fx))) << fy << ", " << fx;
    }
    EXPECT_LE(worstAtan2, 1.0);
    EXPECT_LE(worstPow, 1.0);
    // The widest results: |y log x| near 700, where pow's error is largest.
    double worstWide = 0;
    for (int i = 0; i < 20000; ++i) {
        // Dividing by log(b) puts e times log(b) between 600 and 700, below the overflow limit
        // near 709.78. For b = 2 the exponent runs from about 866 to 1010.
        double b = s.uniform(1.01, 3), e = s.uniform(600, 700) / std::log(b);
        worstWide = std::max(worstWide, ulpsOff(maths::pow(b, e), powl(b, e)));
    }
    EXPECT_LE(worstWide, 2.0);
}

TEST(Maths, IdentitiesHold)
{
    Samples s;
    for (int i = 0; i < 20000; ++i) {
        double x = s.uniform(-1000, 1000);
        double sn, cs;
        maths::sincos(x, &sn, &cs);
        // Exact equality: sincos has to give the same values as the separate functions, so callers
        // may switch between them without changing results.
        ASSERT_EQ(sn, maths::sin(x));
        ASSERT_EQ(cs, maths::cos(x));
        ASSERT_EQ(maths::sin(-x), -sn);
        ASSERT_EQ(maths::cos(-x), cs);
        // The tolerance is a little under two units in the last place at 1.
        ASSERT_NEAR(sn * sn + cs * cs, 1.0, 4e-16);
        ASSERT_LE(std::fabs(sn), 1.0);
        // The angle is checked for range alone, since x runs to 1000 and atan2 returns it reduced
        // to one turn.
        double a = maths::atan2(sn, cs);
        ASSERT_GE(a, -kPi);
        ASSERT_LE(a, kPi);
        ASSERT_EQ(maths::exp(maths::log(std::fabs(x) + 1)) > 0, true);
        float f = static_cast<float>(x);
        float fs, fc;
        maths::sincos(f, &fs, &fc);
        ASSERT_EQ(fs, maths::sin(f));
        ASSERT_EQ(fc, maths::cos(f));
    }
    // Whole powers and roots that have exact answers come out exact.
    for (int n = -20; n <= 20; ++n) ASSERT_EQ(maths::pow(2.0, static_cast<double>(n)), std::ldexp(1.0, n)) << n;
    // Stops at 22 because 10^22 is the largest power of ten that a double holds exactly.
    for (int n = 0; n <= 22; ++n) ASSERT_EQ(maths::pow(10.0, static_cast<double>(n)), std::pow(10.0, n)) << n;
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(maths::pow(static_cast<double>(k * k), 0.5), static_cast<double>(k)) << k;
}

// The bits of every function over a fixed set of arguments, folded into one
// number: the browser build runs the same digest and must print the same.
TEST(Maths, DigestOfResultsIsTheRecordedOne)
{
    // A mismatch shows that some result bit differs but not in which function; the accuracy tests
    // above may narrow it down.
    EXPECT_EQ(maths::digestOfResults(), maths::kRecordedDigest);
}
