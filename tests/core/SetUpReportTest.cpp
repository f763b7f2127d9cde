/*
 * Tests the two texts made from a system tree: the CSV report and the tab-indented copy of a
 * branch. The hand-built tree is compared with literal output, which fixes quoting, order and
 * empty fields. The other fixture scans and brings up a simulated bus in the shared TheSystemTree,
 * then compares the report with rows worked out the opposite way, by walking up from each leaf to
 * its bus.
 */
#include "CoreFixture.h"
#include "SimulatedLibraryBinder.h"
#include "base/Progress.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/NodeTexts.h"
#include "core/SetUpReport.h"
#include "core/SystemScan.h"
#include "device/EntryPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using diag::ICON_ACTIVE;
using diag::ICON_BUS;
using diag::ICON_INACTIVE;
using diag::ICON_INFO;
using diag::ICON_MODULE;

// Two buses, the first brought up with a module whose information was read
// and one whose information was not; texts that CSV must quote.
class HandBuiltTree : public ::testing::Test {
protected:
    // Nodes are added in the order a scan leaves them: both buses with their information first
    // (positions 1 to 8), then the modules of bus 0 from position 9 on. Position order therefore
    // differs from tree order, which the report has to follow. AddChild takes and returns
    // positions; the stored ones stay right because nothing is removed.
    HandBuiltTree() {
        const int bus0 = tree.AddTopLevel("Bus: 0", ICON_BUS);
        const int information0 = tree.AddChild(bus0, "Information", ICON_INFO);
        tree.AddChild(information0, "Measure Rate: 300 Hz");
        tree.AddChild(information0, "Max Values in Buffer: 1000");
        const int bus1 = tree.AddTopLevel("Bus: 1", ICON_BUS);
        const int information1 = tree.AddChild(bus1, "Information", ICON_INFO);
        tree.AddChild(information1, "Measure Rate: Unknown");
        tree.AddChild(information1, "Max Values in Buffer: Unknown");
        module0 = tree.AddChild(bus0, "Module: 0", ICON_MODULE);
        const int moduleInformation = tree.AddChild(module0, "Information", ICON_INFO);
        tree.AddChild(moduleInformation, "Serial No: RM210, \"A\"");
        tree.AddChild(moduleInformation, "Shunt Channel: 0");
        const int channel0 = tree.AddChild(module0, "Channel: 0", ICON_ACTIVE);
        tree.AddChild(channel0, "Measure Unit: mV/V");
        tree.AddChild(channel0, "K-Factor: 2,05");
        const int channel3 = tree.AddChild(module0, "Channel: 3", ICON_INACTIVE);
        tree.AddChild(channel3, "Measure Unit: ");
        const int module2 = tree.AddChild(bus0, "Module: 2", ICON_MODULE);
        const int channel1 = tree.AddChild(module2, "Channel: 1", ICON_ACTIVE);
        tree.AddChild(channel1, "Zero Value: -0.5");
    }

    diag::SystemTree tree;
    // Position of "Module: 0" in the tree, not a node id; NodeAt turns it into one.
    int module0 = 0;
};

// Rows follow the tree in depth, so bus 0's modules come before bus 1 although they were added
// later. Information nodes get no row of their own, and their children appear at the place of the
// bus or module above. Each channel first reports its icon as yes or no. A field with a comma or
// quote is put in quotes with inner quotes doubled, and "Measure Unit: " leaves an empty value.
TEST_F(HandBuiltTree, ReportsEveryPropertyWhereItBelongs) {
    EXPECT_EQ(diag::SetUpReportText(tree, "2026-12-18 21:05:30", "1.0.0.1"),
              "Bus,Module,Channel,Property,Value\r\n"
              ",,,Date and time,2026-12-18 21:05:30\r\n"
              ",,,Program version,1.0.0.1\r\n"
              "0,,,Measure Rate,300 Hz\r\n"
              "0,,,Max Values in Buffer,1000\r\n"
              "0,0,,Serial No,\"RM210, \"\"A\"\"\"\r\n"
              "0,0,,Shunt Channel,0\r\n"
              "0,0,0,Active for measurement,yes\r\n"
              "0,0,0,Measure Unit,mV/V\r\n"
              "0,0,0,K-Factor,\"2,05\"\r\n"
              "0,0,3,Active for measurement,no\r\n"
              "0,0,3,Measure Unit,\r\n"
              "0,2,1,Active for measurement,yes\r\n"
              "0,2,1,Zero Value,-0.5\r\n"
              "1,,,Measure Rate,Unknown\r\n"
              "1,,,Max Values in Buffer,Unknown\r\n");
}

TEST(EmptyTree, ReportsTheDateAndVersionOnly) {
    const diag::SystemTree tree;
    EXPECT_EQ(diag::SetUpReportText(tree, "2026-12-18 21:05:30", "1.0.0.1"),
              "Bus,Module,Channel,Property,Value\r\n,,,Date and time,2026-12-18 21:05:30\r\n"
              ",,,Program version,1.0.0.1\r\n");
    // No node gives an empty text here, not a failure.
    EXPECT_EQ(diag::TreeBranchText(tree, diag::kNoNode), "");
}

