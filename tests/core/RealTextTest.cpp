/*
 * Tests RealText, which writes a float with at most seven significant digits, in fixed or exponent
 * form, using the decimal separator set beforehand. The value cases expect the point as separator.
 */
#include "core/RealText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RealCase {
    float value;
    const char* text;
};

class RealText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealText, GeneralForm) { EXPECT_EQ(diag::RealText(GetParam().value), GetParam().text); }

// Fixed form reaches from 0.0001 up to 9999999; 0.00001 and 10000000 already take an exponent of
// at least two digits. Negative zero loses its sign. Floats of this size lie 1 apart, so the
// literal 9999999.5f is already 10000000 before RealText sees it.
INSTANTIATE_TEST_SUITE_P(
    Values, RealText,
    ::testing::Values(RealCase{0.0f, "0"}, RealCase{-0.0f, "0"}, RealCase{1.0f, "1"}, RealCase{-1.5f, "-1.5"},
                      RealCase{2.05f, "2.05"}, RealCase{0.1f, "0.1"}, RealCase{1000.0f, "1000"},
                      RealCase{37.5f, "37.5"}, RealCase{1.0f / 3.0f, "0.3333333"}, RealCase{123456.7f, "123456.7"},
                      RealCase{1234567.0f, "1234567"}, RealCase{9999999.0f, "9999999"}, RealCase{10000000.0f, "1E+07"},
                      RealCase{12345678.0f, "1.234568E+07"}, RealCase{-12345678.0f, "-1.234568E+07"},
                      RealCase{0.0001f, "0.0001"}, RealCase{0.00012345f, "0.00012345"}, RealCase{0.00001f, "1E-05"},
                      RealCase{0.000012345f, "1.2345E-05"}, RealCase{3.4028235e38f, "3.402823E+38"},
                      RealCase{1e-45f, "1.401298E-45"}, RealCase{9999999.5f, "1E+07"}, RealCase{99999.99f, "99999.99"}),
    test_names::NamedBy([](const RealCase& c) { return c.text; }));

TEST(RealTextSeparator, UsesTheUsersDecimalSeparator) {
    diag::SetDecimalSeparator(",");
    EXPECT_EQ(diag::RealText(2.05f), "2,05");
    EXPECT_EQ(diag::RealText(12345678.0f), "1,234568E+07");
    EXPECT_EQ(diag::RealText(1000.0f), "1000");
    // The separator outlives the test, so the point is put back for the value cases; the checks
    // above are EXPECTs, which let control reach this line even when they fail.
    diag::SetDecimalSeparator(".");
}

TEST(RealTextSpecial, NotANumberAndInfinitiesHaveTexts) {
    EXPECT_EQ(diag::RealText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(diag::RealText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(diag::RealText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
