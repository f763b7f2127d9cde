// The system view: frmChannels with TreeView1, the tree control that shows the
// system tree it is handed (through its mirror) and passes the user's actions to
// the system view's handlers.
#pragma once

#include "base/win32/WindowBase.h"
#include "ui/SystemTreeMirror.h"
#include "ui/win32/TreeViewControl.h"

#include <windows.h>

#include <commctrl.h>

namespace diag {

class IconImageList;

class FrmChannels final : public WindowBase {
public:
    explicit FrmChannels(const SystemTree& tree) : mirror_(tree, control_) {}

    void Create(HWND parent);
    HWND Handle() const { return window_; }
    HWND Tree() const { return tree_; }
    // What the system tree tells of its changes.
    SystemTreeView& View() { return mirror_; }
    void SetImages(const IconImageList& images) { control_.SetImages(images); }
    // The tree's font and line height for the DPI.
    void SetDpi(unsigned dpi);
    // Where a popup opened from the keyboard goes: under the selected node, on the
    // screen; false when the popup comes from the mouse.
    bool KeyboardPopupPlace(POINT& place) const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT TreeView1_Notify(const NMHDR& header);
    void TreeView1_KeyboardContextMenu();
    void Form_Resize();
    void TreeView1_SelChanged(const NMTREEVIEWW& change);
    void TreeView1_ItemExpanding(const NMTREEVIEWW& change);
    void TreeView1_ItemExpanded(const NMTREEVIEWW& change);

    HWND tree_ = nullptr;
    bool keyboardPopup_ = false;  // while the menu key's reaction runs
    TreeViewControl control_;
    SystemTreeMirror mirror_;
};

}  // namespace diag
