// The system view: frmChannels with TreeView1, the tree control that shows the
// system tree model and passes the user's clicks to the system view handlers.
#pragma once

#include "base/win32/WindowBase.h"
#include "core/SystemTreeView.h"

#include <windows.h>

#include <commctrl.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diag {

class IconImageList;

class FrmChannels final : public WindowBase, public SystemTreeView {
public:
    void Create(HWND parent);
    HWND Handle() const { return window_; }
    HWND Tree() const { return tree_; }
    void SetImages(const IconImageList& images);
    // The tree's font and line height for the DPI.
    void SetDpi(unsigned dpi);
    // Where a popup opened from the keyboard goes: under the selected node, on the
    // screen; false when the popup comes from the mouse.
    bool KeyboardPopupPlace(POINT& place) const;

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
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT TreeView1_Notify(const NMHDR& header);
    void TreeView1_KeyboardContextMenu();
    void Form_Resize();
    void TreeView1_SelChanged(const NMTREEVIEWW& change);
    void TreeView1_ItemExpanding(const NMTREEVIEWW& change);
    void TreeView1_ItemExpanded(const NMTREEVIEWW& change);

    HTREEITEM Item(NodeId node) const;
    int ImageOf(NodeId node) const;
    void InsertItem(NodeId node);
    void InsertBranch(NodeId node);
    bool ChildrenShown(NodeId parent) const;
    void Fill(NodeId node);
    void Materialize(NodeId node);
    void SetChildFlag(NodeId node, bool hasChildren);
    void RefreshChildFlags();
    void DeletePendingBranches();
    void ApplyExpanded(NodeId node);
    void SetExpandedFlag(HTREEITEM item, bool expanded);
    void Forget(NodeId node);

    HWND tree_ = nullptr;
    bool keyboardPopup_ = false;  // while the menu key's reaction runs
    const IconImageList* images_ = nullptr;
    std::unordered_map<NodeId, HTREEITEM> items_;
    // Nodes in the control whose children are in it too. A folded node's children
    // join the control when it is first unfolded (or selected into); until then its
    // "+" comes from the child flag.
    std::unordered_set<NodeId> filled_;
    // Inside a bulk update: nodes and expansions that the control gets at its end.
    bool bulk_ = false;
    std::vector<NodeId> pendingNodes_;
    std::unordered_set<NodeId> pending_;  // of pendingNodes_, those still in the model
    std::vector<NodeId> pendingExpansions_;
    struct PendingRemoval {
        NodeId node;
        NodeId parent;
        HTREEITEM item;
    };
    std::vector<PendingRemoval> pendingRemovals_;
    std::unordered_set<NodeId> staleChildFlags_;  // parents that lost children inside a bulk update
    int applying_ = 0;                            // changes of our own: the control's notifications are no user actions
};

}  // namespace diag
