#include "measure/Measurement.h"

#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "core/WaitGuard.h"
#include "device/ErrorReporter.h"
#include "device/ValueBuffer.h"
#include "device/modTarvex.h"
#include "measure/Chart.h"
#include "measure/PollTimer.h"
#include "measure/ValueList.h"

#include <algorithm>

namespace diag {

namespace {

bool IsPolledChannel(const SystemTree& tree, NodeId node) {
    return IsChannelNode(tree.Text(node)) && tree.Icon(node) == ICON_ACTIVE;
}

// The text of one poll, and the separator its values are written with.
struct PollLines {
    std::string text;
    std::string separator = UserDecimalSeparator();
};

// Fetches what the channel has buffered; adds its line and hands the values of
// the plotted channel to the chart.
void PollChannel(std::int16_t module, std::int16_t channel, PollLines& lines) {
    const std::int16_t count = Tarvex_GetValueCount(ActiveBus, module, channel);
    if (count <= 0) {
        return;
    }
    Tarvex_GetValues(ActiveBus, module, channel, count);
    // The call layer fetches no more than ValueBuffer holds, whatever the library reported.
    const auto fetched = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), kValueBufferSize));
    if (!lines.text.empty()) {
        lines.text += "\r\n";
    }
    lines.text += ValueLine(module, channel, fetched, ValueBuffer[static_cast<std::size_t>(fetched - 1)], lines.separator);
    if (channel == PlotChannelIdx && module == PlotModuleIdx) {
        Main_UpdateChart(fetched);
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
            PollChannel(module, Main_NumberFromText(tree.Text(child)), lines);
        }
        return true;
    });
}

}  // namespace

void Main_MeasureOn() {
    if (!Tarvex_MeasureOnOff()) {
        Timer1_SetEnabled(true);
    }
}

void Main_MeasureOff() {
    Timer1_SetEnabled(false);
    Timer1_PumpMessages();
    Tarvex_MeasureOnOff();
}

void Timer1_Timer() {
    // The waiting command still works on the tree; the next tick polls.
    if (Main_WaitRunning()) {
        return;
    }
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(false); });
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Main_UpdateValues(); });
    Utils_RunStep("frmMain", "Timer1_Timer", [] { Timer1_SetEnabled(true); });
}

void Main_UpdateValues() {
    PollLines lines;
    try {
        Main_SetValueListText("");
        const SystemTree& tree = TheSystemTree;
        const int count = tree.Count();
        for (int position = 1; position <= count; ++position) {
            const NodeId node = tree.NodeAt(position);
            if (IsModuleNode(tree.Text(node))) {
                PollModule(tree, node, lines);
            }
        }
        Main_SetValueListText(lines.text);
    } catch (const RuntimeFailure& failure) {
        Utils_ReportError("modMain", "Main_UpdateValues", false, failure);
    }
}

}  // namespace diag
