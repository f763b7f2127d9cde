// One reset returns the whole program's state to its start, so that no fixture has to
// know the program's globals. Every member of every layer's state is set here through a
// structured binding that names them all: a member added to a layer's state and not here
// stops this file from building, so that none goes unchecked. A global outside the layers'
// states is what clang-tidy's check of non-const globals (tools/lint.sh) refuses.
#include "FakeCoreViews.h"
#include "MeasureFixture.h"
#include "base/BaseState.h"
#include "base/ProgramState.h"
#include "config/ConfigState.h"
#include "config/ModuleConfig.h"
#include "core/CoreState.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/DeviceState.h"
#include "device/ValueBuffer.h"
#include "measure/Chart.h"
#include "measure/ChartModel.h"
#include "measure/MeasureState.h"
#include "ui/UiState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// A view of the given type that the reset is to drop; never called.
template <typename View>
View* StandIn() {
    // Each View type gets its own static byte. Only its address matters: it is not null and stays
    // valid until the program ends, so a member that still holds it after the reset is seen.
    // Nothing may be read through the pointer, since no View lives there.
    alignas(std::max_align_t) static unsigned char place[1];
    return reinterpret_cast<View*>(place);
}

// These do nothing, but they make the members that hold functions non-empty, so that their return
// to empty can be seen.
void NoPause(std::uint32_t) {}
void Closed() {}

// Serves buffers of different element types, floats and status values alike. An empty container
// counts as all zero.
template <typename Values>
bool AllZero(const Values& values) {
    return std::all_of(values.begin(), values.end(), [](auto value) { return value == 0; });
}

class ProgramStateTest : public ::testing::Test {
protected:
    ~ProgramStateTest() override { diag::Program_ResetState(); }
};

TEST_F(ProgramStateTest, TheBaseStateReturnsToItsStart) {
    // The reference matters: the names are then the global's own members, so the assignments below
    // reach it and the checks after the reset read it. Without the & they would work on a copy.
    auto& [messageBoxView, reportFilter, progressView, pause, openModalWindows, modalWindowsClosed, runningWaits] =
        diag::TheBaseState;
    // The values set here differ from the start values, so a member that the reset skips fails its
    // check.
    messageBoxView = StandIn<diag::MessageBoxView>();
    reportFilter = StandIn<diag::ReportFilter>();
    progressView = StandIn<diag::ProgressView>();
    pause = NoPause;
    openModalWindows = 2;
    modalWindowsClosed = Closed;
    runningWaits = 3;

    diag::Program_ResetState();

    EXPECT_EQ(messageBoxView, nullptr);
    EXPECT_EQ(reportFilter, nullptr);
    EXPECT_EQ(progressView, nullptr);
    EXPECT_FALSE(pause);
    EXPECT_EQ(openModalWindows, 0);
    EXPECT_EQ(modalWindowsClosed, nullptr);
    EXPECT_EQ(runningWaits, 0);
}

TEST_F(ProgramStateTest, TheDeviceStateReturnsToItsStart) {
    auto& [libraryBinder, boundAddresses, activeBus, valueBuffer, valueStatusBuffer, valueBufferCount] =
        diag::TheDeviceState;
    libraryBinder = StandIn<diag::LibraryBinder>();
    // Only the last element is set, here and in the two buffers below, so a reset that stops short
    // of the end is caught.
    boundAddresses.back() = StandIn<void>();
    activeBus = 1;
    valueBuffer.back() = 1.5f;
    valueStatusBuffer.back() = 7;
    valueBufferCount = 3;

    diag::Program_ResetState();

    EXPECT_EQ(libraryBinder, nullptr);
    EXPECT_TRUE(
        std::all_of(boundAddresses.begin(), boundAddresses.end(), [](void* bound) { return bound == nullptr; }));
    // The start is -1 and not 0, because 0 is the index of a real bus.
    EXPECT_EQ(activeBus, -1);
    EXPECT_TRUE(AllZero(valueBuffer));
    EXPECT_TRUE(AllZero(valueStatusBuffer));
    EXPECT_EQ(valueBufferCount, 0U);
}

