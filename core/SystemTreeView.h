// Seam through which the system tree tells its view (the tree control) what
// changed. The view reads everything else from the model by node id.
#pragma once

#include <cstdint>

namespace diag {

using NodeId = std::uint32_t;  // stable for the life of a node, never reused
inline constexpr NodeId kNoNode = 0;

class SystemTreeView {
public:
    virtual ~SystemTreeView() = default;
    // A bulk change begins and ends (the control may switch redraw off between).
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Cleared() = 0;
    // The node is in the model: its parent, text, icon, position are readable.
    virtual void NodeAdded(NodeId node) = 0;
    // Called before the node and its subtree leave the model.
    virtual void NodeRemoving(NodeId node) = 0;
    virtual void TextChanged(NodeId node) = 0;
    virtual void IconChanged(NodeId node) = 0;
    virtual void ExpandedChanged(NodeId node) = 0;
    // The selected node is now `node`, kNoNode when none.
    virtual void SelectionChanged(NodeId node) = 0;
};

}  // namespace diag
