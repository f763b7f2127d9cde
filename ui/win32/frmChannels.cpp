/*
 * Mirrors the system tree held by the model in a tree view control, putting children into the
 * control only when they are needed. items_ maps a node to its control item, and filled_ marks the
 * nodes whose children are in the control or about to follow. Model changes arrive through
 * NodeAdded, NodeRemoving and the Changed methods; the user's selecting and unfolding goes back to
 * the model from the notifications. applying_ is above zero while the program changes the control
 * itself, so that such changes are not reported back. Between BeginUpdate and EndUpdate,
 * additions, removals and unfolding are queued.
 */
#include "ui/win32/frmChannels.h"

#include "base/RuntimeFailure.h"
#include "base/win32/AnsiText.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "core/Globals.h"
#include "ui/SystemView.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/IconImageList.h"

#include <commctrl.h>

#include <string>
#include <utility>

namespace diag {

namespace {

constexpr wchar_t kViewClass[] = L"TarvexSystemView";
constexpr int kTreeLineHeight = 20;  // at 96 DPI

// Marks a change the program makes itself for its lifetime.
class Applying {
public:
    // A count and not a flag, because these scopes nest: EndUpdate holds one while Fill opens
    // another, and leaving the inner one must not let notifications through again.
    explicit Applying(int& depth) : depth_(depth) { ++depth_; }
    ~Applying() { --depth_; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;

private:
    int& depth_;
};

// InsertItem stores the node in lParam. A null item, as when nothing is selected any more, has no
// node.
NodeId NodeOfItem(const TVITEMW& item) { return item.hItem == nullptr ? kNoNode : static_cast<NodeId>(item.lParam); }

}  // namespace

void FrmChannels::Create(HWND parent) {
    // The class is registered at the first call and the outcome is kept, so after a failure later
    // calls return here as well.
    static const bool registered = RegisterBoundClass(kViewClass, COLOR_WINDOW);
    if (!registered) {
        return;
    }
    CreateBound(0, kViewClass, L"frmChannels", WS_CHILD | WS_CLIPCHILDREN, parent,
                reinterpret_cast<HMENU>(IDC_FRM_CHANNELS));
    tree_ = CreateWindowExW(
        0, WC_TREEVIEWW, L"TreeView1",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0,
        0, 0, window_, reinterpret_cast<HMENU>(IDC_TREEVIEW1), GetModuleHandleW(nullptr), nullptr);
    SetDpi(WindowDpi(parent));
}

void FrmChannels::SetDpi(unsigned dpi) {
    SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFontForDpi(dpi)), TRUE);
    SendMessageW(tree_, TVM_SETITEMHEIGHT, ScaledForDpi(kTreeLineHeight, dpi), 0);
}

bool FrmChannels::KeyboardPopupPlace(POINT& place) const {
    RECT item{};
    // Gives a place only while TreeView1_KeyboardContextMenu is running and the selected item is
    // visible. TRUE asks for the rectangle of the text alone, so the place is the lower left
    // corner of the label.
    if (!keyboardPopup_ || !TreeView_GetItemRect(tree_, TreeView_GetSelection(tree_), &item, TRUE)) {
        return false;
    }
    place = {item.left, item.bottom};
    return ClientToScreen(tree_, &place) != FALSE;
}

// The menu key and Shift+F10 do what the right button does.
void FrmChannels::TreeView1_KeyboardContextMenu() {
    keyboardPopup_ = true;
    frmChannels_TreeView1_MouseDown(kRightButton);
    keyboardPopup_ = false;
}

void FrmChannels::SetImages(const IconImageList& images) {
    // Keeps a pointer, not a copy: the image list must outlive its use here, as ImageOf looks
    // icons up in it later.
    images_ = &images;
    if (!images.Empty()) {
        SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.Handle()));
    }
}

LRESULT FrmChannels::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Form_Resize();
        return 0;
    case WM_NOTIFY:
        return TreeView1_Notify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU:
        // From the keyboard the position is -1, -1; the mouse's comes as NM_RCLICK.
        if (reinterpret_cast<HWND>(wParam) == tree_ && lParam == -1) {
            TreeView1_KeyboardContextMenu();
            return 0;
        }
        return DefaultHandling(message, wParam, lParam);
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

void FrmChannels::Form_Resize() {
    RECT client{};
    GetClientRect(window_, &client);
    MoveWindow(tree_, 0, 0, client.right, client.bottom, TRUE);
}

