#include "core/ShortestFloatText.h"

#include <bit>
#include <cstdint>
#include <cstring>

// A float is c · 2^q. Every real of its rounding interval, half a unit either
// side (a quarter below at a power of two), reads back as it; the ends too
// when c is even. Scaled by 10^-k so that the interval is 1 to 10 wide, the
// interval holds at most one multiple of ten, the shortest text where it holds
// one; otherwise the shortest is one of the integers next to the value. Four
// times the value and the ends are products with 10^-k to 64 bits, rounded to
// odd: an odd result is never a multiple of four, so comparing one with four
// times a candidate is exact.

namespace diag {

namespace {

constexpr int kFractionBits = 23;
constexpr std::uint32_t kFractionMask = (std::uint32_t{1} << kFractionBits) - 1;
constexpr std::uint32_t kHiddenBit = std::uint32_t{1} << kFractionBits;
constexpr std::uint32_t kSignBit = 0x80000000;
constexpr std::uint32_t kLargestFinite = 0x7f7fffff;
constexpr int kExponentOfLastBit = 150;  // q of a normal float: its biased exponent less this
constexpr int kSubnormalQ = 1 - kExponentOfLastBit;

// floor(e · log10 2), floor(e · log10 2 + log10 3/4), floor(e · log2 10); exact for |e| < 400.
int FloorLog10Pow2(int e) { return (e * 1262611) >> 22; }
int FloorLog10ThreeQuartersPow2(int e) { return (e * 1262611 - 524031) >> 22; }
int FloorLog2Pow10(int e) { return (e * 1741647) >> 19; }

// 10^e for e from kLowestPower on, to its first 64 bits, rounded up:
// ceil(10^e · 2^(63 - FloorLog2Pow10(e))). Exact from 10^0 to 10^27, where a
// value can lie halfway between two candidates.
constexpr int kLowestPower = -31;
constexpr std::uint64_t kPowersOfTen[] = {
    0x81CEB32C4B43FCF5, 0xA2425FF75E14FC32, 0xCAD2F7F5359A3B3F, 0xFD87B5F28300CA0E, 0x9E74D1B791E07E49,
    0xC612062576589DDB, 0xF79687AED3EEC552, 0x9ABE14CD44753B53, 0xC16D9A0095928A28, 0xF1C90080BAF72CB2,
    0x971DA05074DA7BEF, 0xBCE5086492111AEB, 0xEC1E4A7DB69561A6, 0x9392EE8E921D5D08, 0xB877AA3236A4B44A,
    0xE69594BEC44DE15C, 0x901D7CF73AB0ACDA, 0xB424DC35095CD810, 0xE12E13424BB40E14, 0x8CBCCC096F5088CC,
    0xAFEBFF0BCB24AAFF, 0xDBE6FECEBDEDD5BF, 0x89705F4136B4A598, 0xABCC77118461CEFD, 0xD6BF94D5E57A42BD,
    0x8637BD05AF6C69B6, 0xA7C5AC471B478424, 0xD1B71758E219652C, 0x83126E978D4FDF3C, 0xA3D70A3D70A3D70B,
    0xCCCCCCCCCCCCCCCD, 0x8000000000000000, 0xA000000000000000, 0xC800000000000000, 0xFA00000000000000,
    0x9C40000000000000, 0xC350000000000000, 0xF424000000000000, 0x9896800000000000, 0xBEBC200000000000,
    0xEE6B280000000000, 0x9502F90000000000, 0xBA43B74000000000, 0xE8D4A51000000000, 0x9184E72A00000000,
    0xB5E620F480000000, 0xE35FA931A0000000, 0x8E1BC9BF04000000, 0xB1A2BC2EC5000000, 0xDE0B6B3A76400000,
    0x8AC7230489E80000, 0xAD78EBC5AC620000, 0xD8D726B7177A8000, 0x878678326EAC9000, 0xA968163F0A57B400,
    0xD3C21BCECCEDA100, 0x84595161401484A0, 0xA56FA5B99019A5C8, 0xCECB8F27F4200F3A, 0x813F3978F8940985,
    0xA18F07D736B90BE6, 0xC9F2C9CD04674EDF, 0xFC6F7C4045812297, 0x9DC5ADA82B70B59E, 0xC5371912364CE306,
    0xF684DF56C3E01BC7, 0x9A130B963A6C115D, 0xC097CE7BC90715B4, 0xF0BDC21ABB48DB21, 0x96769950B50D88F5,
    0xBC143FA4E250EB32, 0xEB194F8E1AE525FE, 0x92EFD1B8D0CF37BF, 0xB7ABC627050305AE, 0xE596B7B0C643C71A,
    0x8F7E32CE7BEA5C70, 0xB35DBF821AE4F38C,
};

constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// (g · y) / 2^64, its lowest bit set when the fraction is not 0. The fraction's
// last 32 bits are left out: they hold no more than the error of g.
std::uint32_t ProductRoundedToOdd(std::uint64_t g, std::uint32_t y) {
    const std::uint64_t low = (g & 0xffffffffU) * y;
    const std::uint64_t high = (g >> 32) * y + (low >> 32);
    const bool inexact = static_cast<std::uint32_t>(high) != 0;
    return static_cast<std::uint32_t>(high >> 32) | static_cast<std::uint32_t>(inexact);
}

struct Decimal {
    std::uint32_t digits;  // no trailing zeros
    int exponent;          // of the last digit
};

// One multiplication tells that there are none, as with most measured values;
// any others go without a loop, as their number varies. Times the inverse of
// 5^n modulo 2^32, a multiple of 5^n gives its quotient and any other number a
// larger one; rotated right by n, the quotient of a multiple of 10^n is the
// quotient by 10^n, any other number larger still. At most seven zeros.
Decimal WithoutTrailingZeros(std::uint32_t digits, int exponent) {
    constexpr std::uint32_t kInverseOf5 = 0xcccccccd;
    constexpr std::uint32_t kInverseOf25 = kInverseOf5 * kInverseOf5;
    struct Step {
        int zeros;
        std::uint32_t inverse;
        std::uint32_t largestQuotient;
    };
    constexpr Step kSteps[] = {{4, kInverseOf25 * kInverseOf25, UINT32_MAX / 10000},
                               {2, kInverseOf25, UINT32_MAX / 100},
                               {1, kInverseOf5, UINT32_MAX / 10}};
    if (std::rotr(digits * kInverseOf5, 1) > UINT32_MAX / 10) {
        return {digits, exponent};
    }
    for (const Step& step : kSteps) {
        const std::uint32_t quotient = std::rotr(digits * step.inverse, step.zeros);
        const bool divides = quotient <= step.largestQuotient;
        digits = divides ? quotient : digits;
        exponent += divides ? step.zeros : 0;
    }
    return {digits, exponent};
}

// c > 0; narrowBelow: c · 2^q is a power of two above the smallest normal float.
Decimal ShortestDecimal(std::uint32_t c, int q, bool narrowBelow) {
    const int k = narrowBelow ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
    const int shift = q + FloorLog2Pow10(-k) + 1;  // 1 to 4
    const std::uint64_t g = kPowersOfTen[-k - kLowestPower];
    const std::uint32_t value = ProductRoundedToOdd(g, (4 * c) << shift);
    const std::uint32_t lower = ProductRoundedToOdd(g, (4 * c - (narrowBelow ? 1 : 2)) << shift);
    const std::uint32_t upper = ProductRoundedToOdd(g, (4 * c + 2) << shift);
    const std::uint32_t endsOut = c & 1;
    const auto aboveLower = [&](std::uint32_t d) { return lower + endsOut <= 4 * d; };
    const auto belowUpper = [&](std::uint32_t d) { return 4 * d + endsOut <= upper; };

    // Chosen without branches: which candidate wins depends on the value's last bits.
    const std::uint32_t below = value >> 2;
    const std::uint32_t tensBelow = below / 10;
    const bool tenBelowIn = aboveLower(10 * tensBelow);
    const bool tenAboveIn = belowUpper(10 * tensBelow + 10);
    const bool byTens = tenBelowIn != tenAboveIn;
    // Of below and below + 1 the one inside; when both are, the nearer, the even one halfway.
    const std::uint32_t midpoint = 4 * below + 2;
    const bool nearerBelow = value < midpoint || (value == midpoint && below % 2 == 0);
    const bool takeBelow = aboveLower(below) && (nearerBelow || !belowUpper(below + 1));
    const std::uint32_t digits = byTens ? tensBelow + (tenAboveIn ? 1 : 0) : below + (takeBelow ? 0 : 1);
    return WithoutTrailingZeros(digits, k + (byTens ? 1 : 0));
}

constexpr std::uint32_t kPowersOfTenUpTo9[] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
constexpr std::uint32_t kNineDigits = 1000000000;

// n < 10^9.
int DigitCount(std::uint32_t n) {
    const int guess = ((31 - std::countl_zero(n | 1)) * 1233) >> 12;  // floor(log10 of n's highest bit)
    return guess + 1 + (n >= kPowersOfTenUpTo9[guess + 1] ? 1 : 0);
}

void WriteDigitPair(char* out, std::uint32_t n) { std::memcpy(out, &kDigitPairs[2 * n], 2); }

// The nine digits of n < 10^9, leading zeros included; the pairs apart, so that
// each waits for no more than two divisions.
void WriteNineDigits(char* out, std::uint32_t n) {
    const std::uint32_t lastEight = n % 100000000;
    const std::uint32_t high = lastEight / 10000;
    const std::uint32_t low = lastEight % 10000;
    out[0] = static_cast<char>('0' + n / 100000000);
    WriteDigitPair(out + 1, high / 100);
    WriteDigitPair(out + 3, high % 100);
    WriteDigitPair(out + 5, low / 100);
    WriteDigitPair(out + 7, low % 100);
}

// The count digits of n from out; the zeros after them, up to nine digits, as well.
void WriteLeadingDigits(char* out, std::uint32_t n, int count) {
    WriteNineDigits(out, n * kPowersOfTenUpTo9[9 - count]);
}

char* WriteInteger(char* out, std::uint64_t n) {
    if (n >= kNineDigits) {
        out = WriteInteger(out, n / kNineDigits);
        WriteNineDigits(out, static_cast<std::uint32_t>(n % kNineDigits));
        return out + 9;
    }
    const auto small = static_cast<std::uint32_t>(n);
    const int count = DigitCount(small);
    WriteLeadingDigits(out, small, count);
    return out + count;
}

// The float c · 2^q is an integer: its exact digits, as printf's "%.0f" has them.
char* WriteExactInteger(char* out, std::uint32_t c, int q) {
    return WriteInteger(out, q >= 0 ? std::uint64_t{c} << q : std::uint64_t{c >> -q});
}

// The digits with a decimal point after the first "before" of them, or "0.",
// -before zeros and the digits. One place writes the digits of every form.
char* WriteDigitsWithPoint(char* out, std::uint32_t digits, int count, int before) {
    char* digitsAt = out + 1;
    if (before <= 0) {
        // At most three zeros after the point where fixed notation is the shorter; the caller ends the text.
        std::memcpy(out, "0.000", 5);  // NOLINT(bugprone-not-null-terminated-result)
        digitsAt = out + 2 - before;
    }
    WriteLeadingDigits(digitsAt, digits, count);
    if (before <= 0) {
        return digitsAt + count;
    }
    for (int i = 0; i < before; ++i) {
        out[i] = out[i + 1];
    }
    out[before] = '.';
    return out + count + 1;
}

char* WriteExponent(char* out, int exponent) {
    out[0] = 'e';
    out[1] = exponent < 0 ? '-' : '+';
    WriteDigitPair(out + 2, static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent));
    return out + 4;
}

char* Copy(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);  // NOLINT(bugprone-not-null-terminated-result): the end is returned
    return out + length;
}

}  // namespace

