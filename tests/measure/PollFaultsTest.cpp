// What a poll makes of the hardware's faults: a module that stops answering gives one
// message for the run and its node's icon, the other modules go on, and it comes
// back; a bus-off ends the measurement with one message and the bus's state; values
// over or under the range, or of a broken sensor, are named in the value list and
// marked in the chart.
#include "MeasureFixture.h"
#include "StatusBytes.h"
#include "core/ControlStateView.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "measure/Measurement.h"
#include "measure/PollFaults.h"
#include "measure/PollReports.h"
#include "measure/PollTimer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct ControlState : diag::ControlStateView {
    int updates = 0;
    void UpdateControlState() override { ++updates; }
    void SetStatusText(const std::string&) override {}
};

constexpr const char* kModuleOneGone =
    "Unvorhergesehener Fehler im Modul <modMain>: \r\nFunction: Main_UpdateValues\r\n"
    "Module 1 is not answering: Invalid Module Index (4)";

// Module 0 with channels 0 and 1, module 1 with channels 0, 1 and 2, all active, each
// delivering one value a poll.
}  // namespace

namespace diag {
void PrintTo(const RangeMarkSpan& span, std::ostream* out) {
    *out << "{" << span.first << ", " << span.last << ", " << RangeStateText(span.state) << "}";
}
}  // namespace diag

namespace {

class PollFaults : public MeasureTest {
protected:
    PollFaults() {
        AddBus();
        AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
        AddModule(1, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}, {2, diag::ICON_ACTIVE}});
        for (const auto& [module, channel] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}) {
            values.ReportCount(module, channel, 1);
        }
        library.buses[0].states = {tarvex::BS_MeasurementRunning};
        diag::Main_SetControlStateView(&controlState);
        diag::Main_PollReports().Forget();
    }
    ~PollFaults() override { diag::Main_SetControlStateView(nullptr); }

    diag::IconId ModuleIcon(int module) const {
        const diag::SystemTree& tree = diag::TheSystemTree;
        return tree.Icon(tree.NodeAt(diag::Main_FindNodeIndex("Module: " + std::to_string(module))));
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string text = ValueListText();
        for (std::size_t at = 0; !text.empty(); text.erase(0, at == std::string::npos ? at : at + 2)) {
            at = text.find("\r\n");
            lines.push_back(text.substr(0, at));
        }
        return lines;
    }

    ControlState controlState;
};

TEST_F(PollFaults, ADroppedOutModuleGivesOneMessageForTheRunAndItsNodeShowsIt) {
    values.refusedModules[1] = tarvex::ER_InvalidModuleIndex;
    for (int poll = 0; poll < 3; ++poll) {
        diag::Main_UpdateValues();
        EXPECT_THAT(Lines(), ElementsAre(HasSubstr("Module: 0 Channel: 0 Value Count: 1"),
                                         HasSubstr("Module: 0 Channel: 1 Value Count: 1")));
    }
    EXPECT_THAT(messages.shown, ElementsAre(kModuleOneGone));
    EXPECT_EQ(ModuleIcon(1), diag::ICON_MODULE_LOST);
    EXPECT_EQ(ModuleIcon(0), diag::ICON_MODULE);
    // Its other channels would answer the same: only its first is asked.
    EXPECT_THAT(library.CallsOf("GetValueCount"),
                ElementsAre("GetValueCount(0,0,0)", "GetValueCount(0,0,1)", "GetValueCount(0,1,0)",
                            "GetValueCount(0,0,0)", "GetValueCount(0,0,1)", "GetValueCount(0,1,0)",
                            "GetValueCount(0,0,0)", "GetValueCount(0,0,1)", "GetValueCount(0,1,0)"));

    values.refusedModules.clear();
    diag::Main_UpdateValues();
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_EQ(ModuleIcon(1), diag::ICON_MODULE);

    // Gone again in the same run: its node says so, its message was shown.
    values.refusedModules[1] = tarvex::ER_InvalidModuleIndex;
    diag::Main_UpdateValues();
    EXPECT_EQ(ModuleIcon(1), diag::ICON_MODULE_LOST);
    EXPECT_EQ(messages.shown.size(), 1u);
    // A new run: news again.
    library.buses[0].states = {tarvex::BS_ReadyForMeasurement, tarvex::BS_MeasurementRunning};
    diag::Main_MeasureOn();
    diag::Main_UpdateValues();
    EXPECT_THAT(messages.shown, ElementsAre(kModuleOneGone, kModuleOneGone));
}

// The module goes between the count and the fetch of a channel: the same one message.
TEST_F(PollFaults, AModuleGoneAtTheFetchGivesTheSameMessage) {
    library.refusals["GetValues"] = tarvex::ER_InvalidModuleIndex;
    values.ReportCount(0, 0, 0);
    values.ReportCount(0, 1, 0);
    diag::Main_UpdateValues();
    diag::Main_UpdateValues();
    EXPECT_THAT(messages.shown, ElementsAre(kModuleOneGone));
    EXPECT_EQ(ValueListText(), "");
}

// Other failures keep their own message per channel, once per run, and ask whether the bus went bus-off.
TEST_F(PollFaults, OtherFailuresAreTheChannelsOwn) {
    library.refusals["GetValueCount"] = tarvex::ER_WrongState;  // the bus still measures
    diag::Main_UpdateValues();
    diag::Main_UpdateValues();
    EXPECT_EQ(messages.shown.size(), 5u);
    EXPECT_THAT(FunctionLines(messages.shown), ::testing::Each(std::string("Function: Wrong State")));
    EXPECT_EQ(ModuleIcon(1), diag::ICON_MODULE);
    EXPECT_EQ(library.CallsOf("GetBusState").size(), 10u);
}