TEST_F(ProgramStateTest, TheCoreStateReturnsToItsStart) {
    auto& [systemTree, measureRateHz, controlStateView, busyPointerView, busyDepth, decimalSeparator] =
        diag::TheCoreState;
    fake::TreeControl treeControl;
    systemTree.SetView(&treeControl);
    systemTree.AddTopLevel("Bus: 0", diag::ICON_BUS);
    measureRateHz = 300;
    controlStateView = StandIn<diag::ControlStateView>();
    busyPointerView = StandIn<diag::BusyPointerView>();
    busyDepth = 2;
    decimalSeparator = ",";

    diag::Program_ResetState();
    // The count is taken after the reset, so that events the reset itself may cause are not held
    // against it. Then one node is added: a view still attached would raise the count of events,
    // and a node left over would make the tree's count 2 instead of 1.
    const auto eventsBefore = treeControl.events.size();
    systemTree.AddTopLevel("Bus: 1", diag::ICON_BUS);

    EXPECT_EQ(systemTree.Count(), 1) << "the reset left the tree's nodes";
    EXPECT_EQ(treeControl.events.size(), eventsBefore) << "the reset left the tree's view";
    EXPECT_EQ(measureRateHz, 0);
    EXPECT_EQ(controlStateView, nullptr);
    EXPECT_EQ(busyPointerView, nullptr);
    EXPECT_EQ(busyDepth, 0);
    EXPECT_EQ(decimalSeparator, ".");
}

TEST_F(ProgramStateTest, TheConfigStateReturnsToItsStart) {
    auto& [activeModule, configDialogView] = diag::TheConfigState;
    activeModule = 3;
    configDialogView = StandIn<diag::ConfigDialogView>();

    diag::Program_ResetState();

    // No module is active at the start, which is -1, as 0 would name the first one.
    EXPECT_EQ(activeModule, -1);
    EXPECT_EQ(configDialogView, nullptr);
}

TEST_F(ProgramStateTest, TheMeasureStateReturnsToItsStart) {
    // A structured binding goes by position, not by name. A change in the order of the state's
    // members must be repeated here, or names of the same type, such as chartModuleIdx and
    // plotModuleIdx, would silently stand for each other's member.
    auto& [chart, chartModuleIdx, chartChannelIdx, chartUnit, plotModuleIdx, plotChannelIdx, plotSampleCount, plotted,
           timeline, timeWindowField, pollRunning, pollStops, pollReports, pollTimerView, pollTimerEnabled,
           valueListView, recordingView, measureClock] = diag::TheMeasureState;
    fake::Chart chartWindow;
    chart.SetView(&chartWindow);
    // The chart gets a limit and then one point, whose x and y are read from the same float. The
    // same two calls follow the reset.
    chart.SetMaxPoints(100);
    const float point = 1;
    chart.Append(&point, &point, 1);
    chartModuleIdx = 1;
    chartChannelIdx = 2;
    chartUnit = " mV/V";
    plotModuleIdx = 1;
    plotChannelIdx = 2;
    plotSampleCount = 40;
    // Added behind the entries already there, so the list is longer than at the start and its size
    // shows whether the reset ran.
    plotted.push_back({1, 2, {true, 3, 4, 5}});
    timeline.RunStarted(1000);
    timeWindowField = StandIn<diag::TimeWindowField>();
    pollRunning = true;
    pollStops = 4;
    // Shows returns true for a text that has not been shown and notes it as shown. The call is
    // therefore part of the set-up, and the same call after the reset must return true again.
    EXPECT_TRUE(pollReports.Shows("failure"));
    pollTimerView = StandIn<diag::PollTimerView>();
    pollTimerEnabled = true;
    valueListView = StandIn<diag::ValueListView>();
    recordingView = StandIn<diag::RecordingView>();
    measureClock = [] { return 5.0; };

    diag::Program_ResetState();
    // Read after the reset and before the append, so that only a refresh caused by a view still
    // attached counts.
    const int refreshesBefore = chartWindow.refreshes;
    chart.SetMaxPoints(100);
    chart.Append(&point, &point, 1);

    EXPECT_EQ(chart.Points().size(), 1U) << "the reset left the chart's points";
    EXPECT_EQ(chartWindow.refreshes, refreshesBefore) << "the reset left the chart's view";
    EXPECT_EQ(chartModuleIdx, 0);
    EXPECT_EQ(chartChannelIdx, 0);
    EXPECT_EQ(chartUnit, "");
    EXPECT_EQ(plotModuleIdx, 0);
    EXPECT_EQ(plotChannelIdx, 0);
    EXPECT_EQ(plotSampleCount, 0);
    // The list starts with one entry without samples, not empty. ASSERT is needed because front()
    // on an empty list is undefined.
    ASSERT_EQ(plotted.size(), 1U);
    EXPECT_FALSE(plotted.front().samples.any);
    // The timeline is compared by what it does: the same sample is placed on the reset timeline
    // and on a newly made one, and time and run must agree. A run left from RunStarted(1000) would
    // show in them.
    const std::uint8_t status = 0;
    diag::ChannelSamples fromReset;
    diag::ChannelSamples fromStart;
    EXPECT_EQ(timeline.Place(fromReset, &status, 1, 50, 2000).firstTime,
              diag::ChartTimeline{}.Place(fromStart, &status, 1, 50, 2000).firstTime)
        << "the reset left the timeline's run";
    // Place fills in the run, so this comparison has to come after both calls.
    EXPECT_EQ(fromReset.run, fromStart.run);
    EXPECT_EQ(timeWindowField, nullptr);
    EXPECT_FALSE(pollRunning);
    EXPECT_EQ(pollStops, 0U);
    EXPECT_TRUE(pollReports.Shows("failure")) << "the reset left the failures shown";
    EXPECT_EQ(pollTimerView, nullptr);
    EXPECT_FALSE(pollTimerEnabled);
    EXPECT_EQ(valueListView, nullptr);
    EXPECT_EQ(recordingView, nullptr);
    // An empty clock is the start state; the test asks whether a function is held and does not
    // call it.
    EXPECT_FALSE(measureClock);
}

