// Switching measurement, the polling timer and what one poll fetches.
#include "MeasureFixture.h"
#include "base/WaitGuard.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ValueBuffer.h"
#include "measure/Measurement.h"
#include "ui/CommandDispatch.h"
#include "ui/StartUp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

using tarvex::BS_Initialized;
using tarvex::BS_MeasurementRunning;
using tarvex::BS_ReadyForMeasurement;

using Measure = MeasureTest;

TEST_F(Measure, OnSwitchesMeasurementOnAndThenStartsTheTimer) {
    AddBus();
    // The bus is scripted as ready at first and as running only at the end, once measurement has
    // been switched on.
    library.buses[0].states = {BS_ReadyForMeasurement, BS_ReadyForMeasurement, BS_MeasurementRunning};
    diag::Main_MeasureOn();
    const std::vector<std::string> calls = library.TakeCalls();
    ASSERT_FALSE(calls.empty());
    // As the last entry of the record, the timer's start comes after every library call, so no
    // tick can poll a bus that is not measuring yet.
    EXPECT_EQ(calls.back(), "timer on");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Measure(0,1)"), calls.end());
    EXPECT_TRUE(diag::Timer1_Enabled());
    EXPECT_TRUE(messages.shown.empty());
}

// Measurement switched on anew: the chart's curve breaks before the new run's values,
// which count their samples from 0 again.
TEST_F(Measure, OnStartsANewRunOnTheChart) {
    AddBus();
    diag::MeasureRateHz = 50;
    ChooseForChart(0, 0);
    std::copy_n(Ramp(25).begin(), 25, diag::ValueBuffer.begin());
    StampSamples(0, 25);
    diag::Main_UpdateChart(25);
    library.buses[0].states = {BS_ReadyForMeasurement, BS_ReadyForMeasurement, BS_MeasurementRunning};
    diag::Main_MeasureOn();
    diag::Main_UpdateChart(25);  // samples 0 to 24 again
    ASSERT_EQ(diag::TheChart.Points().size(), 51u);
    EXPECT_TRUE(std::isnan(diag::TheChart.Points()[25].value));
    EXPECT_GT(diag::TheChart.Points()[26].time, diag::TheChart.Points()[24].time);
}

TEST_F(Measure, OnABusThatIsNotReadyDoesNothing) {
    AddBus();
    library.buses[0].states = {BS_Initialized};
    diag::Main_MeasureOn();
    // The whole record is compared: after the one state query neither a Measure call nor a timer
    // switch may follow.
    EXPECT_EQ(library.calls, std::vector<std::string>{"GetBusState(0)"});
    EXPECT_FALSE(diag::Timer1_Enabled());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Measure, OnThatTheBusRefusesLeavesTheTimerOff) {
    AddBus();
    library.buses[0].states = {BS_ReadyForMeasurement};
    library.refusals["Measure"] = tarvex::ER_WrongState;
    diag::Main_MeasureOn();
    EXPECT_FALSE(diag::Timer1_Enabled());
    // The refusal gives a single message box, not one from the call and another from the
    // switching.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Measure, OffStopsTheTimerAndLetsMessagesRunBeforeStopping) {
    AddBus();
    library.buses[0].states = {BS_MeasurementRunning, BS_MeasurementRunning, BS_ReadyForMeasurement};
    diag::Timer1_SetEnabled(true);
    // Empties the record, so that the "timer on" of the set-up does not stand before the calls
    // under test.
    library.TakeCalls();
    diag::Main_MeasureOff();
    const std::vector<std::string> calls = library.TakeCalls();
    // The comparison below reads four entries, so a shorter record has to end the test here.
    ASSERT_GE(calls.size(), 4u);
    // The order matters: with the timer off first, messages handled by the pump cannot be followed
    // by new ticks, and only then is the bus asked and stopped. Calls after these four are left
    // open.
    EXPECT_EQ((std::vector<std::string>(calls.begin(), calls.begin() + 4)),
              (std::vector<std::string>{"timer off", "pump", "GetBusState(0)", "Measure(0,0)"}));
    EXPECT_FALSE(diag::Timer1_Enabled());
}

TEST_F(Measure, OffKeepsTheLastPollsLines) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    values.Script(0, 0, {{1.5f}});
    diag::Main_UpdateValues();
    library.buses[0].states = {BS_MeasurementRunning, BS_ReadyForMeasurement};
    diag::Main_MeasureOff();
    // The line comes from the poll before the stop; switching off must not overwrite it with an
    // empty text.
    EXPECT_EQ(ValueListText(), "Module: 0 Channel: 0 Value Count: 1 Last Value: 1.5000");
}

