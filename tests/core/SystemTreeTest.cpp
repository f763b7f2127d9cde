/*
 * Tests the node tree that the views show: links, selection, shared texts, and the notices a view
 * gets. Nodes are named in two ways that must not be mixed. Positions run from 1 without gaps and
 * shift when something is removed; ids stay with their node and are not given out again. AddChild
 * and RemoveAt take positions, most other calls take ids, and NodeAt leads from one to the other.
 */
#include "FakeCoreViews.h"
#include "base/RuntimeFailure.h"
#include "core/SystemTree.h"

#include <gtest/gtest.h>

namespace {

using diag::kNoNode;
using diag::SystemTree;

// Bus 0 with information (two children) and a module with two channels.
class SystemTreeTest : public ::testing::Test {
protected:
    // The numbers at the line ends are positions, and the first argument of AddChild is the
    // parent's position. Bus 1 comes last, behind the whole subtree of bus 0, so that a removal in
    // front of it shows up as a shift.
    void SetUp() override {
        tree.AddTopLevel("Bus: 0", 203);       // 1
        tree.AddChild(1, "Information", 205);  // 2
        tree.AddChild(2, "Measure Rate: Unknown");
        tree.AddChild(2, "Max Values in Buffer: Unknown");
        tree.AddChild(1, "Module: 0", 204);   // 5
        tree.AddChild(5, "Channel: 0", 206);  // 6
        tree.AddChild(6, "Measure Unit: V");  // 7
        tree.AddChild(5, "Channel: 1", 207);  // 8
        tree.AddTopLevel("Bus: 1", 203);      // 9
    }

    std::string TextAt(int position) const { return tree.Text(tree.NodeAt(position)); }

    SystemTree tree;
};

TEST_F(SystemTreeTest, PositionsAndKeysFollowInsertionOrder) {
    EXPECT_EQ(tree.Count(), 9);
    EXPECT_EQ(TextAt(8), "Channel: 1");
    EXPECT_EQ(tree.Key(tree.NodeAt(8)), 8);
    EXPECT_EQ(tree.Position(tree.NodeAt(8)), 8);
    EXPECT_EQ(tree.Icon(tree.NodeAt(6)), 206);
    EXPECT_EQ(tree.Icon(tree.NodeAt(3)), diag::kNoIcon);
    // Outside 1 to Count, NodeAt answers kNoNode while TextAt throws.
    EXPECT_EQ(tree.NodeAt(0), kNoNode);
    EXPECT_EQ(tree.NodeAt(10), kNoNode);
    EXPECT_EQ(tree.TextAt(9), "Bus: 1");
    EXPECT_THROW(tree.TextAt(10), diag::RuntimeFailure);
}

TEST_F(SystemTreeTest, LinksBetweenNodes) {
    const auto module = tree.NodeAt(5);
    EXPECT_EQ(tree.Parent(module), tree.NodeAt(1));
    EXPECT_EQ(tree.Parent(tree.NodeAt(1)), kNoNode);
    EXPECT_EQ(tree.FirstChild(module), tree.NodeAt(6));
    EXPECT_EQ(tree.NextSibling(tree.NodeAt(6)), tree.NodeAt(8));
    EXPECT_EQ(tree.NextSibling(tree.NodeAt(8)), kNoNode);
    EXPECT_EQ(tree.LastSibling(tree.NodeAt(6)), tree.NodeAt(8));
    // Top-level nodes count as siblings of one another, so the buses are linked just like the
    // children of one parent.
    EXPECT_EQ(tree.LastSibling(tree.NodeAt(1)), tree.NodeAt(9));
    EXPECT_EQ(tree.NextSibling(tree.NodeAt(1)), tree.NodeAt(9));
    EXPECT_EQ(tree.ChildCount(module), 2);
    EXPECT_EQ(tree.FirstChild(tree.NodeAt(9)), kNoNode);
}

TEST_F(SystemTreeTest, RemovingANodeTakesItsSubtreeAndClosesTheGap) {
    const auto laterBus = tree.NodeAt(9);
    // The module at 5 takes its two channels and the unit at 7 with it, four nodes in all. Nine
    // become five, and bus 1 moves from position 9 to 5 while keeping its id.
    tree.RemoveAt(5);
    EXPECT_EQ(tree.Count(), 5);
    EXPECT_EQ(tree.NodeAt(5), laterBus);
    EXPECT_EQ(tree.Position(laterBus), 5);
    EXPECT_EQ(tree.ChildCount(tree.NodeAt(1)), 1);
    // A key stays what it was at creation.
    EXPECT_EQ(tree.Key(laterBus), 9);
    // Positions follow insertion order: a new child of bus 0 goes to the end.
    EXPECT_EQ(tree.AddChild(1, "Module: 1"), 6);
}

// Position 10 is one past the nine nodes. RemoveAt ignores it, whereas AddChild throws for the
// same position.
TEST_F(SystemTreeTest, RemovingThePositionPastTheEndDoesNothing) {
    tree.RemoveAt(10);
    EXPECT_EQ(tree.Count(), 9);
}

TEST_F(SystemTreeTest, SelectionIsDroppedWithTheSelectedNode) {
    tree.SetSelected(tree.NodeAt(7), true);
    EXPECT_EQ(tree.SelectedItem(), tree.NodeAt(7));
    // The selected node 7 is a child of 6, so it goes with the subtree and the selection must not
    // keep its id.
    tree.RemoveAt(6);
    EXPECT_EQ(tree.SelectedItem(), kNoNode);
}

TEST_F(SystemTreeTest, DeselectingAnotherNodeKeepsTheSelection) {
    tree.SetSelected(tree.NodeAt(2), true);
    // Deselecting clears the selection only when the node given is the selected one.
    tree.SetSelected(tree.NodeAt(3), false);
    EXPECT_EQ(tree.SelectedItem(), tree.NodeAt(2));
    tree.SetSelected(tree.NodeAt(2), false);
    EXPECT_EQ(tree.SelectedItem(), kNoNode);
}

TEST_F(SystemTreeTest, ClearRemovesEverything) {
    tree.SetSelected(tree.NodeAt(1), true);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.SelectedItem(), kNoNode);
    EXPECT_EQ(tree.AddTopLevel("Bus: 0"), 1);
    // Keys start again from 1 after Clear; ids do not.
    EXPECT_EQ(tree.Key(tree.NodeAt(1)), 1);
}

