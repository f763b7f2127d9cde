#include "ui/win32/frmChannels.h"

#include "base/win32/UiFont.h"
#include "base/win32/WindowDpi.h"
#include "ui/SystemView.h"
#include "ui/win32/ControlIds.h"

#include <commctrl.h>

namespace diag {

namespace {

constexpr wchar_t kViewClass[] = L"TarvexSystemView";
constexpr int kTreeLineHeight = 20;  // at 96 DPI

}  // namespace

void FrmChannels::Create(HWND parent) {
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
    control_.Attach(tree_);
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
    if (!control_.Applying()) {
        frmChannels_TreeView1_NodeClick(NodeOfItem(change.itemNew));
    }
}

void FrmChannels::TreeView1_ItemExpanding(const NMTREEVIEWW& change) {
    if ((change.action & TVE_EXPAND) != 0) {
        mirror_.ShowChildren(NodeOfItem(change.itemNew));
    }
}

void FrmChannels::TreeView1_ItemExpanded(const NMTREEVIEWW& change) {
    if (control_.Applying()) {
        return;
    }
    const NodeId node = NodeOfItem(change.itemNew);
    if ((change.action & TVE_EXPAND) != 0) {
        frmChannels_TreeView1_Expand(node);
    } else {
        frmChannels_TreeView1_Collapse(node);
    }
}

}  // namespace diag
