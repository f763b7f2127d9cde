// What the tree control shows of the system tree: the model's changes reach the control,
// a bulk update (scan, bring-up, pruning: thousands of nodes) as one picture at its end,
// and a folded node's children only when it is first unfolded or a node under it is
// selected. The mirror reads the model it is handed and owns neither it nor the control.
#pragma once

#include "core/SystemTree.h"
#include "core/SystemTreeView.h"
#include "ui/TreeControl.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace diag {

class SystemTreeMirror final : public SystemTreeView {
public:
    SystemTreeMirror(const SystemTree& tree, TreeControl& control) : tree_(tree), control_(control) {}

    // The user unfolds a node whose children are not in the control yet.
    void ShowChildren(NodeId node);

    void BeginUpdate() override;
    void EndUpdate() override;
    void Cleared() override;
    void NodeAdded(NodeId node) override;
    void NodeRemoving(NodeId node) override;
    void TextChanged(NodeId node) override;
    void IconChanged(NodeId node) override;
    void ExpandedChanged(NodeId node) override;
    void SelectionChanged(NodeId node) override;

private:
    TreeItem Item(NodeId node) const;
    void InsertItem(NodeId node);
    void InsertBranch(NodeId node);
    bool ChildrenShown(NodeId parent) const;
    void Materialize(NodeId node);
    void SetChildFlag(NodeId node, bool hasChildren);
    void InsertPendingNodes();
    void ApplyPendingExpansions();
    void RefreshChildFlags();
    void DeletePendingBranches();
    void ApplyExpanded(NodeId node);
    void Forget(NodeId node);
    bool Filled(NodeId node) const;
    std::size_t Slot(NodeId node) const;  // the node's place in items_ and filled_

    const SystemTree& tree_;
    TreeControl& control_;
    // By the node's place among the model's ids (dense, in order of addition): no hash
    // node beside each of a large bus's ten thousand items.
    std::vector<TreeItem> items_;
    // Nodes in the control whose children are in it too; a folded node's "+" comes
    // from its child flag until then.
    std::vector<bool> filled_;
    // Inside a bulk update: what the control gets at its end.
    bool bulk_ = false;
    std::vector<NodeId> pendingNodes_;  // those the model no longer holds are left out
    std::vector<NodeId> pendingExpansions_;
    struct PendingRemoval {
        NodeId node;
        NodeId parent;
        TreeItem item;
    };
    std::vector<PendingRemoval> pendingRemovals_;
    std::unordered_set<NodeId> staleChildFlags_;  // parents that gained or lost children inside a bulk update
};

}  // namespace diag