// Indentation counts from the copied node, not from the top of the tree: module 0 starts without a
// tab even though it lies under a bus. Commas and quotes stay as they are, since this text is not
// CSV.
TEST_F(HandBuiltTree, CopiesABranchIndentedByTabs) {
    EXPECT_EQ(diag::TreeBranchText(tree, tree.NodeAt(module0)),
              "Module: 0\r\n\tInformation\r\n\t\tSerial No: RM210, \"A\"\r\n\t\tShunt Channel: 0\r\n"
              "\tChannel: 0\r\n\t\tMeasure Unit: mV/V\r\n\t\tK-Factor: 2,05\r\n\tChannel: 3\r\n\t\tMeasure Unit: \r\n");
    EXPECT_EQ(diag::TreeBranchText(tree, tree.NodeAt(3)), "Measure Rate: 300 Hz\r\n");
    const std::string whole = diag::TreeBranchText(tree, tree.NodeAt(1));
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(whole.rfind("Bus: 0\r\n\tInformation\r\n\t\tMeasure Rate: 300 Hz\r\n", 0), 0u);
    EXPECT_NE(whole.find("\tModule: 2\r\n\t\tChannel: 1\r\n\t\t\tZero Value: -0.5\r\n"), std::string::npos);
    // The next bus is a sibling of the copied node and must stay out of the copy.
    EXPECT_EQ(whole.find("Bus: 1"), std::string::npos);
}

// Bus 0 of the simulated library scanned and brought up, as start-up and "Scan" do.
class BroughtUpTree : public CoreTest {
protected:
    // The order matters: the pause goes first so that no real time is spent waiting, the binder
    // must be in place before the scan calls the library, and bus 0, at position 1 after the scan,
    // must be selected before Main_Init brings it up.
    BroughtUpTree() {
        diag::Main_SetPause(nullptr);  // the simulated bus takes real time to come up
        diag::Tarvex_SetLibraryBinder(&simulated);
        diag::Main_ScanSystem();
        Select(1);
        diag::Main_Init();
    }

    // "bus,module,channel" of a node and the nodes above it, found by walking up.
    static std::string PlaceOf(diag::NodeId node) {
        const diag::SystemTree& tree = diag::TheSystemTree;
        std::string bus, module, channel;
        for (diag::NodeId up = node; up != diag::kNoNode; up = tree.Parent(up)) {
            const std::string& text = tree.Text(up);
            // The text after the first space, such as "9" from "Channel: 9". It means something
            // only for the bus, module and channel nodes picked out below.
            const std::string number = text.substr(text.find(' ') + 1);
            // A node without a parent is the bus. An Information node matches no branch and is
            // passed over, so a leaf below it gets the place of its bus, "0,,", or of its module,
            // "0,3,".
            if (tree.Parent(up) == diag::kNoNode) {
                bus = number;
            } else if (text.rfind("Module: ", 0) == 0) {
                module = number;
            } else if (text.rfind("Channel: ", 0) == 0) {
                channel = number;
            }
        }
        return bus + "," + module + "," + channel;
    }

    // Builds the row for a leaf from its parent's place and its text split at the first ": ", so
    // "Measure Rate: 50 Hz" under bus 0 becomes "0,,,Measure Rate,50 Hz". The text must contain ":
    // ". Nothing is quoted, so this matches the report only for texts without commas or quotes.
    static std::string PropertyRowOf(diag::NodeId node) {
        const std::string& text = diag::TheSystemTree.Text(node);
        const auto colon = text.find(": ");
        return PlaceOf(diag::TheSystemTree.Parent(node)) + "," + text.substr(0, colon) + "," + text.substr(colon + 2);
    }

    // Handed to the library by address in the constructor, so it is a member and lives through the
    // test body.
    SimulatedLibraryBinder simulated;
};

TEST_F(BroughtUpTree, ReportsEveryNodeAsItReads) {
    const diag::SystemTree& tree = diag::TheSystemTree;
    // Two buses with an information node and two properties each make 8 nodes. Each of the 4
    // modules brings 11: itself, its information node and nine properties. Each of the 28 channels
    // brings itself and six properties.
    ASSERT_EQ(tree.Count(), 8 + 4 * 11 + (4 + 8 + 6 + 10) * 7);
    std::vector<std::string> expected{"Bus,Module,Channel,Property,Value", ",,,Date and time,today",
                                      ",,,Program version,1.2.3.4"};
    int leaves = 0;
    for (int position = 1; position <= tree.Count(); ++position) {
        const diag::NodeId node = tree.NodeAt(position);
        // A node's position comes before those of its children, so the activity row lands ahead of
        // the channel's properties, as in the report.
        if (tree.Text(node).rfind("Channel: ", 0) == 0) {
            expected.push_back(PlaceOf(node) + ",Active for measurement," +
                               (tree.Icon(node) == ICON_ACTIVE ? "yes" : "no"));
        }
        if (tree.ChildCount(node) == 0) {
            expected.push_back(PropertyRowOf(node));
            ++leaves;
        }
    }
    // The same count without the inner nodes: 4 bus properties, 36 module properties and 168
    // channel properties, 208 in all.
    EXPECT_EQ(leaves, 2 * 2 + 4 * 9 + 28 * 6);

    std::istringstream report(diag::SetUpReportText(tree, "today", "1.2.3.4"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(report, row);) {
        // getline takes off the line feed only, so the carriage return is still there to be
        // checked and is then cut off before comparing.
        ASSERT_EQ(row.back(), '\r');
        rows.push_back(row.substr(0, row.size() - 1));
    }
    // The tree's positions put bus 1's skeleton before bus 0's modules; the report keeps each bus together.
    std::stable_partition(expected.begin() + 3, expected.end(), [](const std::string& row) { return row[0] == '0'; });
    EXPECT_EQ(rows, expected);
    // The expected rows were read from the same tree as the report, so a wrongly filled tree would
    // still match. These literal rows tie some of the values to what the simulated bus should
    // give.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0,,,Measure Rate,50 Hz"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0,3,9,Measure Unit,V"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0,3,9,Active for measurement,yes"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0,0,,AP-Type,RM-210"), rows.end());
}

}  // namespace
