#include "ui/SystemView.h"

#include "base/RuntimeFailure.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "measure/Chart.h"
#include "ui/CommandDispatch.h"
#include "ui/UiState.h"

namespace diag {

namespace {

// The handlers pass over a failing step without a message and go on.
template <typename Step>
void PassOver(Step&& step) {
    try {
        step();
    } catch (const RuntimeFailure&) {
    }
}

// The second colon-separated piece of a unit node's text, if it has one.
void TakeUnitFrom(const std::string& text) {
    const std::size_t first = text.find(':');
    if (first == std::string::npos) {
        return;
    }
    // "Unit:V:x" gives "V", and "Unit:V" gives "V" too, as the rest is taken when there is no
    // second colon. Spaces are kept: "Unit: V" gives " V".
    const std::size_t second = text.find(':', first + 1);
    const std::size_t length = second == std::string::npos ? std::string::npos : second - first - 1;
    ChartUnit = text.substr(first + 1, length);
}

}  // namespace

void CXSetPopupView(PopupView* view) { TheUiState.popupView = view; }

void CXShowPopup(std::int16_t popupId) {
    if (popupId == POPUP_CHANNEL && TheUiState.popupView != nullptr) {
        TheUiState.popupView->ShowChannelPopup();
    }
}

void frmChannels_TreeView1_NodeClick(NodeId node) {
    PassOver([node] { TheSystemTree.SelectFromView(node); });
}

void frmChannels_TreeView1_Expand(NodeId node) {
    PassOver([node] { TheSystemTree.SetExpandedFromView(node, true); });
}

void frmChannels_TreeView1_Collapse(NodeId node) {
    PassOver([node] { TheSystemTree.SetExpandedFromView(node, false); });
}

void frmChannels_TreeView1_MouseDown(short button) {
    if (button != kRightButton) {
        return;
    }
    PassOver([] {
        const std::string& text = TheSystemTree.Text(TheSystemTree.SelectedItem());
        // The first kind that matches decides; a node of another kind does nothing.
        if (IsChannelNode(text)) {
            CXShowPopup(POPUP_CHANNEL);
        } else if (IsMeasureRateNode(text)) {
            CXExecuteCommand(CMD_SAMPLERATE);
        } else if (IsModuleNode(text)) {
            CXExecuteCommand(CMD_SETUP_MODULE);
        }
    });
}

namespace {

// A channel node selected: the chart's choice becomes that channel, its module and unit.
bool ChooseSelectedChannelForChart() {
    // Stays kNoNode when the selection cannot be read, which then counts as no channel selected.
    NodeId channel = kNoNode;
    PassOver([&channel] {
        const NodeId selected = TheSystemTree.SelectedItem();
        if (IsChannelNode(TheSystemTree.Text(selected))) {
            channel = selected;
        }
    });
    if (channel == kNoNode) {
        return false;
    }
    // Channel, module and unit are read in separate steps: one that fails leaves its global as it
    // was, and the others are still set.
    PassOver([channel] { ChartChannelIdx = Main_NumberFromText(TheSystemTree.Text(channel)); });
    PassOver([channel] { ChartModuleIdx = Main_NumberFromText(TheSystemTree.Text(TheSystemTree.Parent(channel))); });
    PassOver([channel] {
        VisitChildren(TheSystemTree, channel, [](NodeId child) {
            const std::string& text = TheSystemTree.Text(child);
            // True goes on to the next child, false ends the visit, so the first unit node counts.
            if (!IsMeasureUnitNode(text)) {
                return true;
            }
            TakeUnitFrom(text);
            return false;
        });
    });
    return true;
}

}  // namespace

void frmChannels_TreeView1_DblClick() {
    if (ChooseSelectedChannelForChart()) {
        PassOver([] { Main_SetupChart(); });
    }
}

void frmChannels_TreeView1_CtrlDblClick() {
    if (ChooseSelectedChannelForChart()) {
        PassOver([] { Main_AddOrRemoveChartChannel(); });
    }
}

}  // namespace diag
