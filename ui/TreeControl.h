// Seam between the system tree's mirror and the tree control that shows it: the few
// things a tree control does, by the control's own handles for its items.
#pragma once

#include "core/SystemTree.h"

#include <string>

namespace diag {

using TreeItem = const void*;  // the control's handle of an item; nullptr: none, or the top level

struct TreeItemContent {
    NodeId node = kNoNode;  // the model's node the item shows, handed back with the user's actions
    std::string text;
    IconId icon = kNoIcon;
    bool expanded = false;
    bool hasChildren = false;  // the "+" of an item whose children are not in the control yet
};

class TreeControl {
public:
    virtual ~TreeControl() = default;
    // The item goes last under parent; nullptr when the control cannot take it.
    virtual TreeItem Insert(TreeItem parent, const TreeItemContent& content) = 0;
    // The item and the items under it.
    virtual void Delete(TreeItem item) = 0;
    virtual void DeleteAll() = 0;
    virtual void SetText(TreeItem item, const std::string& text) = 0;
    virtual void SetIcon(TreeItem item, IconId icon) = 0;
    virtual void SetHasChildren(TreeItem item, bool hasChildren) = 0;
    // The state alone, as an item inserted with it would have it.
    virtual void SetExpandedState(TreeItem item, bool expanded) = 0;
    // Unfolds or folds the item as the user would see it.
    virtual void Expand(TreeItem item, bool expanded) = 0;
    virtual void Select(TreeItem item) = 0;
    // Between these the control neither draws nor lays out; at the end it shows `shown`.
    virtual void BeginBulk() = 0;
    virtual void EndBulk(TreeItem shown) = 0;
};

}  // namespace diag