TEST_F(SystemTreeTest, NoNodeAndStaleNodesFailAsObjectNotSet) {
    const auto removed = tree.NodeAt(7);
    tree.RemoveAt(7);
    for (const diag::NodeId node : {kNoNode, removed}) {
        EXPECT_THROW(tree.Text(node), diag::RuntimeFailure);
        EXPECT_THROW(tree.Parent(node), diag::RuntimeFailure);
        EXPECT_THROW(tree.SetExpanded(node, true), diag::RuntimeFailure);
        EXPECT_THROW(tree.SetSelected(node, true), diag::RuntimeFailure);
    }
    // If nothing were thrown here, the number would go unchecked without notice; the loop above
    // has already shown that Text throws for kNoNode.
    try {
        tree.Text(kNoNode);
    } catch (const diag::RuntimeFailure& failure) {
        EXPECT_EQ(failure.number, 91);
    }
}

// Ids are never reused: one of a removed node, or of a node from before Clear, names no
// node of the tree that is there now.
TEST_F(SystemTreeTest, ANodeIsContainedUntilItsSubtreeOrTheWholeTreeGoes) {
    const diag::NodeId module = tree.NodeAt(5);
    const diag::NodeId channel = tree.NodeAt(7);
    const diag::NodeId bus = tree.NodeAt(1);
    const diag::NodeId last = tree.NodeAt(9);
    tree.RemoveAt(5);
    EXPECT_FALSE(tree.Contains(module));
    EXPECT_FALSE(tree.Contains(channel));
    EXPECT_TRUE(tree.Contains(bus));
    EXPECT_TRUE(tree.Contains(last));
    EXPECT_FALSE(tree.Contains(kNoNode));
    EXPECT_FALSE(tree.Contains(last + 1));  // not made yet

    tree.Clear();
    tree.AddTopLevel("Bus: 0");
    const diag::NodeId fresh = tree.NodeAt(1);
    EXPECT_TRUE(tree.Contains(fresh));
    // The new bus has the old one's position, 1, and its text, but not its id.
    EXPECT_NE(fresh, bus);
    for (const diag::NodeId old : {bus, last}) {
        EXPECT_FALSE(tree.Contains(old));
        EXPECT_THROW(tree.Text(old), diag::RuntimeFailure);
    }
}

// Views keep what they hold of each node by its place from FirstId on.
TEST_F(SystemTreeTest, IdsRunWithoutGapsFromTheFirstIdInOrderOfAddition) {
    for (int position = 1; position <= tree.Count(); ++position) {
        EXPECT_EQ(tree.NodeAt(position), tree.FirstId() + static_cast<diag::NodeId>(position - 1));
    }
    const diag::NodeId last = tree.NodeAt(tree.Count());
    tree.RemoveAt(5);
    tree.AddChild(1, "Module: 1");
    // The removal of four nodes frees no id: the new node gets the one after the last given out.
    EXPECT_EQ(tree.NodeAt(tree.Count()), last + 1);

    tree.Clear();
    // last + 1 went to "Module: 1", so the first node after Clear will get last + 2. FirstId
    // already tells this while the tree is empty.
    EXPECT_EQ(tree.FirstId(), last + 2);
    tree.AddTopLevel("Bus: 0");
    EXPECT_EQ(tree.NodeAt(1), tree.FirstId());
}

