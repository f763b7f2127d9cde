/*
 * Keeps the tree's nodes in blocks indexed by id, beside separate id lists for positions,
 * top-level nodes and each node's children. An added node enters its parent's list, a place in the
 * blocks and the position list, and only then is the view told; removal tells the view first,
 * while the nodes can still be read. Calls that take a node id look it up through Get, which
 * throws for an id that is not held. Changes coming from the view use the FromView methods, which
 * do not call it back.
 */
#include "core/SystemTree.h"

#include "base/RuntimeFailure.h"

#include <algorithm>

namespace diag {

// The view is kept as a plain pointer that the tree never deletes, and nodes already held are not
// announced to it.
void SystemTree::SetView(SystemTreeView* view) { view_ = view; }

void SystemTree::Clear() {
    blocks_.clear();
    places_ = 0;
    texts_.Clear();
    // lastId_ is not reset, so ids from before the clear lie below firstId_ and Contains rejects
    // them. With lastId_ at 40, the next node gets id 41 at place 0.
    firstId_ = lastId_ + 1;
    order_.clear();
    topLevel_.clear();
    selected_ = kNoNode;
    if (view_ != nullptr) {
        view_->Cleared();
    }
}

int SystemTree::Count() const { return static_cast<int>(order_.size()); }

int SystemTree::AddTopLevel(const std::string& text, IconId icon) { return Add(kNoNode, text, icon); }

int SystemTree::AddChild(int parentPosition, const std::string& text, IconId icon) {
    const NodeId parent = NodeAt(parentPosition);
    if (parent == kNoNode) {
        throw InvalidNodePosition();
    }
    return Add(parent, text, icon);
}

int SystemTree::Add(NodeId parent, const std::string& text, IconId icon) {
    // Ids and places advance together, which keeps a node's place equal to its id less firstId_.
    const NodeId id = lastId_ + 1;
    (parent == kNoNode ? topLevel_ : Get(parent).children).push_back(id);
    // The blocks are full: with 256 nodes to a block, place 256 is the first to need a second one.
    if (places_ == blocks_.size() * kBlockNodes) {
        blocks_.push_back(std::make_unique<NodeBlock>());
    }
    Node& node = Place(places_++);
    lastId_ = id;
    node.parent = parent;
    node.text = texts_.Hold(text);
    node.icon = icon;
    // At least 1, as Contains takes key 0 for an empty place. Removing other nodes shifts
    // positions but leaves this key unchanged.
    node.key = Count() + 1;
    order_.push_back(id);
    if (view_ != nullptr) {
        view_->NodeAdded(id);
    }
    return Count();
}

NodeId SystemTree::NodeAt(int position) const {
    if (position < 1 || position > Count()) {
        return kNoNode;
    }
    return order_[static_cast<std::size_t>(position - 1)];
}

void SystemTree::RemoveAt(int position) {
    const NodeId root = NodeAt(position);
    if (root == kNoNode) {
        return;
    }
    // Told before anything is unlinked, so that the view can still read the node, its parent and
    // its children.
    if (view_ != nullptr) {
        view_->NodeRemoving(root);
    }
    const Node& rootNode = Get(root);
    auto& siblings = rootNode.parent == kNoNode ? topLevel_ : Get(rootNode.parent).children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), root));

    // Positions follow insertion order, so the whole subtree lies at or after the root.
    std::vector<NodeId> subtree{root};
    // Breadth first, by index rather than iterator, since the insert may move the vector's
    // storage. The flags set here let the position list be filtered in a single pass.
    for (std::size_t next = 0; next < subtree.size(); ++next) {
        Node& node = Get(subtree[next]);
        node.removing = true;
        subtree.insert(subtree.end(), node.children.begin(), node.children.end());
    }
    const auto first = order_.begin() + (position - 1);
    if (subtree.size() == 1) {
        order_.erase(first);  // a leaf, as the pruning removes them one by one
    } else {
        // The predicate reads nodes through Get, so their places must still be filled at this
        // point.
        order_.erase(std::remove_if(first, order_.end(), [this](NodeId node) { return Get(node).removing; }),
                     order_.end());
    }
    // Read before the places are emptied, after which Get would throw for the selected node.
    const bool selectionRemoved = selected_ != kNoNode && Get(selected_).removing;
    for (const NodeId id : subtree) {
        texts_.LetGo(Get(id).text);
        // Resets the key to 0 and frees the child list; the place itself is not used again before
        // Clear.
        Place(id - firstId_) = Node{};
    }
    // The view hears of the lost selection only once the model no longer holds the subtree.
    if (selectionRemoved) {
        selected_ = kNoNode;
        if (view_ != nullptr) {
            view_->SelectionChanged(kNoNode);
        }
    }
}