// The bus went bus-off: its calls answer "Wrong State" and its state is Bus Error.
TEST_F(PollFaults, ABusOffEndsTheMeasurementWithOneMessageAndTheBussState) {
    diag::Timer1_SetEnabled(true);
    library.refusals["GetValueCount"] = tarvex::ER_WrongState;
    library.buses[0].states = {tarvex::BS_Error};
    diag::Timer1_Timer();
    EXPECT_THAT(messages.shown,
                ElementsAre("Unvorhergesehener Fehler im Modul <modMain>: \r\nFunction: Main_UpdateValues\r\n"
                            "Bus 0 went to the state Bus Error: measurement has ended (1)"));
    EXPECT_EQ(controlState.updates, 1);
    EXPECT_FALSE(diag::Timer1_Enabled());
    // The first refusal ended the poll.
    EXPECT_THAT(library.CallsOf("GetValueCount"), ElementsAre("GetValueCount(0,0,0)"));
    diag::Timer1_Timer();  // a tick already on its way polls as the timer says
    EXPECT_FALSE(diag::Timer1_Enabled());
}

struct RangeCase {
    const char* name;
    float value;
    bool marked;
    std::string shown;
};

class PollRanges : public PollFaults, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PollRanges, TheValueListNamesWhatTheRangeMarkSays) {
    const RangeCase& c = GetParam();
    diag::SystemTree& tree = diag::TheSystemTree;
    tree.AddChild(diag::Main_FindNodeIndex("Channel: 0"), "End Scale: 2,5");
    diag::SetDecimalSeparator(",");
    values.reportedCounts.erase({0, 0});
    values.Script(0, 0, {{0.5f, c.value}});
    values.ScriptStatuses(0, 0, {{fake::StatusOfSample(0), fake::StatusOfSample(1, false, c.marked)}});
    diag::Main_UpdateValues();
    EXPECT_EQ(Lines().front(), "Module: 0 Channel: 0 Value Count: 2 Last Value: " + c.shown);
}

INSTANTIATE_TEST_SUITE_P(States, PollRanges,
                         ::testing::Values(RangeCase{"InRange", 2.5f, false, "2,5000"},
                                           RangeCase{"OverRange", 2.5f, true, "overrange"},
                                           RangeCase{"UnderRange", -2.5f, true, "underrange"},
                                           RangeCase{"SensorBreak", 5.0f, true, "sensor break"}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The plotted channel over its range for two values: the chart holds them at the end
// scale, with one span of the mark over them.
TEST_F(PollFaults, TheChartMarksTheValuesOverTheRange) {
    diag::MeasureRateHz = 50;
    diag::TheSystemTree.AddChild(diag::Main_FindNodeIndex("Channel: 0"), "End Scale: 2.5");
    ChooseForChart(0, 0);
    values.reportedCounts.erase({0, 0});
    const std::uint8_t over = tarvex::kStatusRangeMark;
    values.Script(0, 0, {{1.0f, 2.5f, 2.5f, 1.0f}, {2.5f}});
    values.ScriptStatuses(0, 0,
                          {{fake::StatusOfSample(0), static_cast<std::uint8_t>(fake::StatusOfSample(1) | over),
                            static_cast<std::uint8_t>(fake::StatusOfSample(2) | over), fake::StatusOfSample(3)},
                           {static_cast<std::uint8_t>(fake::StatusOfSample(4) | over)}});
    diag::Main_UpdateValues();
    diag::Main_UpdateValues();
    EXPECT_EQ(ChartValues(), (std::vector<float>{1.0f, 2.5f, 2.5f, 1.0f, 2.5f}));
    EXPECT_THAT(diag::TheChart.ShownRangeMarks().Of(0),
                ElementsAre(diag::RangeMarkSpan{0.02f, 0.04f, diag::RangeState::OverRange},
                            diag::RangeMarkSpan{0.08f, 0.08f, diag::RangeState::OverRange}));
}

// Module 0 answers again: it hands out what it had buffered (samples 3 and 4), then
// the values after the gap (10 and 11), in one fetch. The curve goes on with the first,
// breaks, and the others stand at their samples.
TEST_F(PollFaults, ValuesAfterAGapInsideAFetchStandAtTheirSamples) {
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    values.reportedCounts.erase({0, 0});
    values.Script(0, 0, {{0, 1, 2}, {3, 4, 10, 11}});
    values.ScriptStatuses(
        0, 0,
        {{fake::StatusOfSample(0), fake::StatusOfSample(1), fake::StatusOfSample(2)},
         {fake::StatusOfSample(3), fake::StatusOfSample(4), fake::StatusOfSample(10, true), fake::StatusOfSample(11)}});
    diag::Main_UpdateValues();
    wallSeconds += 9 / diag::MeasureRateHz;  // sample 11 is measured now
    diag::Main_UpdateValues();
    const std::vector<float> chartValues = ChartValues();
    ASSERT_EQ(chartValues.size(), 8u);
    EXPECT_TRUE(std::isnan(chartValues[5]));
    const std::vector<float> times = ChartTimes();
    for (const std::size_t point : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
        EXPECT_FLOAT_EQ(times[point] * 50, chartValues[point]) << "point " << point;
    }
}

}  // namespace
