#include "measure/Measurement.h"

#include "base/ErrorReporter.h"
#include "base/WaitGuard.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/ValueBuffer.h"
#include "device/modTarvex.h"
#include "measure/Chart.h"
#include "measure/PollReports.h"
#include "measure/PollTimer.h"
#include "measure/Recording.h"
#include "measure/RecordingChart.h"
#include "measure/ValueList.h"

namespace diag {

namespace {

bool pollRunning = false;
// Marks a poll running for as long as it lives, also when the poll ends by an exception.
struct PollRunningMark {
    PollRunningMark() { pollRunning = true; }
    ~PollRunningMark() { pollRunning = false; }
    PollRunningMark(const PollRunningMark&) = delete;
    PollRunningMark& operator=(const PollRunningMark&) = delete;
};
// Counts the stops of the polling, so that a poll can see one that came while
// one of its message boxes was open.
unsigned stops = 0;

bool IsPolledChannel(const SystemTree& tree, NodeId node) {
    return IsChannelNode(tree.Text(node)) && tree.Icon(node) == ICON_ACTIVE;
}

// The text of one poll, and the separator its values are written with.
struct PollLines {
    std::string text;
    std::string separator = UserDecimalSeparator();
    unsigned stopsAtStart = stops;
    bool Stopped() const { return stops != stopsAtStart; }
};

// Fetches what the channel has buffered; adds its line, hands it to a recording
// and the values of the plotted channel to the chart. Its reports are shown once
// per measurement run.
void PollChannel(const SystemTree& tree, NodeId channelNode, std::int16_t module, std::int16_t channel,
                 PollLines& lines) {
    PollReports& reports = Main_PollReports();
    reports.Polling(module, channel);
    const ScopedReportFilter oncePerRun(reports);
    const std::int16_t count = Tarvex_GetValueCount(ActiveBus, module, channel);
    if (count > 0) {
        Tarvex_GetValues(ActiveBus, module, channel, count);
    }
    // No more than ValueBuffer holds, whatever the library reported; nothing after a failed fetch.
    const auto fetched = count > 0 ? static_cast<std::int32_t>(ValueBufferCount) : 0;
    Main_RecordFetch(tree, channelNode, module, channel, static_cast<std::size_t>(fetched));
    if (fetched == 0) {
        return;
    }
    if (!lines.text.empty()) {
        lines.text += "\r\n";
    }
    lines.text +=
        ValueLine(module, channel, fetched, ValueBuffer[static_cast<std::size_t>(fetched - 1)], lines.separator);
    if (channel == PlotChannelIdx && module == PlotModuleIdx) {
        Main_UpdateChart(fetched);
    } else {
        Main_UpdateAddedChartChannel(module, channel, fetched);
    }
}

void PollModule(const SystemTree& tree, NodeId moduleNode, PollLines& lines) {
    // A module that answered neither its information nor any channel has no children: nothing to poll.
    if (tree.ChildCount(moduleNode) == 0) {
        return;
    }
    const std::int16_t module = Main_NumberFromText(tree.Text(moduleNode));
    VisitChildren(tree, moduleNode, [&](NodeId child) {
        if (IsPolledChannel(tree, child)) {
            PollChannel(tree, child, module, Main_NumberFromText(tree.Text(child)), lines);
        }
        return !lines.Stopped();
    });
}

}  // namespace

void Main_MeasureOn() {
    if (MeasurementSwitched()) {
        Main_LeaveRecording();  // the chart shows the live values again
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
    ++stops;
    Timer1_SetEnabled(false);
}

void Timer1_Timer() {
    // The waiting command still works on the tree; the next tick polls. A tick that
    // comes while a poll's message box is open leaves the bus to that poll.
    if (Main_WaitRunning() || pollRunning) {
        return;
    }
    const PollRunningMark running;
    const unsigned stopsAtStart = stops;
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(false); });
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Main_UpdateValues(); });
    if (stops == stopsAtStart) {
        Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(true); });
    }
}

void Main_UpdateValues() {
    PollLines lines;
    try {
        Main_SetValueListText("");
        const SystemTree& tree = TheSystemTree;
        const int count = tree.Count();
        for (int position = 1; position <= count && !lines.Stopped(); ++position) {
            const NodeId node = tree.NodeAt(position);
            if (IsModuleNode(tree.Text(node))) {
                PollModule(tree, node, lines);
            }
        }
        Main_SetValueListText(lines.text);
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modMain", "Main_UpdateValues", false, failure);
    }
    Main_RecordPollEnd();
}

}  // namespace diag