// Channels share their property texts; each node still has its own.
TEST_F(SystemTreeTest, NodesOfTheSameTextKeepTheirsWhenOneChangesOrGoes) {
    // The two additions get positions 10 and 11, under "Channel: 1". Together with node 7, three
    // nodes now have equal texts.
    const int second = tree.AddChild(8, "Measure Unit: V");
    const int third = tree.AddChild(8, "Measure Unit: V");
    tree.SetText(tree.NodeAt(second), "Measure Unit: mV");
    EXPECT_EQ(TextAt(7), "Measure Unit: V");
    EXPECT_EQ(TextAt(second), "Measure Unit: mV");
    tree.SetText(tree.NodeAt(third), tree.Text(tree.NodeAt(third)));  // its own text again
    EXPECT_EQ(TextAt(third), "Measure Unit: V");
    tree.RemoveAt(7);
    // Removing position 7 moved the later nodes down by one, hence third - 1 and second - 1 from
    // here on.
    EXPECT_EQ(tree.TextAt(third - 1), "Measure Unit: V");
    // Node 7 is gone and the second has changed, so this is the last node that had "Measure Unit:
    // V".
    tree.SetText(tree.NodeAt(third - 1), "Measure Unit: A");
    EXPECT_EQ(tree.TextAt(second - 1), "Measure Unit: mV");
    EXPECT_EQ(tree.TextAt(third - 1), "Measure Unit: A");
}

TEST_F(SystemTreeTest, AddingUnderAPositionWithoutNodeFails) {
    EXPECT_THROW(tree.AddChild(0, "Channel: 0"), diag::RuntimeFailure);
    EXPECT_THROW(tree.AddChild(10, "Channel: 0"), diag::RuntimeFailure);
    // A failed addition must leave no half-made node behind.
    EXPECT_EQ(tree.Count(), 9);
}

TEST_F(SystemTreeTest, TheViewHearsOfEveryChange) {
    fake::TreeControl view;
    // The view is attached after SetUp, so the first nine nodes do not appear among its events.
    tree.SetView(&view);
    const auto channel = tree.NodeAt(6);
    tree.SetText(channel, "Channel: 5");
    tree.SetIcon(channel, 207);
    tree.SetExpanded(channel, true);
    tree.SetSelected(channel, true);
    tree.RemoveAt(5);
    const int added = tree.AddTopLevel("Bus: 2");
    const std::string id = std::to_string(channel);
    // Ids follow the order of addition, so the module, added just before the channel, has the id
    // one below it.
    const std::string module = "removing " + std::to_string(channel - 1);
    // Removing a subtree is told once, for its top node, and not for each node in it. The selected
    // channel went with the module, so "selected 0" follows, 0 being no node.
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"text " + id, "icon " + id, "expanded " + id, "selected " + id, module,
                                        "selected 0", "added " + std::to_string(tree.NodeAt(added))}));
}

// A change that starts in the view updates the tree but sends no event, otherwise the view would
// be told of its own action.
TEST_F(SystemTreeTest, ChangesFromTheViewAreNotEchoed) {
    fake::TreeControl view;
    tree.SetView(&view);
    tree.SelectFromView(tree.NodeAt(3));
    tree.SetExpandedFromView(tree.NodeAt(2), true);
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(tree.SelectedItem(), tree.NodeAt(3));
    EXPECT_TRUE(tree.Expanded(tree.NodeAt(2)));
}

TEST_F(SystemTreeTest, NestedBulkUpdatesReachTheViewOnce) {
    fake::TreeControl view;
    tree.SetView(&view);
    {
        // Only the outermost guard may send "begin" and "end". The inner one is destroyed first
        // and must leave the update open; the closing brace ends both, so "end" has arrived before
        // the checks.
        SystemTree::BulkUpdate outer(tree);
        SystemTree::BulkUpdate inner(tree);
        tree.SetText(tree.NodeAt(1), "Bus: 7");
    }
    ASSERT_EQ(view.events.size(), 3u);
    EXPECT_EQ(view.events.front(), "begin");
    EXPECT_EQ(view.events.back(), "end");
}

}  // namespace
