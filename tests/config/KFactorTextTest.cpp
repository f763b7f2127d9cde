/*
 * Checks the conversion between a K-factor and its text: ReadKFactor from text to number,
 * KFactorText from number to text, and then both in a chain. The results depend on the decimal
 * separator, which SetDecimalSeparator changes for the code that runs afterwards too. A test
 * therefore sets it first, and "." is put back at the end.
 */
#include "config/KFactorText.h"
#include "core/RealText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Reading {
    const char* separator;
    const char* text;
    std::optional<float> number;
};

class KFactorText : public ::testing::TestWithParam<Reading> {
protected:
    // Runs after a failed expectation too, so a comma does not leak into the next case.
    ~KFactorText() override { diag::SetDecimalSeparator("."); }
};

TEST_P(KFactorText, ReadsTheWholeTextAsOneNumber) {
    const Reading& reading = GetParam();
    diag::SetDecimalSeparator(reading.separator);
    // Two empty optionals compare equal, so one expectation covers numbers and refusals alike.
    EXPECT_EQ(diag::ReadKFactor(reading.text), reading.number);
}

// With "," as separator both "2,05" and "2.05" are read; with "." the comma is refused. 1e39 lies
// beyond the largest float, about 3.4e38, and counts as no number. The case names carry the
// separator because the same text occurs under both.
INSTANTIATE_TEST_SUITE_P(Texts, KFactorText,
                         ::testing::Values(Reading{".", "2.05", 2.05f}, Reading{".", " 2.05 ", 2.05f},
                                           Reading{".", "-1", -1.0f}, Reading{".", "1E-05", 1e-05f},
                                           Reading{".", "1.234568E+07", 1.234568e+07f},
                                           Reading{".", "2,05", std::nullopt}, Reading{",", "2,05", 2.05f},
                                           Reading{",", "2.05", 2.05f}, Reading{",", "1,234568E+07", 1.234568e+07f},
                                           Reading{",", "1,2,3", std::nullopt}, Reading{".", "", std::nullopt},
                                           Reading{".", "abc", std::nullopt}, Reading{".", "2.05 V", std::nullopt},
                                           Reading{".", "inf", std::nullopt}, Reading{".", "nan", std::nullopt},
                                           Reading{".", "1e39", std::nullopt}, Reading{".", "+2", 2.0f},
                                           Reading{".", "+", std::nullopt}, Reading{".", "+-2", std::nullopt}),
                         test_names::NamedBy([](const Reading& c) { return std::string(c.separator) + " " + c.text; }));

struct Shown {
    const char* separator;
    float value;
    const char* text;
};

class KFactorShown : public ::testing::TestWithParam<Shown> {
protected:
    ~KFactorShown() override { diag::SetDecimalSeparator("."); }
};

// At most 7 significant digits, no trailing zeros, the user's separator, and the
// exponent form below 0.0001 and from 10000000 on.
TEST_P(KFactorShown, InTheGeneralTextForm) {
    diag::SetDecimalSeparator(GetParam().separator);
    EXPECT_EQ(diag::KFactorText(GetParam().value), GetParam().text);
}

// 9999999 is the last whole number in plain form. 12345678 has eight digits and is rounded to
// seven, which gives 1.234568E+07.
INSTANTIATE_TEST_SUITE_P(Values, KFactorShown,
                         ::testing::Values(Shown{".", 2.05f, "2.05"}, Shown{",", 2.05f, "2,05"}, Shown{".", 2.0f, "2"},
                                           Shown{".", 0.5f, "0.5"}, Shown{".", -3.25f, "-3.25"}, Shown{".", 0.0f, "0"},
                                           Shown{".", 0.0001f, "0.0001"}, Shown{".", 1e-05f, "1E-05"},
                                           Shown{",", 1.5e-05f, "1,5E-05"}, Shown{".", 9999999.0f, "9999999"},
                                           Shown{".", 10000000.0f, "1E+07"}, Shown{".", 12345678.0f, "1.234568E+07"},
                                           Shown{".", 1.0f / 3.0f, "0.3333333"}, Shown{".", 100.0f, "100"}),
                         test_names::NamedBy([](const Shown& c) { return c.text; }));

TEST(KFactorRoundTrip, EveryShownTextReadsBackAsItsNumber) {
    for (const char* separator : {".", ","}) {
        diag::SetDecimalSeparator(separator);
        for (const float value : {2.05f, 0.5f, 1e-05f, 12345678.0f, -3.25f, 0.0f}) {
            const std::string shown = diag::KFactorText(value);
            const std::optional<float> read = diag::ReadKFactor(shown);
            ASSERT_TRUE(read) << shown;
            // The text may have lost digits: 12345678 reads back as 12345680, two float steps away
            // and within the four that EXPECT_FLOAT_EQ allows.
            EXPECT_FLOAT_EQ(*read, value) << shown;
        }
    }
    // A plain TEST has no fixture destructor to restore the separator.
    diag::SetDecimalSeparator(".");
}

}  // namespace