using PollTimer = MeasureTest;

TEST_F(PollTimer, TickPollsWithTheTimerOffAndStartsAFreshInterval) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    values.Script(0, 0, {{1.0f}});
    diag::Timer1_Timer();
    // The timer is off for the whole poll, so a slow poll cannot be overtaken by the next tick.
    // The last argument of GetValues is the count that GetValueCount gave, here 1.
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"timer off", "GetValueCount(0,0,0)", "GetValues(0,0,0,1)", "timer on"}));
}

TEST_F(PollTimer, TickDuringADeviceWaitIsSkipped) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    diag::Timer1_SetEnabled(true);
    library.TakeCalls();
    {
        // The guard counts as a device wait only inside these braces, and the tick has to fall
        // within them.
        diag::WaitGuard wait;
        diag::Timer1_Timer();
    }
    // Not even "timer off" is recorded: the skipped tick returns before it touches the timer,
    // which therefore stays enabled.
    EXPECT_TRUE(library.calls.empty());
    EXPECT_TRUE(valueList.texts.empty());
    EXPECT_TRUE(diag::Timer1_Enabled());
}

TEST_F(PollTimer, FailingPollIsReportedAndTheTimerRunsOn) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    // Makes the value list throw when the poll writes its text, a failure that belongs to no
    // channel.
    valueList.windowGone = true;
    diag::Timer1_Timer();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find("modMain"), std::string::npos);
    EXPECT_EQ(FunctionLines(messages.shown), std::vector<std::string>{"Function: Main_UpdateValues"});
    // The timer is switched on again although the poll failed; otherwise one error would end the
    // polling for good.
    EXPECT_EQ(library.calls.back(), "timer on");
    EXPECT_TRUE(diag::Timer1_Enabled());
}

TEST_F(PollTimer, APollEndedByAnExceptionLeavesTheNextTickFreeToPoll) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    valueList.outOfMemory = true;
    EXPECT_THROW(diag::Timer1_Timer(), std::bad_alloc);
    valueList.outOfMemory = false;
    library.TakeCalls();
    diag::Timer1_Timer();
    EXPECT_EQ(library.CallsOf("GetValueCount").size(), 1u);
}

// Every channel of module 0 refused at every poll, as on a bus that stopped by itself.
class FailingBus : public MeasureTest {
protected:
    FailingBus() {
        AddBus();
        AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}, {2, diag::ICON_ACTIVE}});
        library.refusals["GetValueCount"] = tarvex::ER_WrongState;
        // The first refusal's poll asks the state (still measuring: no bus-off), then "Measure Off" does.
        library.buses[0].states = {BS_MeasurementRunning, BS_MeasurementRunning, BS_ReadyForMeasurement};
        diag::Timer1_SetEnabled(true);
        library.TakeCalls();
    }
    // What runs inside the first message box only.
    void InFirstBox(const std::function<void()>& events) {
        messages.whileOpen = [events, done = false]() mutable {
            if (!std::exchange(done, true)) {
                events();
            }
        };
    }
    std::size_t Count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(library.calls.begin(), library.calls.end(), call));
    }
};

TEST_F(FailingBus, TickWhileAPollsMessageBoxIsOpenDoesNotPoll) {
    // Here the tick comes in each of the three boxes, not only the first. A nested poll would show
    // as further GetValueCount calls, and a nested restart as a second "timer on".
    messages.whileOpen = [] { diag::Timer1_Timer(); };
    diag::Timer1_Timer();
    EXPECT_EQ(library.CallsOf("GetValueCount"),
              (std::vector<std::string>{"GetValueCount(0,0,0)", "GetValueCount(0,0,1)", "GetValueCount(0,0,2)"}));
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(Count("timer on"), 1u);
}

