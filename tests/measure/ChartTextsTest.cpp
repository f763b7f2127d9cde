// The chart's numbers: tick labels and the read-out, in the user's decimal separator.
#include "CaseName.h"
#include "measure/ChartTexts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TickCase {
    double value;
    double step;
    const char* separator;
    const char* text;
};

// The separator belongs in the name because 2.5 at step 0.5 comes twice, once with each separator,
// and googletest needs a different name for each case of a suite.
std::string Describe(const TickCase& c) {
    return test_names::Number(c.value) + " step " + test_names::Number(c.step) + " " +
           (std::string(c.separator) == "," ? "comma" : "point");
}

class TickLabels : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickLabels, HaveTheStepsDecimalsInTheSeparator) {
    const TickCase& c = GetParam();
    EXPECT_EQ(diag::TickLabel(c.value, c.step, c.separator), c.text);
}

// The step sets the decimals: 0.5 gives one, 0.05 two and 2 none. They end at six, so 1e-9 reads
// 0,000000, and -1e-17 at step 0.1 reads 0,0 without a minus sign.
INSTANTIATE_TEST_SUITE_P(Ticks, TickLabels,
                         ::testing::Values(TickCase{2.5, 0.5, ".", "2.5"}, TickCase{2.5, 0.5, ",", "2,5"},
                                           TickCase{-0.25, 0.05, ",", "-0,25"}, TickCase{10, 2, ",", "10"},
                                           TickCase{1200, 200, ",", "1200"},
                                           TickCase{0.000123, 0.000001, ",", "0,000123"},
                                           TickCase{1e-9, 1e-9, ",", "0,000000"}, TickCase{-1e-17, 0.1, ",", "0,0"},
                                           TickCase{1.5, 0.5, "", "15"}),
                         test_names::NamedBy(Describe));

TEST(CursorReadOut, ShowsTimeAndEachCurvesValueInTheSeparator) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The middle curve has no number at the cursor; it must still appear, as a dash with its unit,
    // so that the curves after it keep their place.
    const diag::ChartModel::CursorReading reading{2.5, {1.25f, none, -1234.5f}};
    const std::vector<std::string> units{" mV/V", " V", " mV/V"};
    EXPECT_EQ(diag::CursorReadOut(reading, units, ","), "2,500 s:  1,2500 mV/V:  - V:  -1234,5000 mV/V");
    EXPECT_EQ(diag::CursorReadOut(reading, units, "."), "2.500 s:  1.2500 mV/V:  - V:  -1234.5000 mV/V");
}

TEST(CursorReadOut, TakesTheUsersSeparatorByDefault) {
    // The separator set here outlasts the calls that use it, so the test ends by setting the point
    // again for the tests that run after it.
    diag::SetDecimalSeparator(",");
    EXPECT_EQ(diag::CursorReadOut({0.02, {0.5f}}, {" mV"}), "0,020 s:  0,5000 mV");
    EXPECT_EQ(diag::TickLabel(0.2, 0.1), "0,2");
    diag::SetDecimalSeparator(".");
}

}  // namespace