char* WriteShortestFloat(char* out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    *out = '-';
    out += bits >> 31;  // without a branch: the signs of measured values change at random
    const int biased = static_cast<int>((bits >> kFractionBits) & 0xff);
    const std::uint32_t fraction = bits & kFractionMask;
    if ((bits & ~kSignBit) - 1 >= kLargestFinite) {  // zero, infinite or no number
        return Copy(out, biased == 0 ? "0" : fraction == 0 ? "inf" : "nan");
    }
    const std::uint32_t c = biased == 0 ? fraction : fraction | kHiddenBit;
    const int q = biased == 0 ? kSubnormalQ : biased - kExponentOfLastBit;
    const Decimal decimal = ShortestDecimal(c, q, fraction == 0 && biased > 1);

    // Fixed notation unless the exponent form, which always has two exponent digits, is shorter.
    const int count = DigitCount(decimal.digits);
    const int point = count + decimal.exponent;
    const int fixedLength = decimal.exponent >= 0 ? point : point > 0 ? count + 1 : 2 - decimal.exponent;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 4;
    const bool scientific = fixedLength > scientificLength;
    if (!scientific && decimal.exponent >= 0) {
        return WriteExactInteger(out, c, q);
    }
    char* end = WriteDigitsWithPoint(out, decimal.digits, count, scientific ? 1 : point);
    if (!scientific) {
        return end;
    }
    return WriteExponent(count == 1 ? out + 1 : end, decimal.exponent + count - 1);
}

}  // namespace diag
