/*
 * Adds recorders for the busy pointer, the tree and the control state to the program that the base
 * fixture has already reset and bound, and turns the global tree into text that tests can compare.
 */
#include "CoreFixture.h"

#include "core/BusyPointer.h"
#include "core/ControlStateView.h"
#include "core/Globals.h"

CoreTest::CoreTest() {
    diag::Main_SetBusyPointerView(&busyPointer);
    diag::TheSystemTree.SetView(&treeControl);
    diag::Main_SetControlStateView(&controlState);
}

// Sets the total rather than adding to it; a negative count would become a huge size.
void CoreTest::AddBuses(int count) { library.buses.resize(static_cast<std::size_t>(count)); }

void CoreTest::Select(int position) { diag::TheSystemTree.SelectFromView(diag::TheSystemTree.NodeAt(position)); }

std::vector<std::string> CoreTest::TreeLines() const {
    const diag::SystemTree& tree = diag::TheSystemTree;
    std::vector<std::string> lines;
    for (int position = 1; position <= tree.Count(); ++position) {
        const diag::NodeId node = tree.NodeAt(position);
        int depth = 0;
        // Counts the ancestors, so a root has depth 0.
        for (diag::NodeId up = tree.Parent(node); up != diag::kNoNode; up = tree.Parent(up)) {
            ++depth;
        }
        // A child at position 2 gives "2:  Text", indented by two spaces per level.
        std::string line =
            std::to_string(position) + ":" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + tree.Text(node);
        if (tree.Icon(node) != diag::kNoIcon) {
            line += " [" + std::to_string(tree.Icon(node)) + "]";
        }
        if (tree.Expanded(node)) {
            line += " +";
        }
        lines.push_back(line);
    }
    return lines;
}

std::string CoreTest::TextAt(int position) const {
    return diag::TheSystemTree.Text(diag::TheSystemTree.NodeAt(position));
}
