// The scan as the shell shows it: the tree, the active bus, and the commands the state rule
// leaves enabled after it.
#include "DiagFixture.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "device/ActiveBus.h"

namespace {

using Strings = std::vector<std::string>;
using SystemScan = DiagTest;

TEST_F(SystemScan, NoBusLeavesTheTreeEmptyAndOnlyExitEnabled) {
    diag::Main_ScanSystem();
    EXPECT_EQ(diag::TheSystemTree.Count(), 0);
    EXPECT_EQ(diag::TheSystemTree.SelectedItem(), diag::kNoNode);
    // Passed on as an unsigned 32-bit number, -1 is the 4294967295 in the call below.
    EXPECT_EQ(diag::ActiveBus, -1);
    // The state rule asks for bus -1, which the library refuses.
    EXPECT_EQ(library.TakeCalls(), (Strings{"FindBusSystems()", "GetBusState(4294967295)"}));
    EXPECT_EQ(commandBar.statePane, " State: Bus Error");
    for (const auto& [id, enabled] : commandBar.enabled) {
        EXPECT_FALSE(enabled) << id;
    }
    // The rule does not report Exit at all, so it keeps the state it had. Asked with count,
    // because [] would add the entry.
    EXPECT_EQ(commandBar.enabled.count(diag::CMD_EXIT), 0u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SystemScan, OneBusIsListedSelectedAndActive) {
    AddBuses(1);
    diag::Main_ScanSystem();
    EXPECT_EQ(TreeLines(), (Strings{"1:Bus: 0 [203]", "2:  Information [205]", "3:    Measure Rate: Unknown",
                                    "4:    Max Values in Buffer: Unknown"}));
    // NodeAt counts from 1, buses from 0: the first node is bus 0.
    EXPECT_EQ(diag::TheSystemTree.SelectedItem(), diag::TheSystemTree.NodeAt(1));
    EXPECT_EQ(diag::ActiveBus, 0);
    EXPECT_EQ(commandBar.statePane, " State: Bus Started");
    EXPECT_TRUE(commandBar.enabled[diag::CMD_SCAN]);
}

TEST_F(SystemScan, TheControlGetsTheNodesInOneBulkUpdate) {
    AddBuses(3);
    diag::Main_ScanSystem();
    const auto& events = treeControl.events;
    // Each bus brings four nodes, the bus, its information and two lines below it, so three buses
    // make 12. With cleared, begin, end and selected that is 16 events, the last at index 15.
    ASSERT_EQ(events.size(), 1u + 1 + 12 + 1 + 1);
    EXPECT_EQ(events[0], "cleared");
    EXPECT_EQ(events[1], "begin");
    EXPECT_EQ(events[14], "end");
    EXPECT_EQ(events[15], "selected " + std::to_string(diag::TheSystemTree.NodeAt(1)));
}

TEST_F(SystemScan, WithoutTheLibraryTheTreeStaysEmptyAndTheBusReadsAsError) {
    // The failure is told once, by the first library call of the scan, and the state rule still
    // runs and shows the error.
    library.libraryMissing = true;
    diag::Main_ScanSystem();
    EXPECT_EQ(diag::TheSystemTree.Count(), 0);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Tarvex_FindBusSystems"}));
    EXPECT_EQ(commandBar.statePane, " State: Bus Error");
}

TEST_F(SystemScan, AFailingStepEndsTheScanAtOnce) {
    AddBuses(2);
    // The selection comes after the tree is filled, so the 2 * 4 = 8 nodes stay. The steps behind
    // it do not run: no bus becomes active, and no command is reported enabled or disabled.
    treeControl.failSelection = true;
    diag::Main_ScanSystem();
    EXPECT_EQ(diag::TheSystemTree.Count(), 8);
    EXPECT_EQ(diag::ActiveBus, -1);
    EXPECT_TRUE(commandBar.enabled.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message names the function in which the error was caught, followed by the text of the
    // error.
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <modMain>: \r\nFunction: Main_ScanSystem\r\nSelection failed (5)");
}

}  // namespace
