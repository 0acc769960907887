#!/usr/bin/env python3
"""Prints the constant tables of engine/src/base/Maths.cpp (run once by hand;
the output was pasted there). Needs mpmath. Every value is the exact constant
rounded to the nearest double, split as hi + lo where a double-double is used."""
import mpmath as mp

mp.mp.prec = 2000


def hexd(v):
    return float(v).hex()


def dd(v):
    hi = mp.mpf(float(v))
    lo = float(v - hi)
    return f"{{{hexd(hi)}, {lo.hex()}}}"


def truncated(v, bits):
    """v with only its leading `bits` significant bits (so small multiples are exact)."""
    m, e = mp.frexp(v)
    return mp.ldexp(mp.floor(mp.ldexp(m, bits)), e - bits)


two_over_pi = 2 / mp.pi
words = []
frac = two_over_pi
for _ in range(24):
    frac *= 2**64
    w = int(mp.floor(frac))
    frac -= w
    words.append(w)
print("// 2/pi in 64-bit words after a zero word: bits 2^-1 .. 2^-1536")
print("const std::uint64_t kTwoOverPiBits[] = {")
ws = ["0x0000000000000000"] + [f"0x{w:016x}" for w in words]
for i in range(0, len(ws), 4):
    print("    " + ", ".join(ws[i:i + 4]) + ",")
print("};")
print("const DD kHalfPi =", dd(mp.pi / 2) + ";")
print("const DD kPiDD =", dd(mp.pi) + ";")
ln2 = mp.log(2)
hi = truncated(ln2, 42)
print(f"const double kLn2Hi = {hexd(hi)}, kLn2Lo = {hexd(ln2 - hi)};")
step = ln2 / 32
hi = truncated(step, 36)
print(f"const double kLn2By32Hi = {hexd(hi)}, kLn2By32Lo = {hexd(step - hi)};")
print(f"const double k32ByLn2 = {hexd(32 / ln2)};")
print("const DD kTwoToJBy32[32] = {")
for j in range(32):
    print("    " + dd(mp.mpf(2) ** (mp.mpf(j) / 32)) + ",")
print("};")
print("const double kAtanCentre[14] = {")
cs = [mp.mpf(float(mp.tan(mp.mpf(k) / 16))) for k in range(14)]
print("    " + ", ".join(hexd(c) for c in cs) + ",")
print("};")
print("const DD kAtanOfCentre[14] = {")
for c in cs:
    print("    " + dd(mp.atan(c)) + ",")
print("};")
print("const double kAtanBound[13] = {")
print("    " + ", ".join(hexd(mp.tan((mp.mpf(k) + 0.5) / 16)) for k in range(13)) + ",")
print("};")
print("Taylor 1/n!: " + ", ".join(f"{n}:{hexd(1 / mp.factorial(n))}" for n in range(2, 21)))
print("1/n odd: " + ", ".join(f"{n}:{hexd(mp.mpf(1) / n)}" for n in range(3, 30, 2)))