NodeId SystemTree::SelectedItem() const { return selected_; }

NodeId SystemTree::FirstId() const { return firstId_; }

bool SystemTree::Contains(NodeId node) const {
    // The lower bound is tested first because ids are unsigned: a smaller id would wrap round in
    // the subtraction. kNoNode fails here too, as firstId_ is at least 1.
    return node >= firstId_ && node - firstId_ < places_ && Place(node - firstId_).key != 0;
}

const std::string& SystemTree::Text(NodeId node) const { return *Get(node).text; }

const std::string& SystemTree::TextAt(int position) const {
    if (position < 1 || position > Count()) {
        throw InvalidNodePosition();
    }
    return *Get(order_[static_cast<std::size_t>(position - 1)]).text;
}

void SystemTree::SetText(NodeId node, const std::string& text) {
    Node& changed = Get(node);
    const std::string* const old = changed.text;
    changed.text = texts_.Hold(text);  // first, as text may be the old one itself
    texts_.LetGo(old);
    if (view_ != nullptr) {
        view_->TextChanged(node);
    }
}

IconId SystemTree::Icon(NodeId node) const { return Get(node).icon; }

void SystemTree::SetIcon(NodeId node, IconId icon) {
    Get(node).icon = icon;
    if (view_ != nullptr) {
        view_->IconChanged(node);
    }
}

bool SystemTree::Expanded(NodeId node) const { return Get(node).expanded; }

void SystemTree::SetExpanded(NodeId node, bool expanded) {
    SetExpandedFromView(node, expanded);
    if (view_ != nullptr) {
        view_->ExpandedChanged(node);
    }
}

void SystemTree::SetSelected(NodeId node, bool selected) {
    // Called only for its check, so that an unknown id throws before the selection changes.
    Get(node);
    if (selected) {
        // Deselecting a node that is not the selected one leaves the selection alone; the view is
        // told the current selection either way.
        selected_ = node;
    } else if (selected_ == node) {
        selected_ = kNoNode;
    }
    if (view_ != nullptr) {
        view_->SelectionChanged(selected_);
    }
}

void SystemTree::SelectFromView(NodeId node) {
    // kNoNode is accepted here and clears the selection.
    if (node != kNoNode) {
        Get(node);
    }
    selected_ = node;
}

void SystemTree::SetExpandedFromView(NodeId node, bool expanded) { Get(node).expanded = expanded; }

int SystemTree::Key(NodeId node) const { return Get(node).key; }

int SystemTree::Position(NodeId node) const {
    Get(node);
    // A linear search from the front, so its cost grows with the position.
    return static_cast<int>(std::find(order_.begin(), order_.end(), node) - order_.begin()) + 1;
}

NodeId SystemTree::Parent(NodeId node) const { return Get(node).parent; }

NodeId SystemTree::FirstChild(NodeId node) const {
    const auto& children = Get(node).children;
    return children.empty() ? kNoNode : children.front();
}

NodeId SystemTree::NextSibling(NodeId node) const {
    const auto& siblings = Siblings(Get(node));
    const auto here = std::find(siblings.begin(), siblings.end(), node);
    // The search always finds the node, since a held node is in its parent's list or among the
    // top-level ones.
    return here + 1 == siblings.end() ? kNoNode : *(here + 1);
}

// The list contains at least the node itself, so back() is valid.
NodeId SystemTree::LastSibling(NodeId node) const { return Siblings(Get(node)).back(); }

int SystemTree::ChildCount(NodeId node) const { return static_cast<int>(Get(node).children.size()); }

const std::vector<NodeId>& SystemTree::Children(NodeId node) const { return Get(node).children; }

const std::vector<NodeId>& SystemTree::Siblings(const Node& node) const {
    return node.parent == kNoNode ? topLevel_ : Get(node.parent).children;
}

SystemTree::Node& SystemTree::Get(NodeId node) {
    return const_cast<Node&>(static_cast<const SystemTree&>(*this).Get(node));
}

const SystemTree::Node& SystemTree::Get(NodeId node) const {
    if (!Contains(node)) {
        throw ObjectNotSet();
    }
    return Place(node - firstId_);
}

SystemTree::BulkUpdate::BulkUpdate(SystemTree& tree) : tree_(tree) {
    // The depth counts even without a view; only the outermost of nested updates reaches the view,
    // here and in the destructor.
    if (tree_.bulkDepth_++ == 0 && tree_.view_ != nullptr) {
        tree_.view_->BeginUpdate();
    }
}

SystemTree::BulkUpdate::~BulkUpdate() {
    if (--tree_.bulkDepth_ == 0 && tree_.view_ != nullptr) {
        tree_.view_->EndUpdate();
    }
}

}  // namespace diag
