#include "ui/SystemTreeMirror.h"

#include <utility>

namespace diag {

// Ids before the model's first (kNoNode among them) wrap round to places past the end.
std::size_t SystemTreeMirror::Slot(NodeId node) const { return static_cast<NodeId>(node - tree_.FirstId()); }

TreeItem SystemTreeMirror::Item(NodeId node) const {
    const std::size_t slot = Slot(node);
    return slot < items_.size() ? items_[slot] : nullptr;
}

bool SystemTreeMirror::Filled(NodeId node) const {
    const std::size_t slot = Slot(node);
    return slot < filled_.size() && filled_[slot];
}

bool SystemTreeMirror::ChildrenShown(NodeId parent) const { return parent == kNoNode || Filled(parent); }

void SystemTreeMirror::BeginUpdate() {
    bulk_ = true;
    control_.BeginBulk();
}

// The new nodes go in with their final text, picture and expanded state.
void SystemTreeMirror::EndUpdate() {
    bulk_ = false;
    DeletePendingBranches();
    InsertPendingNodes();
    RefreshChildFlags();
    ApplyPendingExpansions();
    SelectionChanged(tree_.SelectedItem());
    control_.EndBulk(Item(tree_.SelectedItem()));  // the selection, rather than wherever the list ended up
}

void SystemTreeMirror::InsertPendingNodes() {
    for (NodeId node : std::exchange(pendingNodes_, {})) {
        // Removed again inside the update, or already in: a user who unfolded its parent
        // while the update ran (its waits let window messages run) brought it in then.
        if (!tree_.Contains(node) || Item(node) != nullptr) {
            continue;
        }
        const NodeId parent = tree_.Parent(node);
        if (ChildrenShown(parent)) {
            InsertItem(node);
        } else {
            staleChildFlags_.insert(parent);  // a folded parent gained a child
        }
    }
}

void SystemTreeMirror::ApplyPendingExpansions() {
    for (NodeId node : std::exchange(pendingExpansions_, {})) {
        if (TreeItem item = Item(node)) {
            const bool expanded = tree_.Expanded(node);
            if (expanded) {
                ShowChildren(node);
            }
            control_.SetExpandedState(item, expanded);
        }
    }
}

void SystemTreeMirror::Cleared() {
    control_.DeleteAll();
    items_.clear();
    filled_.clear();
    staleChildFlags_.clear();
    pendingNodes_.clear();
    pendingExpansions_.clear();
    pendingRemovals_.clear();
}

void SystemTreeMirror::NodeAdded(NodeId node) {
    if (bulk_) {
        pendingNodes_.push_back(node);
        return;
    }
    const NodeId parent = tree_.Parent(node);
    if (!ChildrenShown(parent)) {
        SetChildFlag(parent, true);
        return;
    }
    InsertItem(node);
    if (parent != kNoNode && tree_.ChildCount(parent) == 1) {
        SetChildFlag(parent, true);
        // A control does not unfold an item without children: that waits for the first child.
        ApplyExpanded(parent);
    }
}

void SystemTreeMirror::InsertItem(NodeId node) {
    const NodeId parent = tree_.Parent(node);
    const int children = tree_.ChildCount(node);
    const bool expanded = tree_.Expanded(node);
    const TreeItem item =
        control_.Insert(Item(parent), {node, tree_.Text(node), tree_.Icon(node), expanded, children > 0});
    if (item != nullptr) {
        const std::size_t slot = Slot(node);
        if (slot >= items_.size()) {
            items_.resize(slot + 1);
            filled_.resize(slot + 1);
        }
        items_[slot] = item;
        filled_[slot] = children == 0 || expanded;
    }
}

void SystemTreeMirror::InsertBranch(NodeId node) {
    if (Item(node) == nullptr) {
        InsertItem(node);
    }
    if (Filled(node)) {
        for (NodeId child : tree_.Children(node)) {
            InsertBranch(child);
        }
    }
}

void SystemTreeMirror::ShowChildren(NodeId node) {
    if (Item(node) == nullptr || Filled(node)) {
        return;
    }
    filled_[Slot(node)] = true;
    for (NodeId child : tree_.Children(node)) {
        InsertBranch(child);
    }
}

// Puts a node into the control with the folded ancestors it waits for.
void SystemTreeMirror::Materialize(NodeId node) {
    if (node == kNoNode || Item(node) != nullptr) {
        return;
    }
    const NodeId parent = tree_.Parent(node);
    Materialize(parent);
    ShowChildren(parent);
}

void SystemTreeMirror::SetChildFlag(NodeId node, bool hasChildren) {
    if (TreeItem item = Item(node)) {
        control_.SetHasChildren(item, hasChildren);
    }
}

void SystemTreeMirror::RefreshChildFlags() {
    for (NodeId node : std::exchange(staleChildFlags_, {})) {
        SetChildFlag(node, tree_.ChildCount(node) > 0);
    }
}

void SystemTreeMirror::Forget(NodeId node) {
    for (NodeId child : tree_.Children(node)) {
        Forget(child);
    }
    if (Item(node) != nullptr) {
        items_[Slot(node)] = nullptr;
        filled_[Slot(node)] = false;
    }
    staleChildFlags_.erase(node);
}

void SystemTreeMirror::NodeRemoving(NodeId node) {
    const NodeId parent = tree_.Parent(node);
    if (TreeItem item = Item(node)) {
        if (bulk_) {
            // Pruning goes leaf by leaf; the control deletes whole branches at the end.
            pendingRemovals_.push_back({node, parent, item});
        } else {
            control_.Delete(item);
        }
    }
    Forget(node);
    if (parent == kNoNode) {
        return;  // the top level has no "+"
    }
    if (bulk_) {
        staleChildFlags_.insert(parent);
    } else {
        SetChildFlag(parent, tree_.ChildCount(parent) > 1);  // the node still counts
    }
}

void SystemTreeMirror::DeletePendingBranches() {
    std::unordered_set<NodeId> removed;
    for (const PendingRemoval& removal : pendingRemovals_) {
        removed.insert(removal.node);
    }
    for (const PendingRemoval& removal : std::exchange(pendingRemovals_, {})) {
        if (!removed.contains(removal.parent)) {
            control_.Delete(removal.item);
        }
    }
}

void SystemTreeMirror::TextChanged(NodeId node) {
    if (TreeItem item = Item(node)) {
        control_.SetText(item, tree_.Text(node));
    }
}

void SystemTreeMirror::IconChanged(NodeId node) {
    if (TreeItem item = Item(node)) {
        control_.SetIcon(item, tree_.Icon(node));
    }
}

void SystemTreeMirror::ApplyExpanded(NodeId node) {
    const TreeItem item = Item(node);
    if (item == nullptr) {
        return;  // not in the control yet: it goes in with its state
    }
    if (bulk_) {
        pendingExpansions_.push_back(node);
        return;
    }
    const bool expanded = tree_.Expanded(node);
    if (expanded) {
        ShowChildren(node);
    }
    control_.Expand(item, expanded);
}

void SystemTreeMirror::ExpandedChanged(NodeId node) { ApplyExpanded(node); }

void SystemTreeMirror::SelectionChanged(NodeId node) {
    if (bulk_) {
        return;  // EndUpdate selects what the model holds then
    }
    Materialize(node);
    control_.Select(Item(node));
}

}  // namespace diag
