// The system view's reactions to the user: right click and double click in the
// system tree. The window forwards the tree's events here.
#pragma once

#include "core/SystemTreeView.h"

#include <cstdint>
#include <string>

namespace diag {

// Seam for the popup menus of the command bar.
class PopupView {
public:
    virtual ~PopupView() = default;
    // Shows the popup at the mouse position; returns when it has closed.
    virtual void ShowChannelPopup() = 0;
};

void CXSetPopupView(PopupView* view);

// Shows popup 300 at the mouse position; other ids do nothing. Never reports.
void CXShowPopup(std::int16_t popupId);

inline constexpr short kRightButton = 2;

// The user selected a node in the tree, by mouse or keyboard.
void frmChannels_TreeView1_NodeClick(NodeId node);
// The user unfolded or folded a node.
void frmChannels_TreeView1_Expand(NodeId node);
void frmChannels_TreeView1_Collapse(NodeId node);

// The tree's mouse-button event; only the right button acts, on the selected node.
void frmChannels_TreeView1_MouseDown(short button);

// The tree's double click: a channel node becomes the chart's channel.
void frmChannels_TreeView1_DblClick();
// The same with Ctrl held: the channel joins the chart's channels or leaves them.
void frmChannels_TreeView1_CtrlDblClick();

}  // namespace diag
