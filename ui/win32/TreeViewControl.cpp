#include "ui/win32/TreeViewControl.h"

#include "base/win32/AnsiText.h"
#include "ui/win32/IconImageList.h"

#include <string>

namespace diag {

namespace {

HTREEITEM Handle(TreeItem item) { return static_cast<HTREEITEM>(const_cast<void*>(item)); }

// Marks a change the program makes itself for its lifetime.
class ApplyingMark {
public:
    explicit ApplyingMark(int& depth) : depth_(depth) { ++depth_; }
    ~ApplyingMark() { --depth_; }
    ApplyingMark(const ApplyingMark&) = delete;
    ApplyingMark& operator=(const ApplyingMark&) = delete;

private:
    int& depth_;
};

}  // namespace

NodeId NodeOfItem(const TVITEMW& item) { return item.hItem == nullptr ? kNoNode : static_cast<NodeId>(item.lParam); }

void TreeViewControl::SetImages(const IconImageList& images) {
    images_ = &images;
    if (!images.Empty()) {
        SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.Handle()));
    }
}

int TreeViewControl::ImageOf(IconId icon) const {
    return images_ == nullptr || icon == kNoIcon ? I_IMAGENONE : images_->IndexOf(icon);
}

LRESULT TreeViewControl::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    const ApplyingMark applying(applying_);
    return SendMessageW(tree_, message, wParam, lParam);
}

void TreeViewControl::SetItem(TVITEMW item) { Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)); }

TreeItem TreeViewControl::Insert(TreeItem parent, const TreeItemContent& content) {
    const std::wstring text = WideFromAnsi(content.text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent == nullptr ? TVI_ROOT : Handle(parent);
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = ImageOf(content.icon);
    insert.item.lParam = static_cast<LPARAM>(content.node);
    insert.item.stateMask = TVIS_EXPANDED;
    insert.item.state = content.expanded ? TVIS_EXPANDED : 0;
    insert.item.cChildren = content.hasChildren ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void TreeViewControl::Delete(TreeItem item) { Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Handle(item))); }

void TreeViewControl::DeleteAll() { Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }

void TreeViewControl::SetText(TreeItem item, const std::string& text) {
    const std::wstring wide = WideFromAnsi(text);
    TVITEMW change{};
    change.mask = TVIF_TEXT;
    change.hItem = Handle(item);
    change.pszText = const_cast<wchar_t*>(wide.c_str());
    SetItem(change);
}

void TreeViewControl::SetIcon(TreeItem item, IconId icon) {
    TVITEMW change{};
    change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    change.hItem = Handle(item);
    change.iImage = change.iSelectedImage = ImageOf(icon);
    SetItem(change);
}

void TreeViewControl::SetHasChildren(TreeItem item, bool hasChildren) {
    TVITEMW change{};
    change.mask = TVIF_CHILDREN;
    change.hItem = Handle(item);
    change.cChildren = hasChildren ? 1 : 0;
    SetItem(change);
}

void TreeViewControl::SetExpandedState(TreeItem item, bool expanded) {
    TVITEMW change{};
    change.mask = TVIF_STATE;
    change.hItem = Handle(item);
    change.stateMask = TVIS_EXPANDED;
    change.state = expanded ? TVIS_EXPANDED : 0;
    SetItem(change);
}

void TreeViewControl::Expand(TreeItem item, bool expanded) {
    Send(TVM_EXPAND, expanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(Handle(item)));
}

void TreeViewControl::Select(TreeItem item) {
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Handle(item)));
}

void TreeViewControl::BeginBulk() {
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    // The control keeps its scroll bars and scrolled area up to date on the screen at every
    // step even with its redraw off; hidden from drawing (the default handling, which the
    // control skips) it does all that once when it is shown again.
    DefWindowProcW(tree_, WM_SETREDRAW, FALSE, 0);
}

void TreeViewControl::EndBulk(TreeItem shown) {
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    // Folded items it unfolds on the way are unfolded for the user too: the model hears of it.
    if (shown != nullptr) {
        SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Handle(shown)));
    }
    DefWindowProcW(tree_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(tree_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

}  // namespace diag
