/*
 * Starts the program with three buses and checks the tree it shows before any scan: each bus has
 * one information node with two properties, both still unknown. The number before each line counts
 * through the whole tree from 1, and the indent shows the depth.
 */
#include "DiagFixture.h"

#include "core/Globals.h"

namespace {

using StartUp = DiagTest;

TEST_F(StartUp, ThreeBusesGiveTheScanSkeleton) {
    AddBuses(3);
    StartProgram();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{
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
    // The first bus is selected from the start; ActiveBus counts from 0, unlike the tree's lines.
    EXPECT_EQ(diag::TheSystemTree.SelectedItem(), diag::TheSystemTree.NodeAt(1));
    EXPECT_EQ(diag::ActiveBus, 0);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
