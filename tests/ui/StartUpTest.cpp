#include "DiagFixture.h"
#include "config/ModuleConfig.h"
#include "core/BusConfigNodes.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "device/ActiveBus.h"
#include "ui/StartUp.h"

namespace {

using Strings = std::vector<std::string>;
using StartUp = DiagTest;

// Compared as a whole, so both the order and the caption text count.
const Strings kShellSteps{"KeepCommandBars",
                          "CenterForm",
                          "LoadIcons",
                          "CreatePopups",
                          "CreateToolbar",
                          "CreateStatusbar",
                          "InitDockingPaneManager",
                          "SetCaption Ostrel DIVODUrudadu System-Check"};

TEST_F(StartUp, BuildsTheShellInOrderAndScans) {
    AddBuses(3);
    // Any value but -1 would do: it shows that start-up resets the module.
    diag::ActiveModule = 4;
    StartProgram();
    EXPECT_EQ(shell.steps, kShellSteps);
    EXPECT_EQ(diag::ActiveModule, -1);
    // Each bus takes four nodes, numbered from 1, so bus n starts at node 4n + 1. The values are
    // unknown until a bus is brought up.
    EXPECT_EQ(TreeLines(), (Strings{
                               "1:Bus: 0 [203]",
                               "2:  Information [205]",
                               "3:    Measure Rate: Unknown",
                               "4:    Max Values in Buffer: Unknown",
                               "5:Bus: 1 [203]",
                               "6:  Information [205]",
                               "7:    Measure Rate: Unknown",
                               "8:    Max Values in Buffer: Unknown",
                               "9:Bus: 2 [203]",
                               "10:  Information [205]",
                               "11:    Measure Rate: Unknown",
                               "12:    Max Values in Buffer: Unknown",
                           }));
    EXPECT_EQ(diag::TheSystemTree.SelectedItem(), diag::TheSystemTree.NodeAt(1));
    EXPECT_EQ(diag::ActiveBus, 0);
    EXPECT_EQ(commandBar.statePane, " State: Bus Started");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartUp, AFailingStepIsReportedAndStartUpGoesOn) {
    AddBuses(1);
    shell.failingStep = "CreateToolbar";
    StartProgram();
    // The failing step is logged too, and the steps after it still run; the four nodes below show
    // that the scan followed.
    EXPECT_EQ(shell.steps, kShellSteps);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Unvorhergesehener Fehler im Modul <frmMain>: \r\nFunction: Form_Load\r\nStep failed (5)");
    EXPECT_EQ(diag::TheSystemTree.Count(), 4);
}

TEST_F(StartUp, WithoutTheLibraryTheProgramStillStarts) {
    // The search for buses is the first thing to fail, and its message is the only one.
    library.libraryMissing = true;
    StartProgram();
    EXPECT_EQ(shell.steps, kShellSteps);
    EXPECT_EQ(diag::TheSystemTree.Count(), 0);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Tarvex_FindBusSystems"}));
    EXPECT_EQ(commandBar.statePane, " State: Bus Error");
}

TEST_F(StartUp, ShutdownExitsBusZeroWhicheverBusIsActive) {
    AddBuses(2);
    StartProgram();
    // Set to another bus so that the 0 in the calls below cannot come from the active bus. The
    // logs are emptied to leave only what shutdown does.
    diag::ActiveBus = 1;
    library.TakeCalls();
    shell.steps.clear();
    diag::Main_FormUnload();
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)", "Exit(0)"}));
    EXPECT_EQ(shell.steps, (Strings{"UnloadOtherWindows"}));
}

TEST_F(StartUp, ShutdownWithoutBusIsSilent) {
    StartProgram();
    library.TakeCalls();
    // Drops what start-up itself may have shown, so only messages from shutdown count. The exit is
    // sent even though no bus was found.
    messages.shown.clear();
    diag::Main_FormUnload();
    EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)", "Exit(0)"}));
    EXPECT_TRUE(messages.shown.empty());
}

using BusConfigWriteBack = DiagTest;

TEST_F(BusConfigWriteBack, RewritesTheActiveBussTextsAndRate) {
    AddBuses(2);
    diag::Main_ScanSystem();
    diag::ActiveBus = 1;
    diag::Main_UpdateBusConfig(10, 1000);
    // Bus 1 starts at node 5, so its rate and buffer are nodes 7 and 8; node 3 belongs to bus 0
    // and must stay as it was.
    EXPECT_EQ(TextAt(7), "Measure Rate: 18.75 Hz");
    EXPECT_EQ(TextAt(8), "Max Values in Buffer: 1000");
    EXPECT_EQ(TextAt(3), "Measure Rate: Unknown");
    EXPECT_FLOAT_EQ(diag::MeasureRateHz, 18.75f);
    // A rate index of -1 stands for no known rate: the text says so and the rate becomes 0.
    diag::Main_UpdateBusConfig(-1, 1000);
    EXPECT_EQ(TextAt(7), "Measure Rate: Unknown");
    EXPECT_EQ(diag::MeasureRateHz, 0.0f);
}

TEST_F(BusConfigWriteBack, NoBusNodeIsReported) {
    AddBuses(1);
    diag::Main_ScanSystem();
    // The tree holds only bus 0, so there is no node to rewrite: one message is shown and the
    // existing texts stay.
    diag::ActiveBus = 3;
    diag::Main_UpdateBusConfig(5, 1000);
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_UpdateBusConfig"}));
    EXPECT_EQ(TextAt(3), "Measure Rate: Unknown");
}

}  // namespace
