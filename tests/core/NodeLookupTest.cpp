/*
 * Tests how the program reads meaning from the texts of its nodes: the number in a text's second
 * piece, a node's position, its kind, and the walk over its children. The number cases form one
 * parameterised suite of pure text in and number out. The lookup fills the shared TheSystemTree
 * under CoreTest, while the walk builds a tree of its own.
 */
#include "CoreFixture.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "support/CaseName.h"

namespace {

// An expected -1 stands for a text with no second piece, 0 for a second piece that is no number or
// does not fit 16 bits.
struct NumberCase {
    std::string text;
    std::int16_t expected;
};

class NumberFromText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFromText, ReadsTheSecondPiece) {
    EXPECT_EQ(diag::Main_NumberFromText(GetParam().text), GetParam().expected);
}

// Pieces are split at single spaces, so "Measure Rate: 50 Hz" offers "Rate:" and gives 0, and two
// spaces leave an empty second piece. Halves round to the even neighbour: 2.5 to 2, 3.5 to 4.
// 32767.5 would round to 32768, which is past the 16-bit range, and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberFromText,
    ::testing::Values(NumberCase{"Bus: 3", 3}, NumberCase{"Module: 12", 12}, NumberCase{"Channel: 0", 0},
                      NumberCase{"Information", -1}, NumberCase{"", -1}, NumberCase{"Measure Rate: 50 Hz", 0},
                      NumberCase{"Shunt Channel: 4", 0}, NumberCase{"Bus: -2", -2}, NumberCase{"Bus:  3", 0},
                      NumberCase{"Bus: ", 0}, NumberCase{"x 2.5", 2}, NumberCase{"x 3.5", 4}, NumberCase{"x -2.5", -2},
                      NumberCase{"x 2.51", 3}, NumberCase{"x 32767", 32767}, NumberCase{"x -32768", -32768},
                      NumberCase{"x 32768", 0}, NumberCase{"x 32767.5", 0}, NumberCase{"x -32769", 0},
                      NumberCase{"x 1e3", 1000}, NumberCase{"x 1e999", 0}, NumberCase{"x 7abc", 7},
                      NumberCase{"x .5", 0}, NumberCase{"x .6", 1}, NumberCase{"x abc", 0}, NumberCase{"x inf", 0},
                      NumberCase{"x nan", 0}, NumberCase{"x +4", 4}, NumberCase{"x --4", 0}, NumberCase{"x 5,5", 5}),
    test_names::NamedBy([](const NumberCase& c) { return c.text; }));

using FindNodeIndex = CoreTest;

// Positions start at 1, which leaves 0 free for "not found". "Information" stands at 2 and 4, and
// the lower one wins. Case and length must match, so "Bus: " alone finds nothing.
TEST_F(FindNodeIndex, FindsTheFirstNodeOfExactlyThatText) {
    auto& tree = diag::TheSystemTree;
    tree.AddTopLevel("Bus: 0");
    tree.AddChild(1, "Information");
    tree.AddTopLevel("Bus: 1");
    tree.AddChild(3, "Information");
    EXPECT_EQ(diag::Main_FindNodeIndex("Information"), 2);
    EXPECT_EQ(diag::Main_FindNodeIndex("Bus: 1"), 3);
    EXPECT_EQ(diag::Main_FindNodeIndex("bus: 1"), 0);
    EXPECT_EQ(diag::Main_FindNodeIndex("Bus: "), 0);
    EXPECT_EQ(diag::Main_FindNodeIndex("Module: 0"), 0);
}

TEST(NodeKinds, RecogniseNodesByTheirTexts) {
    EXPECT_TRUE(diag::IsInformationNode("Information"));
    // The information node is compared as a whole text; one trailing space is enough to miss.
    EXPECT_FALSE(diag::IsInformationNode("Information "));
    EXPECT_TRUE(diag::IsMeasureRateNode("Measure Rate: 50 Hz"));
    EXPECT_TRUE(diag::IsBufferSizeNode("Max Values in Buffer: 1000"));
    EXPECT_TRUE(diag::IsModuleNode("Module: 3"));
    EXPECT_TRUE(diag::IsChannelNode("Channel: 3"));
    EXPECT_TRUE(diag::IsChannelNode("Shunt Channel: 4"));  // the marker is found anywhere
    EXPECT_FALSE(diag::IsChannelNode("channel: 3"));
    EXPECT_TRUE(diag::IsMeasureUnitNode("Measure Unit: V"));
    EXPECT_TRUE(diag::IsModuleConfigNode("IDS Supply Voltage: 5 V"));
    EXPECT_TRUE(diag::IsModuleConfigNode("IDS Filter Frequency: 10 Hz"));
    EXPECT_FALSE(diag::IsModuleConfigNode("Filter Frequency: 10"));
    EXPECT_TRUE(diag::IsChannelConfigNode("Sensor Type: DC 10 V"));
    EXPECT_TRUE(diag::IsChannelConfigNode("K-Factor: 2"));
}

// The visitor's true lets the walk go on, so the texts arrive in order of addition. Position 2 is
// "a", which has no children, and walking it throws instead of visiting nothing.
TEST(VisitChildren, EndsAfterTheChildWithTheLastSiblingsText) {
    diag::SystemTree tree;
    tree.AddTopLevel("Module: 0");
    for (const char* text : {"a", "b", "c"}) {
        tree.AddChild(1, text);
    }
    std::vector<std::string> seen;
    diag::VisitChildren(tree, tree.NodeAt(1), [&](diag::NodeId child) {
        seen.push_back(tree.Text(child));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_THROW(diag::VisitChildren(tree, tree.NodeAt(2), [](diag::NodeId) { return true; }), diag::RuntimeFailure);
}

}  // namespace
