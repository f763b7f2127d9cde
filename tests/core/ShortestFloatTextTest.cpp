#include "core/ShortestFloatText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace {

float FloatOf(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Shortest(float value) {
    char text[diag::kLongestFloatText];
    return {text, diag::WriteShortestFloat(text, value)};
}

std::string ToChars(float value) {
    char text[64];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

struct FloatCase {
    std::uint32_t bits;
    const char* text;
};

void PrintTo(const FloatCase& test, std::ostream* out) { *out << test.text; }

class ShortestFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ShortestFloat, WritesWhatToCharsWrites) {
    const float value = FloatOf(GetParam().bits);
    EXPECT_EQ(Shortest(value), GetParam().text);
    EXPECT_EQ(Shortest(value), ToChars(value));
}

INSTANTIATE_TEST_SUITE_P(
    HardCases, ShortestFloat,
    ::testing::Values(FloatCase{0x00000000, "0"}, FloatCase{0x80000000, "-0"}, FloatCase{0x3f800000, "1"},
                      FloatCase{0xbf800000, "-1"}, FloatCase{0x3dcccccd, "0.1"}, FloatCase{0x3eaaaaab, "0.33333334"},
                      // Subnormals, the smallest normal and the largest float.
                      FloatCase{0x00000001, "1e-45"}, FloatCase{0x80000001, "-1e-45"}, FloatCase{0x00000003, "4e-45"},
                      FloatCase{0x007fffff, "1.1754942e-38"}, FloatCase{0x00800000, "1.1754944e-38"},
                      FloatCase{0x00800001, "1.1754945e-38"}, FloatCase{0x7f7fffff, "3.4028235e+38"},
                      // Powers of ten about the switch between fixed and exponent form; a tie keeps fixed.
                      FloatCase{0x3727c5ac, "1e-05"}, FloatCase{0x38d1b717, "1e-04"}, FloatCase{0x3a83126f, "0.001"},
                      FloatCase{0x3c23d70a, "0.01"}, FloatCase{0x461c4000, "10000"}, FloatCase{0x47c35000, "1e+05"},
                      FloatCase{0x4e6e6b28, "1e+09"}, FloatCase{0x501502f9, "1e+10"},
                      FloatCase{0x3901742d, "0.00012345678"}, FloatCase{0x38cf0000, "9.870529e-05"},
                      FloatCase{0x374f1ff3, "1.23456e-05"}, FloatCase{0x4996b43f, "1234567.9"},
                      // The longest texts of each form.
                      FloatCase{0xb8d1b718, "-0.000100000005"}, FloatCase{0x80800000, "-1.1754944e-38"},
                      // Fixed form of an integer gives its exact digits, not the shortest ones.
                      FloatCase{0x4b800000, "16777216"}, FloatCase{0x4b800001, "16777218"},
                      FloatCase{0x4ceb79a3, "123456792"}, FloatCase{0x4e802665, "1074999936"},
                      FloatCase{0xd368d4a6, "-1000000061440"},
                      // The end of the interval reads back as the float when its c is even.
                      FloatCase{0x4e802666, "1.075e+09"},
                      // At a power of two the interval below is half as wide.
                      FloatCase{0x0f800000, "1.2621775e-29"}, FloatCase{0x56000000, "3.5184372e+13"},
                      // Halfway between two texts of the same length: the even last digit.
                      FloatCase{0x3f808000, "1.0039062"}, FloatCase{0x39800000, "0.00024414062"},
                      // The values that are no number.
                      FloatCase{0x7f800000, "inf"}, FloatCase{0xff800000, "-inf"}, FloatCase{0x7fc00000, "nan"},
                      FloatCase{0xffc00000, "-nan"}, FloatCase{0x7f800001, "nan"}),
    test_names::NamedBy([](const FloatCase& c) { return c.text; }));

// Every 997th bit pattern, each sign, exponent and last bit among them; all
// 2^32 are compared by the program shortest_float_check.
TEST(ShortestFloatSweep, WritesWhatToCharsWritesAcrossTheBitPatterns) {
    constexpr std::uint64_t kStride = 997;
    int differing = 0;
    for (std::uint64_t bits = 0; bits <= UINT32_MAX; bits += kStride) {
        const float value = FloatOf(static_cast<std::uint32_t>(bits));
        const std::string expected = ToChars(value);
        const std::string written = Shortest(value);
        if (written != expected && ++differing <= 10) {
            ADD_FAILURE() << std::hex << bits << ": " << written << " instead of " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