TEST_F(FailingBus, MeasureOffInAPollsMessageBoxEndsThePollAndThePolling) {
    InFirstBox([] {
        diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);  // refused: it would switch the running bus off
        diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
    });
    diag::Timer1_Timer();
    // The box belongs to channel 0, and channels 1 and 2 are no longer asked: the poll has to
    // notice after the box closes that measurement was switched off meanwhile.
    EXPECT_EQ(library.CallsOf("GetValueCount"), std::vector<std::string>{"GetValueCount(0,0,0)"});
    EXPECT_EQ(Count("Measure(0,0)"), 1u);
    // The tick normally ends by switching the timer on; after a switch-off during its own poll it
    // must not.
    EXPECT_EQ(Count("timer on"), 0u);
    EXPECT_FALSE(diag::Timer1_Enabled());
    // The one box is that of channel 0, so neither command showed a box of its own.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FailingBus, ExitInAPollsMessageBoxWaitsForTheBoxAndPollsNoMore) {
    // The placeholder entry proves that the events ran: only the assignment in the lambda can make
    // the list empty.
    std::vector<std::string> stepsWhileOpen{"not run"};
    InFirstBox([&] {
        diag::CXCommandBars_Execute(diag::CMD_EXIT);
        stepsWhileOpen = shell.steps;
    });
    diag::Timer1_Timer();
    EXPECT_TRUE(stepsWhileOpen.empty());
    // The close is posted only after the box has gone, as the poll is still on the call stack
    // while it is open.
    EXPECT_EQ(shell.steps, std::vector<std::string>{"PostClose"});
    EXPECT_EQ(library.CallsOf("GetValueCount"), std::vector<std::string>{"GetValueCount(0,0,0)"});
    EXPECT_FALSE(diag::Timer1_Enabled());
    EXPECT_TRUE(diag::Main_FormQueryUnload());
}

TEST_F(FailingBus, SameFailureOfAChannelIsShownOncePerRun) {
    for (int poll = 0; poll < 4; ++poll) {
        diag::Timer1_Timer();
    }
    EXPECT_EQ(library.CallsOf("GetValueCount").size(), 12u);  // every poll still asks
    EXPECT_EQ(messages.shown.size(), 3u);                     // one box per channel
    EXPECT_EQ(ValueListText(), "");                           // and no line for any of them
    library.refusals["GetValueCount"] = tarvex::ER_InvalidChannelIndex;
    // The error code is part of what counts as the same failure, so the same three channels are
    // reported again: 3 + 3 = 6.
    diag::Timer1_Timer();
    EXPECT_EQ(messages.shown.size(), 6u);  // another failure is news
    // Ready and then running, so that Main_MeasureOn goes through and begins a new run.
    library.buses[0].states = {BS_ReadyForMeasurement, BS_MeasurementRunning};
    diag::Main_MeasureOn();
    diag::Timer1_Timer();
    // The second poll of the new run adds no box: 6 + 3 = 9, not 12.
    diag::Timer1_Timer();
    EXPECT_EQ(messages.shown.size(), 9u);  // and so is every failure in a new run
}

TEST_F(FailingBus, FailureOutsideTheChannelsIsShownAtEveryPoll) {
    // With the channels answering again, only the write to the value list fails. The limit of one
    // box per run applies to channel failures, so both polls report.
    library.refusals.clear();
    valueList.windowGone = true;
    diag::Timer1_Timer();
    diag::Timer1_Timer();
    EXPECT_EQ(FunctionLines(messages.shown),
              (std::vector<std::string>{"Function: Main_UpdateValues", "Function: Main_UpdateValues"}));
}

using Poll = MeasureTest;

// ValueBuffer still holds the values of the channel fetched before.
TEST_F(Poll, FailedFetchNeitherShowsNorChartsAndIsShownOncePerRun) {
    diag::MeasureRateHz = 50;
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    ChooseForChart(0, 1);
    // Each inner list holds the values of one poll: channel 0 gives 7 first and 8 next.
    values.Script(0, 0, {{7.0f}, {8.0f}});
    values.Script(0, 1, {{1.0f, 2.0f}, {3.0f}});
    diag::Main_UpdateValues();
    // The counts still succeed and only the fetch fails. If the result were ignored, the 1 and 2
    // left in the buffer would be shown for channel 0 and charted a second time for channel 1.
    library.refusals["GetValues"] = tarvex::ER_ValueOutOfRange;
    diag::Main_UpdateValues();
    EXPECT_EQ(ValueListText(), "");
    EXPECT_EQ(ChartValues(), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(FunctionLines(messages.shown),
              (std::vector<std::string>{"Function: Value Out Of Range", "Function: Value Out Of Range"}));
    diag::Main_UpdateValues();
    // The third poll fails in the same way for both channels and adds no box.
    EXPECT_EQ(messages.shown.size(), 2u);
    library.refusals.clear();
    diag::Main_UpdateValues();
    // The refused fetches did not use up the scripted values, so 8 and 3 arrive now, and the chart
    // goes on after 2 without a gap or a repeat.
    EXPECT_EQ(ValueListText(),
              "Module: 0 Channel: 0 Value Count: 1 Last Value: 8.0000\r\n"
              "Module: 0 Channel: 1 Value Count: 1 Last Value: 3.0000");
    EXPECT_EQ(ChartValues(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST_F(Poll, OnlyChannelsMarkedActiveAreAsked) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_INACTIVE}, {2, diag::ICON_ACTIVE}});
    AddModule(1, {{5, diag::ICON_INACTIVE}, {9, diag::ICON_ACTIVE}});
    diag::Main_UpdateValues();
    // Channels are asked in tree order under the number in their node: the second channel of
    // module 1 is asked as 9, not by its place.
    EXPECT_EQ(library.CallsOf("GetValueCount"),
              (std::vector<std::string>{"GetValueCount(0,0,0)", "GetValueCount(0,0,2)", "GetValueCount(0,1,9)"}));
}