LRESULT FrmChannels::TreeView1_Notify(const NMHDR& header) {
    if (header.hwndFrom != tree_) {
        return 0;
    }
    switch (header.code) {
    case TVN_SELCHANGEDW:
        TreeView1_SelChanged(reinterpret_cast<const NMTREEVIEWW&>(header));
        return 0;
    case TVN_ITEMEXPANDINGW:
        TreeView1_ItemExpanding(reinterpret_cast<const NMTREEVIEWW&>(header));
        return FALSE;  // let it unfold
    case TVN_ITEMEXPANDEDW:
        TreeView1_ItemExpanded(reinterpret_cast<const NMTREEVIEWW&>(header));
        return 0;
    case NM_RCLICK:
        frmChannels_TreeView1_MouseDown(kRightButton);
        return TRUE;  // handled: no context menu message
    case NM_DBLCLK:
        // The high bit of the key state means pressed, which makes the SHORT negative.
        if (GetKeyState(VK_CONTROL) < 0) {
            frmChannels_TreeView1_CtrlDblClick();
        } else {
            frmChannels_TreeView1_DblClick();
        }
        return 0;
    case NM_RETURN:
        frmChannels_TreeView1_DblClick();  // Enter does what a double click does
        return TRUE;
    default:
        return 0;
    }
}

void FrmChannels::TreeView1_SelChanged(const NMTREEVIEWW& change) {
    // A selection moved by the program, for instance when the selected item is deleted, must not
    // be taken for the user's choice.
    if (applying_ > 0) {
        return;
    }
    try {
        TheSystemTree.SelectFromView(NodeOfItem(change.itemNew));
    } catch (const RuntimeFailure&) {
    }
}

void FrmChannels::TreeView1_ItemExpanding(const NMTREEVIEWW& change) {
    // Runs before the control unfolds the item, so the children are in place when it does.
    // TVE_EXPAND is 2 and TVE_COLLAPSE 1, so folding fails the test and inserts nothing.
    if ((change.action & TVE_EXPAND) != 0) {
        Fill(NodeOfItem(change.itemNew));
    }
}

void FrmChannels::TreeView1_ItemExpanded(const NMTREEVIEWW& change) {
    if (applying_ > 0) {
        return;
    }
    try {
        TheSystemTree.SetExpandedFromView(NodeOfItem(change.itemNew), (change.action & TVE_EXPAND) != 0);
    } catch (const RuntimeFailure&) {
    }
}

// Null is a normal answer: the node may lie under a folded ancestor or still wait for EndUpdate.
// Callers have to allow for it.
HTREEITEM FrmChannels::Item(NodeId node) const {
    const auto found = items_.find(node);
    return found == items_.end() ? nullptr : found->second;
}

int FrmChannels::ImageOf(NodeId node) const {
    const IconId icon = TheSystemTree.Icon(node);
    return images_ == nullptr || icon == kNoIcon ? I_IMAGENONE : images_->IndexOf(icon);
}

// A bulk update (scan, bring-up, pruning: thousands of nodes) reaches the control as
// one picture at its end: the new nodes are inserted then, with their final text,
// picture and expanded state, while the control neither draws nor lays out; it lays
// its list out once, when its redraw comes back on, instead of once for every node.
void FrmChannels::BeginUpdate() {
    // One flag, not a count: updates do not nest, and the first EndUpdate ends the whole update.
    bulk_ = true;
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    // The control keeps its scroll bars and scrolled area up to date on the screen at every
    // step even with its redraw off; hidden from drawing (the default handling, which the
    // control skips) it does all that once when it is shown again.
    DefWindowProcW(tree_, WM_SETREDRAW, FALSE, 0);
}

