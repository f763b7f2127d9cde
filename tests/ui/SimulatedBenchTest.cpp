// The program logic over the real simulated library, bound entry point by entry
// point as the program binds Tarvex.dll, with real pauses between polls.
#include "DiagFixture.h"
#include "SimulatedLibraryBinder.h"
#include "base/Progress.h"
#include "core/Globals.h"
#include "device/ActiveBus.h"
#include "ui/CommandDispatch.h"
#include "ui/StartUp.h"

namespace {

class SimulatedBench : public DiagTest {
protected:
    SimulatedBench() {
        diag::Main_SetPause(nullptr);  // the simulated bus takes real time to come up
    }

    void StartOnSimulation() {
        diag::ProgramSeams seams = Seams();
        seams.library = &simulated;
        diag::Main_FormLoad(seams);
    }

    SimulatedLibraryBinder simulated;
};

TEST_F(SimulatedBench, ScanAndBringUpOfBusOne) {
    StartOnSimulation();
    ASSERT_EQ(diag::TheSystemTree.Count(), 8);
    EXPECT_EQ(commandBar.statePane, " State: Bus Started");

    Select(5);
    diag::CXCommandBars_Execute(diag::CMD_SCAN);

    EXPECT_EQ(diag::ActiveBus, 1);
    EXPECT_EQ(TextAt(7), "Measure Rate: 50 Hz");
    EXPECT_EQ(TextAt(8), "Max Values in Buffer: 1000");
    EXPECT_EQ(TextAt(9), "Module: 0");
    EXPECT_EQ(diag::TheSystemTree.Count(), 8 + (11 + 4 * 7) + (11 + 10 * 7));
    EXPECT_EQ(commandBar.statePane, " State: Bus Ready For Measurement");
    EXPECT_TRUE(commandBar.enabled.at(diag::CMD_MEASURE_ON));
    EXPECT_FALSE(commandBar.enabled.at(diag::CMD_MEASURE_OFF));
    EXPECT_GT(progress.pumps, 0);
    // Channels 4 to 9 of the four-channel module are refused as the end of its list, not shown.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
