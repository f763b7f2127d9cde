// What a value's range mark says, by its value against the channel's end scale, and
// the end scale read from its node in the user's decimal separator.
#include "core/RealText.h"
#include "core/SystemTree.h"
#include "device/TarvexLibrary.h"
#include "measure/RangeState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using diag::RangeState;

struct StateCase {
    const char* name;
    float value;
    bool marked;
    std::optional<float> endScale;
    RangeState state;
};

class RangeStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(RangeStates, FollowTheMarkAndTheEndScale) {
    const StateCase& c = GetParam();
    const std::uint8_t status = 17 | (c.marked ? tarvex::kStatusRangeMark : 0) | tarvex::kStatusGap;
    EXPECT_EQ(diag::RangeStateOf(c.value, status, c.endScale), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeStates,
    ::testing::Values(StateCase{"UnmarkedBeyondTheEndScale", 9.0f, false, 2.5f, RangeState::InRange},
                      StateCase{"AtTheEndScale", 2.5f, true, 2.5f, RangeState::OverRange},
                      StateCase{"AtTheNegativeEndScale", -2.5f, true, 2.5f, RangeState::UnderRange},
                      StateCase{"EndScaleAsItsNodeRoundsIt", 2.3456789f, true, 2.345679f, RangeState::OverRange},
                      StateCase{"TwiceTheEndScale", 5.0f, true, 2.5f, RangeState::SensorBreak},
                      StateCase{"TwiceANegativeEndScale", -20.0f, true, -10.0f, RangeState::SensorBreak},
                      StateCase{"UnknownEndScaleGoesBySign", 5.0f, true, std::nullopt, RangeState::OverRange},
                      StateCase{"ZeroEndScaleGoesBySign", -5.0f, true, 0.0f, RangeState::UnderRange}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(RangeStateTexts, AsTheValueListShowsThem) {
    EXPECT_STREQ(diag::RangeStateText(RangeState::OverRange), "overrange");
    EXPECT_STREQ(diag::RangeStateText(RangeState::UnderRange), "underrange");
    EXPECT_STREQ(diag::RangeStateText(RangeState::SensorBreak), "sensor break");
    EXPECT_STREQ(diag::RangeStateText(RangeState::InRange), "");
}

TEST(ChannelEndScale, ReadsItsNodeInTheUsersSeparator) {
    diag::SystemTree tree;
    const int withComma = tree.AddTopLevel("Channel: 0");
    tree.AddChild(withComma, "Measure Unit: mV/V");
    tree.AddChild(withComma, "End Scale: 2,5");
    const int without = tree.AddTopLevel("Channel: 1");
    tree.AddChild(without, "Measure Unit: V");
    diag::SetDecimalSeparator(",");
    EXPECT_EQ(diag::ChannelEndScale(tree, tree.NodeAt(withComma)), 2.5f);
    EXPECT_EQ(diag::ChannelEndScale(tree, tree.NodeAt(without)), std::nullopt);
    diag::SetDecimalSeparator(".");
    tree.SetText(tree.Children(tree.NodeAt(withComma)).back(), "End Scale: 1E-05");
    EXPECT_FLOAT_EQ(*diag::ChannelEndScale(tree, tree.NodeAt(withComma)), 1e-5f);
}

}  // namespace