void FrmChannels::EndUpdate() {
    // Cleared first, because SelectionChanged below does nothing while it is set.
    bulk_ = false;
    {
        Applying applying(applying_);
        // Old branches go first, then new nodes are inserted, child flags corrected, unfolding
        // applied and the selection set. Each later step relies on the items left by the earlier
        // ones.
        DeletePendingBranches();
        for (NodeId node : std::exchange(pendingNodes_, {})) {
            const NodeId parent = TheSystemTree.Parent(node);
            // A node added and removed again within the same update is still in the queue, but
            // Forget has taken it out of pending_.
            if (!pending_.contains(node)) {
                continue;
            }
            if (ChildrenShown(parent)) {
                InsertItem(node);
            } else {
                staleChildFlags_.insert(parent);  // a folded parent gained a child
            }
        }
        pending_.clear();
        RefreshChildFlags();
        for (NodeId node : std::exchange(pendingExpansions_, {})) {
            // The item is looked up again since it may have been removed after queueing. The state
            // is read from the model now, so a node toggled several times ends up right.
            if (HTREEITEM item = Item(node)) {
                const bool expanded = TheSystemTree.Expanded(node);
                if (expanded) {
                    Fill(node);
                }
                SetExpandedFlag(item, expanded);
            }
        }
    }
    SelectionChanged(TheSystemTree.SelectedItem());
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    // Show the selection rather than wherever the list ended up.
    if (HTREEITEM selected = Item(TheSystemTree.SelectedItem())) {
        SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(selected));
    }
    DefWindowProcW(tree_, WM_SETREDRAW, TRUE, 0);
    // Changes made with redraw off left nothing marked for painting, so the whole control is
    // repainted, with its frame for the scroll bars.
    RedrawWindow(tree_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Writes the state bit alone. ApplyExpanded, used outside a bulk update, sends TVM_EXPAND instead.
void FrmChannels::SetExpandedFlag(HTREEITEM item, bool expanded) {
    TVITEMW flag{};
    flag.mask = TVIF_STATE;
    flag.hItem = item;
    flag.stateMask = TVIS_EXPANDED;
    flag.state = expanded ? TVIS_EXPANDED : 0;
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&flag));
}

void FrmChannels::Cleared() {
    Applying applying(applying_);
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // The handles died with the items, so the maps and also the queues of a running update must be
    // emptied; a queued removal would otherwise delete through a dead handle.
    items_.clear();
    filled_.clear();
    staleChildFlags_.clear();
    pendingNodes_.clear();
    pending_.clear();
    pendingExpansions_.clear();
    pendingRemovals_.clear();
}

void FrmChannels::NodeAdded(NodeId node) {
    if (bulk_) {
        // The vector keeps the order of adding, so parents come before their children; the set
        // tells which of the nodes still exist.
        pendingNodes_.push_back(node);
        pending_.insert(node);
        return;
    }
    Applying applying(applying_);
    const NodeId parent = TheSystemTree.Parent(node);
    if (!ChildrenShown(parent)) {
        // The children of this parent are not in the control. The flag gives it an expand button,
        // and Fill fetches the new node with the others when it is unfolded.
        SetChildFlag(parent, true);
        return;
    }
    InsertItem(node);
    // The model already counts the new node, so 1 means that it is the first child.
    if (parent != kNoNode && TheSystemTree.ChildCount(parent) == 1) {
        SetChildFlag(parent, true);
        // The control does not expand an item without children: do it with the first child.
        ApplyExpanded(parent);
    }
}

// The top level has no parent to unfold, so its nodes are inserted at once.
bool FrmChannels::ChildrenShown(NodeId parent) const { return parent == kNoNode || filled_.contains(parent); }

void FrmChannels::InsertItem(NodeId node) {
    const NodeId parent = TheSystemTree.Parent(node);
    const std::wstring text = WideFromAnsi(TheSystemTree.Text(node));
    TVINSERTSTRUCTW insert{};
    // The parent must already be in the control. A null parent handle would put the node at the
    // top level, which is why callers check ChildrenShown or come through Fill.
    insert.hParent = parent == kNoNode ? TVI_ROOT : Item(parent);
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = ImageOf(node);
    insert.item.lParam = static_cast<LPARAM>(node);
    insert.item.stateMask = TVIS_EXPANDED;
    insert.item.state = TheSystemTree.Expanded(node) ? TVIS_EXPANDED : 0;
    const int children = TheSystemTree.ChildCount(node);
    // Taken from the model and not from the control, so a folded node shows its button before any
    // child is inserted.
    insert.item.cChildren = children > 0 ? 1 : 0;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (item != nullptr) {
        items_[node] = item;
        // A node without children has nothing left to fetch, so a later child can go straight in.
        // An expanded one is marked in advance: InsertBranch, or the queue in EndUpdate, brings
        // its children next.
        if (children == 0 || TheSystemTree.Expanded(node)) {
            filled_.insert(node);
        }
    }
}

void FrmChannels::InsertBranch(NodeId node) {
    if (Item(node) == nullptr) {
        InsertItem(node);
    }
    // Goes down through filled nodes and stops at folded ones: a folded node with 500 children
    // costs a single item here.
    if (filled_.contains(node)) {
        for (NodeId child : TheSystemTree.Children(node)) {
            InsertBranch(child);
        }
    }
}

// Puts the children of a node that is in the control into it.
void FrmChannels::Fill(NodeId node) {
    // A node outside the control has no item to hang children on, and a filled one already has
    // them. This makes repeated calls harmless.
    if (Item(node) == nullptr || filled_.contains(node)) {
        return;
    }
    Applying applying(applying_);
    filled_.insert(node);
    for (NodeId child : TheSystemTree.Children(node)) {
        InsertBranch(child);
    }
}

