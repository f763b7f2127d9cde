#include "measure/Measurement.h"

#include "base/ErrorReporter.h"
#include "base/WaitGuard.h"
#include "core/ControlStateView.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/ValueBuffer.h"
#include "device/modTarvex.h"
#include "measure/Chart.h"
#include "measure/MeasureState.h"
#include "measure/PollFaults.h"
#include "measure/PollReports.h"
#include "measure/PollTimer.h"
#include "measure/RangeState.h"
#include "measure/Recording.h"
#include "measure/ValueList.h"

#include <algorithm>

namespace diag {

namespace {

// Marks a poll running for as long as it lives, also when the poll ends by an exception.
struct PollRunningMark {
    PollRunningMark() { TheMeasureState.pollRunning = true; }
    ~PollRunningMark() { TheMeasureState.pollRunning = false; }
    PollRunningMark(const PollRunningMark&) = delete;
    PollRunningMark& operator=(const PollRunningMark&) = delete;
};

bool IsPolledChannel(const SystemTree& tree, NodeId node) {
    return IsChannelNode(tree.Text(node)) && tree.Icon(node) == ICON_ACTIVE;
}

// The text of one poll, and the separator its values are written with.
struct PollLines {
    std::string text;
    std::string separator = UserDecimalSeparator();
    unsigned stopsAtStart = TheMeasureState.pollStops;
    bool Stopped() const { return TheMeasureState.pollStops != stopsAtStart; }
    std::int32_t busErrorCode = tarvex::ER_Ok;  // what the call that met a bus-off answered
};

// What one channel's value calls answered; the call layer's reports of them held back.
struct ChannelAnswer {
    std::int16_t count = 0;
    std::int32_t code = tarvex::ER_Ok;
    HeldReports reports;
};

void FetchChannel(std::int16_t module, std::int16_t channel, ChannelAnswer& answer) {
    const ScopedReportFilter hold(answer.reports);
    answer.count = Tarvex_GetValueCount(ActiveBus, module, channel, &answer.code);
    if (answer.count > 0) {
        Tarvex_GetValues(ActiveBus, module, channel, answer.count, &answer.code);
    }
}

// Adds the line of the values now in ValueBuffer, hands them to a recording and the
// values of a plotted channel to the chart.
void ShowFetched(SystemTree& tree, NodeId channelNode, std::int16_t module, std::int16_t channel, std::size_t fetched,
                 PollLines& lines) {
    Main_RecordFetch(tree, channelNode, module, channel, fetched);
    if (fetched == 0) {
        return;
    }
    const std::size_t newest = fetched - 1;
    // Only values out of range need the channel's end scale.
    const bool anyMarked = std::any_of(ValueStatusBuffer.begin(), ValueStatusBuffer.begin() + fetched,
                                       [](std::uint8_t status) { return (status & tarvex::kStatusRangeMark) != 0; });
    const std::optional<float> endScale = anyMarked ? ChannelEndScale(tree, channelNode) : std::nullopt;
    if (!lines.text.empty()) {
        lines.text += "\r\n";
    }
    const auto count = static_cast<std::int32_t>(fetched);
    lines.text += ValueLine(module, channel, count, ValueBuffer[newest],
                            RangeStateOf(ValueBuffer[newest], ValueStatusBuffer[newest], endScale), lines.separator);
    if (channel == PlotChannelIdx && module == PlotModuleIdx) {
        Main_UpdateChart(count, endScale);
    } else {
        Main_UpdateAddedChartChannel(module, channel, count, endScale);
    }
}

// Fetches what the channel has buffered and shows it. Answers what a failure of its
// calls means; other failures are shown once per measurement run.
PollFault PollChannel(SystemTree& tree, NodeId channelNode, std::int16_t module, std::int16_t channel,
                      PollLines& lines) {
    ChannelAnswer answer;
    FetchChannel(module, channel, answer);
    const PollFault fault = PollFaultOf(answer.code, [] { return Tarvex_GetBusState(); });
    if (fault == PollFault::BusError) {
        lines.busErrorCode = answer.code;
    }
    if (fault == PollFault::ModuleNotAnswering || fault == PollFault::BusError) {
        return fault;  // said once for the module, or the bus
    }
    PollReports& reports = Main_PollReports();
    reports.Polling(module, channel);
    {
        const ScopedReportFilter oncePerRun(reports);
        answer.reports.ShowHeld();
    }
    // No more than ValueBuffer holds, whatever the library reported; nothing after a failed fetch.
    ShowFetched(tree, channelNode, module, channel, answer.count > 0 ? ValueBufferCount : 0, lines);
    return fault;
}

// The module's node shows it; the message is shown once per measurement run for the
// module, whichever of its channels met it.
void ModuleNotAnswering(SystemTree& tree, NodeId moduleNode, std::int16_t module) {
    Main_ShowModuleAnswering(tree, moduleNode, false);
    Main_RecordModuleAnswering(module, false);
    PollReports& reports = Main_PollReports();
    reports.Polling(module, kWholeModule);
    const ScopedReportFilter oncePerRun(reports);
    Utils_ReportError("modMain", "Main_UpdateValues", false,
                      ModuleNotAnsweringFailure(module, tarvex::ER_InvalidModuleIndex));
}

// Asks the module's active channels; a module that does not answer is asked no further
// in this poll (its other channels would answer the same), its channels delivering nothing.
void PollModule(SystemTree& tree, NodeId moduleNode, PollLines& lines) {
    // A module that answered neither its information nor any channel has no children: nothing to poll.
    if (tree.ChildCount(moduleNode) == 0) {
        return;
    }
    const std::int16_t module = Main_NumberFromText(tree.Text(moduleNode));
    PollFault fault = PollFault::None;
    bool delivered = false;
    VisitChildren(tree, moduleNode, [&](NodeId child) {
        if (!IsPolledChannel(tree, child)) {
            return true;
        }
        const std::int16_t channel = Main_NumberFromText(tree.Text(child));
        if (fault == PollFault::ModuleNotAnswering) {
            Main_RecordFetch(tree, child, module, channel, 0);
            return true;
        }
        fault = PollChannel(tree, child, module, channel, lines);
        if (fault == PollFault::ModuleNotAnswering) {
            Main_RecordFetch(tree, child, module, channel, 0);
        }
        delivered = delivered || fault == PollFault::None || fault == PollFault::Other;
        return fault != PollFault::BusError && !lines.Stopped();
    });
    if (fault == PollFault::ModuleNotAnswering) {
        ModuleNotAnswering(tree, moduleNode, module);
    } else if (delivered && Main_ShowModuleAnswering(tree, moduleNode, true)) {
        Main_RecordModuleAnswering(module, true);
    }
}

// The bus went bus-off: measuring has ended by itself. The polls stop, a recording ends
// with a whole file, the state pane shows the bus's state, and one message says why.
void EndMeasurementOnBusError(std::int32_t code) {
    Main_StopPolling();
    Main_StopRecording(RecordingEnd::BusError);
    Main_UpdateControlState();
    Utils_ReportError("modMain", "Main_UpdateValues", false, BusErrorFailure(ActiveBus, code));
}

}  // namespace

void Main_MeasureOn() {
    if (MeasurementSwitched()) {
        Main_ChartRunStarted();
        Main_RecordingRunStarted();
        Main_PollReports().Forget();
        Timer1_SetEnabled(true);
    }
}

void Main_MeasureOff() {
    Main_StopPolling();
    Main_StopRecording(RecordingEnd::MeasureOff);
    Timer1_PumpMessages();
    Tarvex_MeasureOnOff();
}

void Main_StopPolling() {
    ++TheMeasureState.pollStops;
    Timer1_SetEnabled(false);
}

void Timer1_Timer() {
    // The waiting command still works on the tree; the next tick polls. A tick that
    // comes while a poll's message box is open leaves the bus to that poll.
    if (Main_WaitRunning() || TheMeasureState.pollRunning) {
        return;
    }
    const PollRunningMark running;
    const unsigned stopsAtStart = TheMeasureState.pollStops;
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(false); });
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Main_UpdateValues(); });
    if (TheMeasureState.pollStops == stopsAtStart) {
        Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(true); });
    }
}

void Main_UpdateValues() {
    PollLines lines;
    try {
        Main_SetValueListText("");
        SystemTree& tree = TheSystemTree;
        const int count = tree.Count();
        for (int position = 1; position <= count && !lines.Stopped() && lines.busErrorCode == tarvex::ER_Ok;
             ++position) {
            const NodeId node = tree.NodeAt(position);
            if (IsModuleNode(tree.Text(node))) {
                PollModule(tree, node, lines);
            }
        }
        Main_SetValueListText(lines.text);
        if (lines.busErrorCode != tarvex::ER_Ok) {
            EndMeasurementOnBusError(lines.busErrorCode);
        }
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modMain", "Main_UpdateValues", false, failure);
    }
    Main_RecordPollEnd();
}

}  // namespace diag
