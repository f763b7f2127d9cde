#include "config/KFactorText.h"

#include "core/RealText.h"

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
    ~KFactorText() override { diag::SetDecimalSeparator("."); }
};

TEST_P(KFactorText, ReadsTheWholeTextAsOneNumber) {
    const Reading& reading = GetParam();
    diag::SetDecimalSeparator(reading.separator);
    EXPECT_EQ(diag::ReadKFactor(reading.text), reading.number);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KFactorText,
    ::testing::Values(Reading{".", "2.05", 2.05f}, Reading{".", " 2.05 ", 2.05f}, Reading{".", "-1", -1.0f},
                      Reading{".", "1E-05", 1e-05f}, Reading{".", "1.234568E+07", 1.234568e+07f},
                      Reading{".", "2,05", std::nullopt}, Reading{",", "2,05", 2.05f}, Reading{",", "2.05", 2.05f},
                      Reading{",", "1,234568E+07", 1.234568e+07f}, Reading{",", "1,2,3", std::nullopt},
                      Reading{".", "", std::nullopt}, Reading{".", "abc", std::nullopt},
                      Reading{".", "2.05 V", std::nullopt}, Reading{".", "inf", std::nullopt},
                      Reading{".", "nan", std::nullopt}, Reading{".", "1e39", std::nullopt},
                      Reading{".", "+2", 2.0f}, Reading{".", "+", std::nullopt},
                      Reading{".", "+-2", std::nullopt}));

TEST(KFactorShown, EveryShownTextReadsBackAsItsNumber) {
    for (const char* separator : {".", ","}) {
        diag::SetDecimalSeparator(separator);
        for (const float value : {2.05f, 0.5f, 1e-05f, 12345678.0f, -3.25f, 0.0f}) {
            const std::string shown = diag::KFactorText(value);
            const std::optional<float> read = diag::ReadKFactor(shown);
            ASSERT_TRUE(read) << shown;
            EXPECT_FLOAT_EQ(*read, value) << shown;
        }
    }
    diag::SetDecimalSeparator(".");
}

}  // namespace
