// The tree control shows the system tree as it is: every item a node with its text,
// picture and place, a folded node's children only once it is unfolded, a bulk update
// as one picture at its end.
#include "ui/SystemTreeMirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

using diag::NodeId;
using diag::SystemTree;
using diag::TreeItem;

// A tree control in memory: items with their content, parent and children, and a count
// of what it was asked.
class MemoryTreeControl : public diag::TreeControl {
public:
    struct Item {
        diag::TreeItemContent content;
        Item* parent = nullptr;
        std::vector<Item*> children;
        bool shownExpanded = false;
    };

    TreeItem Insert(TreeItem parent, const diag::TreeItemContent& content) override {
        ++inserts;
        Item& item = items_.emplace_back();
        item.content = content;
        item.shownExpanded = content.expanded;
        item.parent = Own(parent);
        (item.parent == nullptr ? top_ : item.parent->children).push_back(&item);
        return &item;
    }
    void Delete(TreeItem handle) override {
        ++deletes;
        Item* item = Own(handle);
        auto& siblings = item->parent == nullptr ? top_ : item->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        Erase(item);
    }
    void DeleteAll() override {
        items_.clear();
        top_.clear();
        selected = nullptr;
    }
    void SetText(TreeItem item, const std::string& text) override { Own(item)->content.text = text; }
    void SetIcon(TreeItem item, diag::IconId icon) override { Own(item)->content.icon = icon; }
    void SetHasChildren(TreeItem item, bool hasChildren) override { Own(item)->content.hasChildren = hasChildren; }
    void SetExpandedState(TreeItem item, bool expanded) override { Own(item)->shownExpanded = expanded; }
    void Expand(TreeItem item, bool expanded) override { Own(item)->shownExpanded = expanded; }
    void Select(TreeItem item) override { selected = Own(item); }
    void BeginBulk() override { drawing = false; }
    void EndBulk(TreeItem) override { drawing = true; }

    const std::vector<Item*>& TopLevel() const { return top_; }
    Item* Find(NodeId node) {
        const auto found =
            std::find_if(items_.begin(), items_.end(), [node](const Item& item) { return item.content.node == node; });
        return found == items_.end() ? nullptr : &*found;
    }
    int inserts = 0;
    int deletes = 0;
    Item* selected = nullptr;
    bool drawing = true;

private:
    Item* Own(TreeItem item) { return static_cast<Item*>(const_cast<void*>(item)); }
    void Erase(Item* item) {
        for (Item* child : item->children) {
            Erase(child);
        }
        if (selected == item) {
            selected = nullptr;
        }
        items_.remove_if([item](const Item& kept) { return &kept == item; });
    }
    std::list<Item> items_;
    std::vector<Item*> top_;
};

class SystemTreeMirror : public ::testing::Test {
protected:
    SystemTreeMirror() { tree.SetView(&mirror); }
    ~SystemTreeMirror() override { tree.SetView(nullptr); }

    // Everything the control shows agrees with the model.
    void ExpectTheControlShowsTheModel() {
        ExpectSiblings(control.TopLevel(), TopLevelNodes(), "top level");
        const NodeId selected = tree.SelectedItem();
        if (selected == diag::kNoNode) {
            EXPECT_EQ(control.selected, nullptr);
        } else {
            ASSERT_NE(control.selected, nullptr);
            EXPECT_EQ(control.selected->content.node, selected);
        }
    }

    std::vector<NodeId> TopLevelNodes() const {
        std::vector<NodeId> nodes;
        for (int position = 1; position <= tree.Count(); ++position) {
            if (tree.Parent(tree.NodeAt(position)) == diag::kNoNode) {
                nodes.push_back(tree.NodeAt(position));
            }
        }
        return nodes;
    }

    void ExpectSiblings(const std::vector<MemoryTreeControl::Item*>& items, const std::vector<NodeId>& nodes,
                        const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(items.size(), nodes.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const MemoryTreeControl::Item& item = *items[i];
            const NodeId node = nodes[i];
            ASSERT_EQ(item.content.node, node);
            EXPECT_EQ(item.content.text, tree.Text(node));
            EXPECT_EQ(item.content.icon, tree.Icon(node));
            const std::vector<NodeId>& children = tree.Children(node);
            if (item.children.empty() && !children.empty()) {
                // Folded and not filled yet: its "+" says that there is more.
                EXPECT_TRUE(item.content.hasChildren) << tree.Text(node);
                EXPECT_FALSE(item.shownExpanded) << tree.Text(node);
            } else {
                ExpectSiblings(item.children, children, tree.Text(node));
            }
            if (!item.children.empty() || children.empty()) {
                EXPECT_EQ(item.shownExpanded && !children.empty(), tree.Expanded(node) && !children.empty())
                    << tree.Text(node);
            }
        }
    }

    // What the control and the window do when the user unfolds an item: nothing for a node
    // that is not in the control or has no children.
    void UnfoldAsTheUser(NodeId node) {
        MemoryTreeControl::Item* item = control.Find(node);
        if (item == nullptr || tree.ChildCount(node) == 0) {
            return;
        }
        mirror.ShowChildren(node);
        item->shownExpanded = true;
        tree.SetExpandedFromView(node, true);
    }

    SystemTree tree;
    MemoryTreeControl control;
    diag::SystemTreeMirror mirror{tree, control};
};

// "Module: 3"; built by append, on which GCC 12 sees no false overlap (-Wrestrict).
std::string Numbered(const char* prefix, int number) { return std::string(prefix).append(std::to_string(number)); }