// Puts a node into the control with the folded ancestors it waits for.
void FrmChannels::Materialize(NodeId node) {
    if (node == kNoNode || Item(node) != nullptr) {
        return;
    }
    const NodeId parent = TheSystemTree.Parent(node);
    // Climbs to the nearest ancestor in the control, then fills downwards. With A present and C
    // under B under A, Fill(A) inserts B and Fill(B) then inserts C, each with its siblings.
    Materialize(parent);
    Fill(parent);
}

void FrmChannels::SetChildFlag(NodeId node, bool hasChildren) {
    TVITEMW flag{};
    flag.mask = TVIF_CHILDREN;
    flag.hItem = Item(node);
    flag.cChildren = hasChildren ? 1 : 0;
    if (flag.hItem != nullptr) {
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&flag));
    }
}

void FrmChannels::RefreshChildFlags() {
    // A parent is listed once however many children came or went, and the count is read at the
    // end, so one message settles it.
    for (NodeId node : std::exchange(staleChildFlags_, {})) {
        SetChildFlag(node, TheSystemTree.ChildCount(node) > 0);
    }
}

// Drops the whole branch, because the control deletes an item together with everything below it.
// It walks the model's children, so it has to run while the node is still in the model.
void FrmChannels::Forget(NodeId node) {
    for (NodeId child : TheSystemTree.Children(node)) {
        Forget(child);
    }
    items_.erase(node);
    filled_.erase(node);
    staleChildFlags_.erase(node);
    pending_.erase(node);
}

void FrmChannels::NodeRemoving(NodeId node) {
    const NodeId parent = TheSystemTree.Parent(node);
    if (HTREEITEM item = Item(node)) {
        if (bulk_) {
            // Pruning goes leaf by leaf; the control deletes whole branches at the end.
            pendingRemovals_.push_back({node, parent, item});
        } else {
            Applying applying(applying_);
            SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
        }
    }
    // Erases the handle from items_, which is why a queued removal carries its own copy.
    Forget(node);
    if (bulk_) {
        staleChildFlags_.insert(parent);
    } else if (parent != kNoNode) {
        // With two children counted, one remains and the flag stays; with one, the flag goes.
        SetChildFlag(parent, TheSystemTree.ChildCount(parent) > 1);  // the node still counts
    }
}

void FrmChannels::DeletePendingBranches() {
    std::unordered_set<NodeId> removed;
    for (const PendingRemoval& removal : pendingRemovals_) {
        removed.insert(removal.node);
    }
    for (const PendingRemoval& removal : std::exchange(pendingRemovals_, {})) {
        // Only the top of each removed branch is deleted, since a child's handle is dead once its
        // parent has gone. If C and then its parent B are removed under a remaining A, C is
        // skipped and deleting B takes both.
        if (!removed.contains(removal.parent)) {
            SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(removal.item));
        }
    }
}

void FrmChannels::TextChanged(NodeId node) {
    const std::wstring text = WideFromAnsi(TheSystemTree.Text(node));
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = Item(node);
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // A node that is not in the control needs nothing here: InsertItem reads the current text from
    // the model.
    if (item.hItem != nullptr) {
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void FrmChannels::IconChanged(NodeId node) {
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = Item(node);
    // Both pictures are set, or the item would show a different one while selected.
    item.iImage = item.iSelectedImage = ImageOf(node);
    if (item.hItem != nullptr) {
        SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void FrmChannels::ApplyExpanded(NodeId node) {
    HTREEITEM item = Item(node);
    if (item == nullptr) {
        return;  // not in the control yet: it is inserted with its state
    }
    if (bulk_) {
        pendingExpansions_.push_back(node);
        return;
    }
    Applying applying(applying_);
    const bool expanded = TheSystemTree.Expanded(node);
    if (expanded) {
        // The children must be there before TVM_EXPAND, as the control does not unfold an item
        // without any.
        Fill(node);
    }
    const WPARAM action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    SendMessageW(tree_, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item));
}

void FrmChannels::ExpandedChanged(NodeId node) { ApplyExpanded(node); }

void FrmChannels::SelectionChanged(NodeId node) {
    if (bulk_) {
        return;  // EndUpdate selects what the model holds then
    }
    Applying applying(applying_);
    // The node may lie under folded ancestors and have no item yet. Without this step its handle
    // would be null, and selecting null clears the selection, which is right only for kNoNode.
    Materialize(node);
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item(node)));
}

}  // namespace diag
