/*
 * Brings up the bus whose node is selected: the previously active bus is shut down and the tree
 * pruned, then the device is initialised and its modules and channels are added as nodes.
 * Main_Init leads, and AddModule calls Main_GetChannels for each module in turn. The Tarvex calls
 * used here for set-up and reading answer 0 for success, hence the negated tests. Tree work runs
 * in guarded steps, so a failed step is skipped and the bring-up goes on.
 */
#include "core/BusInitialisation.h"

#include "base/ErrorReporter.h"
#include "core/BusConfigNodes.h"
#include "core/BusyPointer.h"
#include "core/ChannelListEnd.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "core/PropertyTexts.h"
#include "device/ActiveBus.h"
#include "device/CodeTables.h"
#include "device/modTarvex.h"

#include <string>

namespace diag {

namespace {

// Labels the helpers' steps with Main_Init, the procedure they all serve.
template <typename Step>
void InitStep(Step&& step) {
    Utils_RunStep("modMain", "Main_Init", step);
}

// The bus node selected when the bring-up starts and its bus index; -1 when the
// selection is no bus node. A failed test goes on to read the text, as a failed
// step is skipped, so no selection is reported twice.
std::int16_t SelectedBus(const SystemTree& tree, NodeId& busNode) {
    std::int16_t bus = -1;
    bool isBusNode = true;
    InitStep([&] { isBusNode = IsBusNode(tree, tree.SelectedItem()); });
    if (isBusNode) {
        InitStep([&] {
            busNode = tree.SelectedItem();
            bus = Main_NumberFromText(tree.Text(busNode));
        });
    }
    return bus;
}

void AddModuleInformation(SystemTree& tree, int modulePosition, const tarvex::ModuleInf& record) {
    const int information = tree.AddChild(modulePosition, kInformationText, ICON_INFO);
    for (const std::string& text : ModulePropertyTexts(record)) {
        tree.AddChild(information, text);
    }
}

void AddModule(SystemTree& tree, NodeId busNode, std::int16_t bus, std::int32_t module) {
    InitStep([&] {
        const int modulePosition =
            tree.AddChild(tree.Position(busNode), kModulePrefix + std::to_string(module), ICON_MODULE);
        tree.SetExpanded(tree.NodeAt(modulePosition), true);
        tarvex::ModuleInf record{};
        // With no record read, the module node stays without an information node.
        if (!Tarvex_GetModuleInformation(bus, module, record)) {
            AddModuleInformation(tree, modulePosition, record);
        }
    });
    // Stands outside the step, so the channels are probed even when the module's record could not
    // be read.
    Main_GetChannels(module);
}

void AddChannel(SystemTree& tree, int modulePosition, std::int32_t channel, const tarvex::ChannelInf& record) {
    const int channelPosition = tree.AddChild(modulePosition, kChannelPrefix + std::to_string(channel));
    // Only the value 1 counts as active; any other value gives the inactive icon.
    tree.SetIcon(tree.NodeAt(channelPosition), record.ActiveForMeasurement == 1 ? ICON_ACTIVE : ICON_INACTIVE);
    for (const std::string& text : ChannelPropertyTexts(record)) {
        tree.AddChild(channelPosition, text);
    }
}

// Channel nodes are left out so that their property lists do not open by themselves.
void ExpandAllButChannels(SystemTree& tree) {
    const int count = tree.Count();
    for (int position = 1; position <= count; ++position) {
        const NodeId node = tree.NodeAt(position);
        if (!IsChannelNode(tree.Text(node))) {
            tree.SetExpanded(node, true);
        }
    }
}

// The kNoNode test comes first because PruneToScanSkeleton goes on counting to the tree's size
// before any removal.
bool IsRemovableLeaf(const SystemTree& tree, NodeId node) {
    if (node == kNoNode || tree.ChildCount(node) != 0) {
        return false;
    }
    const std::string& text = tree.Text(node);
    return !IsMeasureRateNode(text) && !IsBufferSizeNode(text);
}

// Removes leaves in passes until a pass removes none; the node that moves into
// a freed position waits for the next pass.
void PruneToScanSkeleton(SystemTree& tree) {
    SystemTree::BulkUpdate bulk(tree);
    const int count = tree.Count();
    // A parent becomes a leaf only when its children are gone, so one pass is not enough: a
    // channel's properties go first, then the channel, and later its module. The measure rate and
    // buffer size nodes never go, which keeps their parents as well.
    for (bool removed = true; removed;) {
        removed = false;
        for (int position = 1; position <= count; ++position) {
            if (IsRemovableLeaf(tree, tree.NodeAt(position))) {
                tree.RemoveAt(position);
                removed = true;
            }
        }
    }
}

// Switches the channel on and reads its record; true when the record was read.
bool ProbeChannel(std::int32_t module, std::int32_t channel, tarvex::ChannelInf& record) {
    // Declared before the filter scope that uses it, so that it is destroyed after it.
    ChannelListEnd endOfList;
    const ScopedReportFilter probe(endOfList);
    // The result is not looked at: whether the channel exists is decided by the read that follows.
    Tarvex_SetActiveForMeasurement(ActiveBus, module, channel, true);
    return !Tarvex_GetChannelInformation(ActiveBus, module, channel, record);
}

}  // namespace

void Main_Init() {
    BusyPointer busy;
    SystemTree& tree = TheSystemTree;
    NodeId busNode = kNoNode;
    const std::int16_t bus = SelectedBus(tree, busNode);
    // Leaves before anything is torn down, so a selection that is no bus keeps the running bus as
    // it is.
    if (bus < 0) {
        return;
    }
    // Must follow SelectedBus, which needs the selection, and precede Tarvex_Init, since ActiveBus
    // still names the earlier bus here.
    Main_DeleteAllForActiveBus();
    if (!Tarvex_GetCanBusPower(bus)) {
        Tarvex_SetCanBusPower(bus);
    }
    std::int16_t modules = 0;
    if (!Tarvex_Init(bus, "")) {
        // Set before the channel scan, because ProbeChannel addresses the device through
        // ActiveBus.
        ActiveBus = bus;
        std::int32_t rc = Tarvex_SetMaxValsInBuffer(bus, kBufferSizeAtInit);
        // The rate is written only after the buffer size was accepted, and the nodes are rewritten
        // only when both were; the modules are counted in either case.
        if (rc == 0) {
            rc = Tarvex_SetMeasureRate(bus, kMeasureRateAtInit);
        }
        if (rc == 0) {
            Main_UpdateBusConfig(kMeasureRateAtInit, kBufferSizeAtInit);
        }
        modules = Tarvex_GetNoModules(bus);
    }
    // Lasts to the end of the procedure, so it covers both the added nodes and their expansion.
    // After a failed Tarvex_Init the module count is still 0 and the loop adds nothing.
    SystemTree::BulkUpdate bulk(tree);
    for (std::int32_t module = 0; module < modules; ++module) {
        AddModule(tree, busNode, bus, module);
    }
    InitStep([&] { ExpandAllButChannels(tree); });
}

void Main_GetChannels(std::int32_t module) {
    BusyPointer busy;
    SystemTree& tree = TheSystemTree;
    // Nothing between two channels moves the module node: one lookup serves all ten.
    const int modulePosition = Main_FindNodeIndex(kModulePrefix + std::to_string(module));
    // A refused index does not end the loop. If a module answers for channels 0 to 3, four nodes
    // are added and indices 4 to 9 pass without one.
    for (std::int32_t channel = 0; channel < kChannelsPerModule; ++channel) {
        tarvex::ChannelInf record{};
        if (ProbeChannel(module, channel, record)) {
            Utils_RunStep("modMain", "Main_GetChannels", [&] { AddChannel(tree, modulePosition, channel, record); });
        }
    }
}

void Main_DeleteAllForActiveBus() {
    // -1 stands for no active bus, so there is nothing to shut down or prune.
    if (ActiveBus == -1) {
        return;
    }
    Tarvex_Exit(ActiveBus);
    Utils_RunStep("modMain", "Main_DeleteAllForActiveBus", [] { PruneToScanSkeleton(TheSystemTree); });
}

}  // namespace diag
