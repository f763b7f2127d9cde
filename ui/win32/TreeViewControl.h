// TreeView1, the common tree control, as the system tree's mirror drives it: items
// by their HTREEITEM, pictures from the shared image list, the node in each item's
// lParam. Notifications that come while it changes the control are its own, not the
// user's: Applying() tells them apart.
#pragma once

#include "ui/TreeControl.h"

#include <windows.h>

#include <commctrl.h>

namespace diag {

class IconImageList;

class TreeViewControl final : public TreeControl {
public:
    void Attach(HWND tree) { tree_ = tree; }
    void SetImages(const IconImageList& images);
    bool Applying() const { return applying_ > 0; }

    TreeItem Insert(TreeItem parent, const TreeItemContent& content) override;
    void Delete(TreeItem item) override;
    void DeleteAll() override;
    void SetText(TreeItem item, const std::string& text) override;
    void SetIcon(TreeItem item, IconId icon) override;
    void SetHasChildren(TreeItem item, bool hasChildren) override;
    void SetExpandedState(TreeItem item, bool expanded) override;
    void Expand(TreeItem item, bool expanded) override;
    void Select(TreeItem item) override;
    void BeginBulk() override;
    void EndBulk(TreeItem shown) override;

private:
    int ImageOf(IconId icon) const;
    // TVM_SETITEMW with the fields of `item` that its mask names.
    void SetItem(TVITEMW item);
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);

    HWND tree_ = nullptr;
    const IconImageList* images_ = nullptr;
    int applying_ = 0;
};

// The node an item of a notification shows; kNoNode for none.
NodeId NodeOfItem(const TVITEMW& item);

}  // namespace diag