TEST_F(Poll, ModuleWithoutChildrenIsPassedOver) {
    AddBus();
    AddEmptyModule(0);
    // This module has no information node, so its first child is already a channel and must not be
    // skipped.
    AddModule(1, {{0, diag::ICON_ACTIVE}}, false);
    values.Script(1, 0, {{2.0f}});
    diag::Main_UpdateValues();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ValueListText(), "Module: 1 Channel: 0 Value Count: 1 Last Value: 2.0000");
}

TEST_F(Poll, CountThatFailsGivesNoLineAndThePollGoesOn) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    values.Script(0, 1, {{3.0f}});
    library.refusals["GetValueCount"] = tarvex::ER_InvalidChannelIndex;
    diag::Main_UpdateValues();
    EXPECT_EQ(messages.shown.size(), 2u);  // the call layer reports each refusal
    EXPECT_EQ(ValueListText(), "");
    // Without a count there is nothing to fetch, so the values scripted for channel 1 stay
    // untouched.
    EXPECT_TRUE(library.CallsOf("GetValues").empty());
}

TEST_F(Poll, MoreValuesThanValueBufferHoldsAreCutAtItsEnd) {
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}});
    values.ReportCount(0, 0, 20000);  // the fake writes 0, 1, 2, ... into what it is given
    // 10,001 values at 300 Hz last about 33 s, so the default window of 10 would cut the chart and
    // hide whether all of them arrived.
    timeWindow.text = "100";
    diag::MeasureRateHz = 300;
    ChooseForChart(0, 0);
    diag::Main_UpdateValues();
    EXPECT_EQ(library.CallsOf("GetValues"), std::vector<std::string>{"GetValues(0,0,0,10001)"});
    // The fake numbers the values from 0, so the last of 10,001 is 10000; of the 20,000 reported,
    // the rest are not asked for.
    EXPECT_EQ(ValueListText(), "Module: 0 Channel: 0 Value Count: 10001 Last Value: 10000.0000");
    EXPECT_EQ(diag::TheChart.Points().size(), diag::kValueBufferSize);
    EXPECT_EQ(diag::PlotSampleCount, 10001);
}

TEST_F(Poll, PlottedChannelFeedsTheChartAndTheOthersDoNot) {
    diag::MeasureRateHz = 50;
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    AddModule(1, {{1, diag::ICON_ACTIVE}});
    // Both modules have a channel 1, so module and channel must both match; a test of the channel
    // alone would chart the 2 as well.
    ChooseForChart(1, 1);
    values.Script(0, 0, {{1.0f}});
    values.Script(0, 1, {{2.0f}});
    values.Script(1, 1, {{3.0f, 4.0f}});
    diag::Main_UpdateValues();
    EXPECT_EQ(ChartValues(), (std::vector<float>{3.0f, 4.0f}));
}

TEST_F(Poll, PlottedChannelSwitchedInactiveFeedsNothingMore) {
    diag::MeasureRateHz = 50;
    AddBus();
    AddModule(0, {{0, diag::ICON_ACTIVE}, {1, diag::ICON_ACTIVE}});
    ChooseForChart(0, 1);
    values.Script(0, 0, {{1.0f}, {5.0f}});
    values.Script(0, 1, {{2.0f}, {6.0f}});
    diag::Main_UpdateValues();
    diag::SystemTree& tree = diag::TheSystemTree;
    // The search goes by the node's text, which is unique here because there is only one module.
    tree.SetIcon(tree.NodeAt(diag::Main_FindNodeIndex("Channel: 1")), diag::ICON_INACTIVE);
    diag::Main_UpdateValues();
    // The 6 scripted for the second poll never reaches the chart, and the channel's line is gone
    // from the list, while channel 0 goes on with 5.
    EXPECT_EQ(ChartValues(), std::vector<float>{2.0f});
    EXPECT_EQ(ValueListText(), "Module: 0 Channel: 0 Value Count: 1 Last Value: 5.0000");
}

}  // namespace
