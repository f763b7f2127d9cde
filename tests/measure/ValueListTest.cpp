// The value list: the text of one poll, line by line.
#include "CaseName.h"
#include "MeasureFixture.h"
#include "core/NodeTexts.h"
#include "core/RealText.h"
#include "measure/Measurement.h"

#include <cmath>
#include <limits>

namespace {

struct FourDecimalsCase {
    float value;
    const char* text;
};

// Several cases share the text 0.0000, so this description alone does not tell them apart;
// GoogleTest needs unique names within a suite, so the rest has to come from NamedBy.
std::string Describe(const FourDecimalsCase& c) { return c.text; }

class FourDecimals : public ::testing::TestWithParam<FourDecimalsCase> {
protected:
    // The separator outlives a single test, so it goes back to a point after each case and a later
    // test does not inherit a comma.
    ~FourDecimals() override { diag::SetDecimalSeparator("."); }
};

TEST_P(FourDecimals, RoundsToFourDecimalsWithALeadingDigit) {
    EXPECT_EQ(diag::FourDecimalsText(GetParam().value), GetParam().text);
}

// 0.03125 is an exact tie between 0.0312 and 0.0313, and both signs must go away from zero.
// 99999.99f is stored as 99999.9921875, yet 99999.9900 is expected, so the digits beyond float
// precision must not show. A value that rounds to zero loses its minus sign, and 9.99995 carries
// into a second leading digit.
INSTANTIATE_TEST_SUITE_P(Values, FourDecimals,
                         ::testing::Values(FourDecimalsCase{1.23456f, "1.2346"}, FourDecimalsCase{-0.25f, "-0.2500"},
                                           FourDecimalsCase{12345.5f, "12345.5000"}, FourDecimalsCase{0.0f, "0.0000"},
                                           FourDecimalsCase{0.5f, "0.5000"}, FourDecimalsCase{0.03125f, "0.0313"},
                                           FourDecimalsCase{-0.03125f, "-0.0313"},
                                           FourDecimalsCase{9.99995f, "10.0000"},
                                           FourDecimalsCase{99999.99f, "99999.9900"},
                                           FourDecimalsCase{0.00004f, "0.0000"}, FourDecimalsCase{-0.00004f, "0.0000"},
                                           FourDecimalsCase{-0.0f, "0.0000"}, FourDecimalsCase{1e-20f, "0.0000"},
                                           FourDecimalsCase{3e9f, "3000000000.0000"},
                                           FourDecimalsCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                                           FourDecimalsCase{-std::numeric_limits<float>::infinity(), "-Infinity"}),
                         test_names::NamedBy(Describe));

TEST(FourDecimalsLocale, UsesTheUsersDecimalSeparator) {
    diag::SetDecimalSeparator(",");
    EXPECT_EQ(diag::FourDecimalsText(-0.25f), "-0,2500");
    EXPECT_EQ(diag::ValueLine(0, 2, 150, 1.23456f), "Module: 0 Channel: 2 Value Count: 150 Last Value: 1,2346");
    // No fixture restores the separator here; a failed EXPECT does not leave the test, so this
    // line still runs.
    diag::SetDecimalSeparator(".");
}

TEST(ValueLine, ReadsAsDocumented) {
    EXPECT_EQ(diag::ValueLine(0, 2, 150, 1.23456f), "Module: 0 Channel: 2 Value Count: 150 Last Value: 1.2346");
}

using ValueListPoll = MeasureTest;

TEST_F(ValueListPoll, TwoChannelsGiveTwoLinesSeparatedByCrLf) {
    AddBus();
    AddModule(1, {{0, diag::ICON_ACTIVE}, {3, diag::ICON_ACTIVE}});
    // The ramp ends at -5 + 149 * 0.1 = 9.9, the last value expected below.
    values.Script(1, 0, {Ramp(150, -5.0f, 0.1f)});
    values.Script(1, 3, {{7.0f, 12345.5f}});
    diag::Main_UpdateValues();
    // The whole history of texts is compared: an empty one comes before the poll's, and CR LF
    // stands between the lines but not after the last.
    EXPECT_EQ(valueList.texts,
              (std::vector<std::string>{"",
                                        "Module: 1 Channel: 0 Value Count: 150 Last Value: 9.9000\r\n"
                                        "Module: 1 Channel: 3 Value Count: 2 Last Value: 12345.5000"}));
}

TEST_F(ValueListPoll, NewestValueIsShownInTheLocale) {
    diag::SetDecimalSeparator(",");
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    values.Script(0, 0, {{1.0f, -0.25f}});
    diag::Main_UpdateValues();
    EXPECT_EQ(ValueListText(), "Module: 0 Channel: 0 Value Count: 2 Last Value: -0,2500");
}

TEST_F(ValueListPoll, NoActiveChannelLeavesTheListEmpty) {
    AddBus();
    AddModule(0, {{0, diag::ICON_INACTIVE}, {1, diag::ICON_INACTIVE}});
    diag::Main_UpdateValues();
    EXPECT_EQ(valueList.texts, (std::vector<std::string>{"", ""}));
    // An inactive channel must not even be asked for its count.
    EXPECT_TRUE(library.CallsOf("GetValueCount").empty());
}

TEST_F(ValueListPoll, ChannelWithoutNewValuesGetsNoLine) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}, {2, diag::ICON_ACTIVE}});
    values.Script(0, 0, {{0.0f}});
    // Channel 1 is active but delivers nothing, so the lines of channels 0 and 2 must follow each
    // other without a blank one between.
    values.Script(0, 1, {});
    values.Script(0, 2, {{1.0f, 2.0f}});
    diag::Main_UpdateValues();
    EXPECT_EQ(ValueListText(),
              "Module: 0 Channel: 0 Value Count: 1 Last Value: 0.0000\r\n"
              "Module: 0 Channel: 2 Value Count: 2 Last Value: 2.0000");
    // The last two numbers are the channel and its count; with a count of zero, channel 1 is not
    // fetched at all.
    EXPECT_EQ(library.CallsOf("GetValues"), (std::vector<std::string>{"GetValues(0,0,0,1)", "GetValues(0,0,2,2)"}));
}

TEST_F(ValueListPoll, ListKeepsItsTextUntilTheNextPoll) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    // One batch per poll: the first brings 4.0, the second is empty.
    values.Script(0, 0, {{4.0f}, {}});
    diag::Main_UpdateValues();
    EXPECT_EQ(ValueListText(), "Module: 0 Channel: 0 Value Count: 1 Last Value: 4.0000");
    diag::Main_UpdateValues();
    // A poll without values clears the old line instead of leaving 4.0000 on show.
    EXPECT_EQ(ValueListText(), "");
}

}  // namespace