// A bus with modules and channels, as a scan and a bring-up leave it: folded below the bus.
void AddBus(SystemTree& tree, int modules, int channels) {
    const int bus = tree.AddTopLevel(Numbered("Bus: ", tree.Count()), 1);
    for (int m = 0; m < modules; ++m) {
        const int module = tree.AddChild(bus, Numbered("Module: ", m), 2);
        for (int c = 0; c < channels; ++c) {
            const int channel = tree.AddChild(module, Numbered("Channel: ", c), 3);
            tree.AddChild(channel, "Measure Unit: mV/V", 4);
        }
    }
}

TEST_F(SystemTreeMirror, ABulkUpdateReachesTheControlAsOnePictureOfWhatIsUnfolded) {
    {
        SystemTree::BulkUpdate bulk(tree);
        AddBus(tree, 64, 10);
        EXPECT_FALSE(control.drawing);
        EXPECT_EQ(control.inserts, 0);
        tree.SetExpanded(tree.NodeAt(1), true);
        tree.SetText(tree.NodeAt(2), "Module: 0 renamed");
    }
    EXPECT_TRUE(control.drawing);
    EXPECT_EQ(control.inserts, 1 + 64);  // the bus and its modules; the channels wait in folded modules
    ExpectTheControlShowsTheModel();
}

TEST_F(SystemTreeMirror, AFoldedNodesChildrenJoinWhenTheUserUnfoldsIt) {
    {
        SystemTree::BulkUpdate bulk(tree);
        AddBus(tree, 2, 3);
        tree.SetExpanded(tree.NodeAt(1), true);
    }
    const NodeId module = tree.NodeAt(2);
    const int before = control.inserts;
    UnfoldAsTheUser(module);
    EXPECT_EQ(control.inserts, before + 3);
    mirror.ShowChildren(module);  // a second unfolding inserts nothing again
    EXPECT_EQ(control.inserts, before + 3);
    ExpectTheControlShowsTheModel();
}

TEST_F(SystemTreeMirror, SelectingANodeInAFoldedBranchBringsItsAncestorsIn) {
    AddBus(tree, 3, 4);
    const NodeId unit = tree.NodeAt(tree.Count());  // the last channel's unit, deep in folded nodes
    tree.SetSelected(unit, true);
    ASSERT_NE(control.selected, nullptr);
    EXPECT_EQ(control.selected->content.node, unit);
}

TEST_F(SystemTreeMirror, PruningInABulkUpdateDeletesEachBranchOnce) {
    AddBus(tree, 4, 2);
    tree.SetExpanded(tree.NodeAt(1), true);
    for (int position = 2; position <= tree.Count(); ++position) {
        tree.SetExpanded(tree.NodeAt(position), true);
    }
    {
        SystemTree::BulkUpdate bulk(tree);
        while (tree.Count() > 1) {
            tree.RemoveAt(tree.Count());  // leaf by leaf, as the pruning goes
        }
    }
    EXPECT_EQ(control.deletes, 4);  // the four module branches
    ExpectTheControlShowsTheModel();
    EXPECT_FALSE(control.TopLevel()[0]->content.hasChildren);
}

TEST_F(SystemTreeMirror, ClearingEmptiesTheControl) {
    AddBus(tree, 2, 2);
    tree.SetSelected(tree.NodeAt(3), true);
    tree.Clear();
    EXPECT_TRUE(control.TopLevel().empty());
    EXPECT_EQ(control.selected, nullptr);
    AddBus(tree, 1, 1);
    ExpectTheControlShowsTheModel();
}

// Random changes inside and outside bulk updates, with unfoldings by the user: after each
// step the control shows the model.
TEST_F(SystemTreeMirror, RandomChangesKeepTheControlTrueToTheModel) {
    std::mt19937 random(20270104);
    auto pick = [&random](int count) { return std::uniform_int_distribution<int>(1, count)(random); };
    auto step = [&] {
        const int count = tree.Count();
        switch (count == 0 ? 0 : pick(9)) {
        case 0:
        case 1:
            tree.AddTopLevel(Numbered("Bus ", count), 1);
            break;
        case 2:
        case 3: {
            const int parent = pick(count);  // picked in this order, whatever the compiler's order of arguments
            tree.AddChild(parent, Numbered("Node ", count), static_cast<diag::IconId>(pick(5)));
            break;
        }
        case 4:
            tree.RemoveAt(pick(count));
            break;
        case 5:
            tree.SetText(tree.NodeAt(pick(count)), Numbered("Text ", pick(100)));
            break;
        case 6:
            tree.SetIcon(tree.NodeAt(pick(count)), static_cast<diag::IconId>(pick(5)));
            break;
        case 7:
            tree.SetExpanded(tree.NodeAt(pick(count)), pick(2) == 1);
            break;
        case 8:
            tree.SetSelected(tree.NodeAt(pick(count)), true);
            break;
        default:
            UnfoldAsTheUser(tree.NodeAt(pick(count)));
        }
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(Numbered("round ", round));
        if (pick(3) == 1) {
            SystemTree::BulkUpdate bulk(tree);
            for (int i = pick(40); i > 0; --i) {
                step();
            }
        } else {
            step();
        }
        ExpectTheControlShowsTheModel();
        if (HasFailure()) {
            return;
        }
        if (round % 100 == 99) {
            tree.Clear();
        }
    }
}

}  // namespace
