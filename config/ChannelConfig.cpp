/*
 * Acts on one channel of ActiveBus along two paths, both starting from the selected node of
 * TheSystemTree. Main_SetChannelConfig reads the module and channel numbers out of node texts and
 * opens the dialog, whose "OK" comes back through frmChannelConfig::cmdOK_Click into
 * Main_UpdateChannelConfig. Main_SetChannelState needs no dialog and switches participation at
 * once. On both paths the device is written first and the tree changed only after it accepted, so
 * a refused write leaves icon and texts as they were.
 */
#include "config/ChannelConfig.h"

#include "base/ErrorReporter.h"
#include "config/ConfigDialogView.h"
#include "config/KFactorText.h"
#include "config/SettingLists.h"
#include "config/TextMarker.h"
#include "config/frmChannelConfig.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/CodeTables.h"
#include "device/modTarvex.h"

#include <string>

namespace diag {

namespace {

constexpr char kModMain[] = "modMain";

// The text of a node's parent; empty for a top-level node.
std::string ParentText(const SystemTree& tree, NodeId node) {
    const NodeId parent = tree.Parent(node);
    return parent == kNoNode ? std::string() : tree.Text(parent);
}

// Callers run this inside Utils_RunStep, so a missing selection ends their step before any node is
// read.
NodeId SelectedNode(const SystemTree& tree) {
    const NodeId selected = tree.SelectedItem();
    if (selected == kNoNode) {
        throw ObjectNotSet();
    }
    return selected;
}

IconId ParticipationIcon(bool active) { return active ? ICON_ACTIVE : ICON_INACTIVE; }

// The child of the module node named "Channel: " + channel; kNoNode when the walk
// ends without one.
NodeId ChannelNodeOf(const SystemTree& tree, std::int32_t module, std::int32_t channel) {
    const NodeId moduleNode = tree.NodeAt(Main_FindNodeIndex(kModulePrefix + std::to_string(module)));
    const std::string channelText = kChannelPrefix + std::to_string(channel);
    NodeId found = kNoNode;
    VisitChildren(tree, moduleNode, [&](NodeId child) {
        // Compares the whole text, not a marker: looking for channel 1 must not stop at "Channel:
        // 10".
        if (tree.Text(child) != channelText) {
            return true;
        }
        found = child;
        return false;
    });
    return found;
}

// Icon, property texts and expansion are three separate steps. The property nodes are known by
// their markers, not by position, so children of other kinds keep their texts.
void RewriteChannelNodes(SystemTree& tree, NodeId channelNode, std::int32_t sensorType, float kFactor, bool active) {
    Utils_RunStep(kModMain, "Main_UpdateChannelConfig", [&] { tree.SetIcon(channelNode, ParticipationIcon(active)); });
    Utils_RunStep(kModMain, "Main_UpdateChannelConfig", [&] {
        VisitChildren(tree, channelNode, [&](NodeId child) {
            if (HoldsMarker(tree.Text(child), kSensorTypePrefix)) {
                tree.SetText(child, kSensorTypePrefix + Tarvex_SensorTypeText(sensorType));
            }
            if (HoldsMarker(tree.Text(child), kKFactorPrefix)) {
                tree.SetText(child, kKFactorPrefix + KFactorText(kFactor));
            }
            return true;
        });
    });
    Utils_RunStep(kModMain, "Main_UpdateChannelConfig", [&] { tree.SetExpanded(channelNode, true); });
}

}  // namespace

void Main_SetChannelConfig() {
    // Both stay -1 unless the step below finds them. A return inside the lambda leaves only the
    // lambda, so the check after it decides whether the dialog opens.
    std::int32_t module = -1;
    std::int32_t channel = -1;
    Utils_RunStep(kModMain, "Main_SetChannelConfig", [&] {
        const SystemTree& tree = TheSystemTree;
        NodeId node = SelectedNode(tree);
        // Looks one level up at most: a property node directly under "Channel: 3" leads to channel
        // 3, anything deeper opens no dialog.
        if (!IsChannelNode(tree.Text(node))) {
            node = tree.Parent(node);
            if (node == kNoNode || !IsChannelNode(tree.Text(node))) {
                return;
            }
        }
        channel = Main_NumberFromText(tree.Text(node));
        if (IsModuleNode(ParentText(tree, node))) {
            module = Main_NumberFromText(ParentText(tree, node));
        }
    });
    ConfigDialogView* view = Main_ConfigDialogView();
    if (channel == -1 || module == -1 || view == nullptr) {
        return;
    }
    frmChannelConfig form;
    form.SetParams(module, channel);
    view->ShowModal(form);
}

void Main_UpdateChannelConfig(std::int32_t module, std::int32_t apType, std::int32_t channel, std::int32_t sensorType,
                              float kFactor, bool active) {
    std::int32_t rc = 0;
    // Other amplifier types skip this write with rc still 0, so their k-factor and participation
    // are written all the same.
    if (apType == kChoosableSensorAPType) {
        rc = Tarvex_SetSensorType(ActiveBus, module, channel, sensorType);
    }
    if (rc == 0) {
        rc = Tarvex_SetKFactorResistor(ActiveBus, module, channel, kFactor);
    }
    if (rc == 0) {
        // This call answers true on failure; turning that into 1 lets the single rc check below
        // cover all three writes.
        rc = Tarvex_SetActiveForMeasurement(ActiveBus, module, channel, active) ? 1 : 0;
    }
    if (rc != 0) {
        return;
    }
    SystemTree& tree = TheSystemTree;
    NodeId channelNode = kNoNode;
    Utils_RunStep(kModMain, "Main_UpdateChannelConfig", [&] { channelNode = ChannelNodeOf(tree, module, channel); });
    // Without the channel's node there is nothing of it to rewrite.
    if (channelNode != kNoNode) {
        RewriteChannelNodes(tree, channelNode, sensorType, kFactor, active);
    }
}

void Main_SetChannelState(bool active) {
    Utils_RunStep(kModMain, "Main_SetChannelState", [&] {
        SystemTree& tree = TheSystemTree;
        const NodeId node = SelectedNode(tree);
        if (!IsChannelNode(tree.Text(node))) {
            return;
        }
        const std::int32_t channel = Main_NumberFromText(tree.Text(node));
        const int position = tree.Position(node);
        // Only a channel node hangs under a module node; "Shunt Channel: " under an
        // information node names no channel to switch.
        const std::string moduleText = ParentText(tree, node);
        if (!IsModuleNode(moduleText)) {
            return;
        }
        const std::int32_t module = Main_NumberFromText(moduleText);
        // True means the device refused, so the icon must keep showing the old state.
        if (Tarvex_SetActiveForMeasurement(ActiveBus, module, channel, active)) {
            return;
        }
        tree.SetIcon(tree.NodeAt(position), ParticipationIcon(active));
    });
}

}  // namespace diag