TEST_F(ProgramStateTest, TheUiStateReturnsToItsStart) {
    auto& [mainWindowShell, commandBarView, menuCommandView, popupView, setUpFileView, exitPending, recordingStarting,
           lastBusState] = diag::TheUiState;
    mainWindowShell = StandIn<diag::MainWindowShell>();
    commandBarView = StandIn<diag::CommandBarView>();
    menuCommandView = StandIn<diag::MenuCommandView>();
    popupView = StandIn<diag::PopupView>();
    setUpFileView = StandIn<diag::SetUpFileView>();
    exitPending = true;
    recordingStarting = true;
    lastBusState = 4;

    diag::Program_ResetState();

    EXPECT_EQ(mainWindowShell, nullptr);
    EXPECT_EQ(commandBarView, nullptr);
    EXPECT_EQ(menuCommandView, nullptr);
    EXPECT_EQ(popupView, nullptr);
    EXPECT_EQ(setUpFileView, nullptr);
    EXPECT_FALSE(exitPending);
    EXPECT_FALSE(recordingStarting);
    // The last bus state starts at -1, so the 4 set above must be gone.
    EXPECT_EQ(lastBusState, -1);
}

// The design's names are the state's members, so that resetting the state resets them.
TEST_F(ProgramStateTest, TheDesignNamesAreMembersOfTheState) {
    // Compares addresses, not values: two separate variables could hold equal values and still
    // miss the reset. A design name added for a member of a state belongs in this list.
    EXPECT_EQ(&diag::ActiveBus, &diag::TheDeviceState.activeBus);
    EXPECT_EQ(&diag::ValueBuffer, &diag::TheDeviceState.valueBuffer);
    EXPECT_EQ(&diag::ValueStatusBuffer, &diag::TheDeviceState.valueStatusBuffer);
    EXPECT_EQ(&diag::ValueBufferCount, &diag::TheDeviceState.valueBufferCount);
    EXPECT_EQ(&diag::TheSystemTree, &diag::TheCoreState.systemTree);
    EXPECT_EQ(&diag::MeasureRateHz, &diag::TheCoreState.measureRateHz);
    EXPECT_EQ(&diag::ActiveModule, &diag::TheConfigState.activeModule);
    EXPECT_EQ(&diag::TheChart, &diag::TheMeasureState.chart);
    EXPECT_EQ(&diag::ChartModuleIdx, &diag::TheMeasureState.chartModuleIdx);
    EXPECT_EQ(&diag::ChartChannelIdx, &diag::TheMeasureState.chartChannelIdx);
    EXPECT_EQ(&diag::ChartUnit, &diag::TheMeasureState.chartUnit);
    EXPECT_EQ(&diag::PlotModuleIdx, &diag::TheMeasureState.plotModuleIdx);
    EXPECT_EQ(&diag::PlotChannelIdx, &diag::TheMeasureState.plotChannelIdx);
    EXPECT_EQ(&diag::PlotSampleCount, &diag::TheMeasureState.plotSampleCount);
}

}  // namespace
