// The system tree: the program's only model of the hardware. One flat collection
// of nodes addressed by position 1..Count in insertion order, with parents and
// ordered children. The tree control of the window is a view of it.
#pragma once

#include "core/SharedTexts.h"
#include "core/SystemTreeView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace diag {

using IconId = std::int16_t;
inline constexpr IconId kNoIcon = 0;

// Operations on a node id that names no node (kNoNode included) throw ObjectNotSet();
// adding under a position that holds no node throws InvalidNodePosition().
class SystemTree {
public:
    void SetView(SystemTreeView* view);

    void Clear();
    int Count() const;
    // Appends a node with key Count + 1 as the last child of the node at
    // parentPosition, or as the last top-level node; answers its position.
    int AddTopLevel(const std::string& text, IconId icon = kNoIcon);
    int AddChild(int parentPosition, const std::string& text, IconId icon = kNoIcon);
    NodeId NodeAt(int position) const;  // kNoNode when no node is there
    void RemoveAt(int position);        // the node and its subtree; no node there: nothing
    NodeId SelectedItem() const;        // kNoNode when none
    bool Contains(NodeId node) const;   // false once the node is removed
    // The ids of the nodes held now run from this one on, in order of addition and without
    // gaps but for removed nodes: a view can keep what it holds of each node by place.
    NodeId FirstId() const;

    // Nodes of the same text share one copy: what Text and TextAt answer holds until the
    // node's text changes or the node goes.
    const std::string& Text(NodeId node) const;
    const std::string& TextAt(int position) const;  // of the node at position, which must exist
    void SetText(NodeId node, const std::string& text);
    IconId Icon(NodeId node) const;
    void SetIcon(NodeId node, IconId icon);
    bool Expanded(NodeId node) const;
    void SetExpanded(NodeId node, bool expanded);
    void SetSelected(NodeId node, bool selected);
    int Key(NodeId node) const;
    int Position(NodeId node) const;

    NodeId Parent(NodeId node) const;  // kNoNode for a top-level node
    NodeId FirstChild(NodeId node) const;
    NodeId NextSibling(NodeId node) const;
    NodeId LastSibling(NodeId node) const;  // the last child of the parent (or last top-level node)
    int ChildCount(NodeId node) const;
    const std::vector<NodeId>& Children(NodeId node) const;

    // Changes the view made itself (the user clicked, expanded or collapsed):
    // kept in the model without telling the view back.
    void SelectFromView(NodeId node);
    void SetExpandedFromView(NodeId node, bool expanded);

    // Groups changes into one bulk update of the view; nests.
    class BulkUpdate {
    public:
        explicit BulkUpdate(SystemTree& tree);
        ~BulkUpdate();
        BulkUpdate(const BulkUpdate&) = delete;
        BulkUpdate& operator=(const BulkUpdate&) = delete;

    private:
        SystemTree& tree_;
    };

private:
    // Held by value, its id given by its place: a large bus has ten thousand of them.
    struct Node {
        NodeId parent = kNoNode;
        std::vector<NodeId> children;
        const std::string* text = nullptr;  // kept in texts_
        int key = 0;                        // from 1 on; 0 marks the empty place of a removed node
        IconId icon = kNoIcon;
        bool expanded = false;
        bool removing = false;
    };

    int Add(NodeId parent, const std::string& text, IconId icon);
    Node& Get(NodeId node);
    const Node& Get(NodeId node) const;
    const std::vector<NodeId>& Siblings(const Node& node) const;

    // By id, from firstId_ on (ids run on from one node to the next and are never reused): no
    // hash node beside each node, which a large bus's ten thousand nodes would pay for.
    // In blocks of a fixed size, so that growing moves no node and leaves no freed copy of
    // them all behind; a power of two, as the poll looks a node up for every position.
    static constexpr std::size_t kBlockNodes = 256;
    using NodeBlock = std::array<Node, kBlockNodes>;
    Node& Place(std::size_t index) const { return (*blocks_[index / kBlockNodes])[index % kBlockNodes]; }
    std::vector<std::unique_ptr<NodeBlock>> blocks_;
    std::size_t places_ = 0;  // a removed node's place stays empty
    NodeId firstId_ = kNoNode + 1;
    std::vector<NodeId> order_;     // nodes by position
    std::vector<NodeId> topLevel_;  // top-level nodes in order
    SharedTexts texts_;
    NodeId selected_ = kNoNode;
    NodeId lastId_ = kNoNode;
    SystemTreeView* view_ = nullptr;
    int bulkDepth_ = 0;
};

}  // namespace diag
