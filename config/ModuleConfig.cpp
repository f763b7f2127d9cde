#include "config/ModuleConfig.h"

#include "base/ErrorReporter.h"
#include "config/ConfigDialogView.h"
#include "config/ConfigState.h"
#include "config/TextMarker.h"
#include "config/frmModuleConfig.h"
#include "core/Globals.h"
#include "core/InformationNode.h"
#include "core/NodeLookup.h"
#include "core/NodeTexts.h"
#include "device/ActiveBus.h"
#include "device/CodeTables.h"
#include "device/modTarvex.h"

#include <string>

namespace diag {

std::int16_t& ActiveModule = TheConfigState.activeModule;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// The node itself or the nearest node above it whose text holds the module marker.
NodeId ModuleNodeAtOrAbove(const SystemTree& tree, NodeId node) {
    // Starts with the node itself, so a selected module node is its own answer; the walk ends when
    // Parent gives kNoNode above the top level.
    for (; node != kNoNode; node = tree.Parent(node)) {
        if (IsModuleNode(tree.Text(node))) {
            return node;
        }
    }
    return kNoNode;
}

void ShowModuleDialog(const std::string& caption) {
    ConfigDialogView* view = Main_ConfigDialogView();
    if (view == nullptr) {
        return;
    }
    frmModuleConfig form;
    form.Form_Load();
    form.caption = caption;
    view->ShowModal(form);
}

}  // namespace

// Ends at its first failure without opening the dialog.
void Main_SetModuleConfig() {
    Utils_RunStep("modMain", "Main_SetModuleConfig", [] {
        // Reset first, so that a call ending early does not leave the module of an earlier dialog
        // active.
        ActiveModule = -1;
        const SystemTree& tree = TheSystemTree;
        if (tree.SelectedItem() == kNoNode) {
            throw ObjectNotSet();
        }
        const NodeId module = ModuleNodeAtOrAbove(tree, tree.SelectedItem());
        if (module == kNoNode) {
            return;
        }
        ActiveModule = Main_NumberFromText(tree.Text(module));
        // A negative number names no module, so no dialog opens for it.
        if (ActiveModule >= 0) {
            ShowModuleDialog(tree.Text(module));
        }
    });
}

// Ends at its first failure; what was rewritten stays.
void Main_UpdateModuleConfig(std::int16_t module) {
    Utils_RunStep("modMain", "Main_UpdateModuleConfig", [&] {
        tarvex::ModuleInf record{};
        // A true answer means the read failed; the nodes then keep their texts instead of showing
        // the empty record.
        if (Tarvex_GetModuleInformation(ActiveBus, module, record)) {
            return;
        }
        SystemTree& tree = TheSystemTree;
        const NodeId moduleNode = tree.NodeAt(Main_FindNodeIndex(kModulePrefix + std::to_string(module)));
        // Only children of the information node are visited, and both markers are tested on each;
        // returning true carries the walk on to the next child.
        VisitChildren(tree, InformationNodeOf(tree, moduleNode), [&](NodeId child) {
            if (HoldsMarker(tree.Text(child), kSupplyVoltagePrefix)) {
                tree.SetText(child, kSupplyVoltagePrefix + Tarvex_SupplyVoltageText(record.IDSSupplyVoltage));
            }
            if (HoldsMarker(tree.Text(child), kIdsFilterFrequencyPrefix)) {
                tree.SetText(child, kIdsFilterFrequencyPrefix + Tarvex_FilterFrequencyText(record.IDSFilterFrequency));
            }
            return true;
        });
        tree.SetExpanded(moduleNode, true);
    });
}

}  // namespace diag
