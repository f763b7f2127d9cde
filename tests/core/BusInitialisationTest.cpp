/*
 * Brings up one of two fake buses through the system tree and checks the calls made, the resulting
 * tree lines, the messages shown and the busy pointer. The fixture scans the buses first, which
 * gives a tree of eight lines, and drops the calls of that scan; a test then selects a bus by tree
 * position and runs Main_Init. The fake library, the tree and ActiveBus are shared state, so tests
 * that bring up a bus twice renew its states or clear the records in between. The remaining tests
 * cover refusals, a failed start, a missing selection and a bus of 64 modules.
 */
#include "CoreFixture.h"
#include "base/WaitGuard.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "device/ActiveBus.h"
#include "device/modTarvex.h"

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;
using tarvex::BS_Error;
using tarvex::BS_Initialized;
using tarvex::BS_Initializing;

// Two buses; bus 1 has a module with information and channels 0 and 3 (3 not
// active for measurement), and a module whose information fails, with channel 2.
class BusInitialisation : public CoreTest {
protected:
    BusInitialisation() {
        AddBuses(2);
        fake::Module first = fake::ModuleWithChannels({0, 3});
        first.channels[3]->ActiveForMeasurement = 0;
        library.buses[1].modules = {first, fake::ModuleWithChannels({2}, false)};
        // The answers GetBusState gives in turn. Bus 1 is still initializing at the first question
        // and ready at the second, so a bring-up has to wait one round.
        library.buses[1].states = {BS_Initializing, BS_Initialized};
        library.buses[0].states = {BS_Initialized};
        diag::Main_ScanSystem();
        library.TakeCalls();
    }

    // Takes a position in the tree counted from 1, not a bus number. Each bus has four lines
    // before any modules are listed, so bus 0 is at 1 and bus 1 at 5.
    void BringUp(int busPosition) {
        Select(busPosition);
        diag::Main_Init();
    }

    // Gives the six lines below a channel node, numbered from first. With the channel at 20 they
    // are 21 to 26, and the next node is at 27.
    static Strings ChannelProperties(const std::string& indent, int first) {
        Strings lines;
        for (const char* text : {"Measure Unit: um/m +", "Sensor Type: S/G Fullbridge +", "Bridge Factor: 1 +",
                                 "K-Factor: 2.05 +", "Zero Value: 0 +", "End Scale: 1000 +"}) {
            lines.push_back(std::to_string(first++) + ":" + indent + text);
        }
        return lines;
    }

    // The eight lines left when no modules are listed. Only the texts of bus 1 vary; a test that
    // brings up bus 0 replaces entries 2 and 3 itself.
    static Strings Skeleton(const std::string& bus1Rate, const std::string& bus1Size) {
        return {"1:Bus: 0 [203] +",
                "2:  Information [205] +",
                "3:    Measure Rate: Unknown +",
                "4:    Max Values in Buffer: Unknown +",
                "5:Bus: 1 [203] +",
                "6:  Information [205] +",
                "7:    Measure Rate: " + bus1Rate + " +",
                "8:    Max Values in Buffer: " + bus1Size + " +"};
    }
};

Strings operator+(Strings head, const Strings& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(BusInitialisation, BringsUpTheSelectedBusWithItsModulesAndChannels) {
    BringUp(5);
    EXPECT_EQ(diag::ActiveBus, 1);
    const Strings expected =
        Skeleton("50 Hz", "1000") +
        Strings{"9:  Module: 0 [204] +", "10:    Information [205] +", "11:      Serial No: SN-1001 +",
                "12:      Revision: R2 +", "13:      UpToDate: 1 +", "14:      AP-Type: RM-210 +",
                "15:      IDS Supply Voltage: 5 V +", "16:      IDS Filter Frequency: 10 Hz +",
                "17:      Filter Frequency: 10 +", "18:      Shunt Value: 0.5 +",
                // Holds the channel marker, so it stays collapsed like a channel node.
                "19:      Shunt Channel: 4", "20:    Channel: 0 [206]"} +
        ChannelProperties("      ", 21) + Strings{"27:    Channel: 3 [207]"} + ChannelProperties("      ", 28) +
        Strings{"34:  Module: 1 [204] +", "35:    Channel: 2 [206]"} + ChannelProperties("      ", 36);
    EXPECT_EQ(TreeLines(), expected);
    EXPECT_EQ(diag::MeasureRateHz, 50.0f);
}

TEST_F(BusInitialisation, CallsTheLibraryInOrder) {
    BringUp(5);
    // The bus in use is closed before the new one is touched, and power is asked for before Init.
    // The two state questions after Init match the two states set in the fixture. Buffer size and
    // rate follow only once the bus is ready.
    Strings expected{"GetBusState(0)",
                     "Exit(0)",
                     "GetCanBusPower(1)",
                     "GetNoNets(1)",
                     "GetNetName(1,0,256)",
                     "Init(1,\"CAN1\")",
                     "GetBusState(1)",
                     "GetBusState(1)",
                     "SetMaxValsInBuffer(1,1000)",
                     "SetMeasureRate(1,5)",
                     "GetNoModules(1)",
                     "GetModuleInformation(1,0)"};
    for (int module = 0; module < 2; ++module) {
        // The information call for module 0 already ends the list above, so only module 1 adds its
        // own here.
        if (module == 1) {
            expected.push_back("GetModuleInformation(1,1)");
        }
        // All ten channels are tried on each module, whatever the answers: a gap such as channels
        // 1 and 2 before channel 3 must not end the search.
        for (int channel = 0; channel < 10; ++channel) {
            const std::string indices = "1," + std::to_string(module) + "," + std::to_string(channel);
            expected.push_back("SetActiveForMeasurement(" + indices + ",1)");
            expected.push_back("GetChannelInformation(" + indices + ")");
        }
    }
    EXPECT_EQ(library.TakeCalls(), expected);
}

TEST_F(BusInitialisation, TheEndOfAModulesChannelListIsNotShownOtherRefusalsAre) {
    BringUp(5);
    // The one message comes from the failed information of module 1. Of the 20 channels tried, 3
    // exist, and the 17 refusals of the others stay silent.
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Invalid Module Index"}));
}

// Only the channel index refusal marks the end of the list; the probe shows any other.
TEST_F(BusInitialisation, EveryOtherRefusalOfTheChannelProbeIsShown) {
    struct Case {
        const char* entryPoint;
        tarvex::u32 code;
        const char* function;
    };
    BringUp(5);
    for (const Case& refusal :
         {Case{"SetActiveForMeasurement", tarvex::ER_WrongState, "Function: Wrong State"},
          Case{"SetActiveForMeasurement", tarvex::ER_InvalidModuleIndex, "Function: Invalid Module Index"},
          Case{"GetChannelInformation", tarvex::ER_NotPossible, "Function: Not Possible"},
          Case{"GetChannelInformation", tarvex::ER_Can, "Function: Unknown Tarvex Error"}}) {
        SCOPED_TRACE(std::string(refusal.entryPoint) + " " + refusal.function);
        // Replaces the whole table, so just one refusal is in force in each round.
        library.refusals = {{refusal.entryPoint, refusal.code}};
        messages.shown.clear();
        diag::Main_GetChannels(1);
        // Ten messages for ten channels: a refusal that is shown does not stop the probe either.
        EXPECT_EQ(FunctionLines(messages.shown), Strings(10, refusal.function));
    }
}

TEST_F(BusInitialisation, TheChannelIndexRefusalOutsideTheProbeIsShown) {
    BringUp(5);
    messages.shown.clear();
    // Only the first call needs a forced refusal. Module 0 has no channel 7, so the information
    // call is refused without one.
    library.refusals["SetActiveForMeasurement"] = tarvex::ER_InvalidChannelIndex;
    diag::Tarvex_SetActiveForMeasurement(1, 0, 7, false);
    tarvex::ChannelInf record{};
    diag::Tarvex_GetChannelInformation(1, 0, 7, record);
    EXPECT_EQ(FunctionLines(messages.shown), Strings(2, "Function: Invalid Channel Index"));
}

TEST_F(BusInitialisation, PowerIsSwitchedOnOnlyWhenOff) {
    library.buses[1].power = false;
    BringUp(5);
    const auto calls = library.TakeCalls();
    const auto power = std::find(calls.begin(), calls.end(), "SetCanBusPower(1,1)");
    ASSERT_NE(power, calls.end());
    // Both iterators point into the same list, so the smaller one is the earlier call: power has
    // to be on before Init.
    EXPECT_LT(power, std::find(calls.begin(), calls.end(), "Init(1,\"CAN1\")"));
    library.buses[0].states = {BS_Initialized};
    BringUp(1);
    EXPECT_TRUE(library.CallsOf("SetCanBusPower").empty());
}

TEST_F(BusInitialisation, AnotherBusPrunesTheTreeBackToTheSkeleton) {
    BringUp(5);
    library.TakeCalls();
    BringUp(1);
    const auto calls = library.TakeCalls();
    // The bus to close is now bus 1, the one the first bring-up made active.
    EXPECT_EQ(calls[0], "GetBusState(1)");
    EXPECT_EQ(calls[1], "Exit(1)");
    EXPECT_EQ(diag::ActiveBus, 0);
    // Bus 1 keeps its texts from the first bring-up although its modules are gone. Entries 2 and 3
    // are the lines of bus 0, filled by the second.
    Strings expected = Skeleton("50 Hz", "1000");
    expected[2] = "3:    Measure Rate: 50 Hz +";
    expected[3] = "4:    Max Values in Buffer: 1000 +";
    EXPECT_EQ(TreeLines(), expected);
}

TEST_F(BusInitialisation, TheSameBusAgainRunsTheWholeCycle) {
    BringUp(5);
    const auto firstTree = TreeLines();
    // The first bring-up went through the old states, so the second needs its own pair to wait on.
    library.buses[1].states = {BS_Initializing, BS_Initialized};
    library.TakeCalls();
    BringUp(5);
    EXPECT_EQ(library.CallsOf("Exit"), (Strings{"Exit(1)"}));
    EXPECT_EQ(TreeLines(), firstTree);
}

TEST_F(BusInitialisation, AFailedInitKeepsTheOldActiveBusAndAddsNoModules) {
    library.buses[1].states = {BS_Initializing, BS_Error};
    BringUp(5);
    // The active bus changes only when the start succeeds, so it is still the one set by the scan.
    EXPECT_EQ(diag::ActiveBus, 0);
    EXPECT_EQ(TreeLines(), Skeleton("Unknown", "Unknown"));
    EXPECT_TRUE(library.CallsOf("GetNoModules").empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BusInitialisation, ARefusedBufferSizeLeavesTheBusTextsButListsTheModules) {
    library.refusals["SetMaxValsInBuffer"] = tarvex::ER_ValueOutOfRange;
    BringUp(5);
    // The rate is not even tried once the buffer size is refused, but the module list does not
    // depend on either.
    EXPECT_TRUE(library.CallsOf("SetMeasureRate").empty());
    EXPECT_EQ(TextAt(7), "Measure Rate: Unknown");
    EXPECT_EQ(TextAt(8), "Max Values in Buffer: Unknown");
    EXPECT_EQ(TextAt(9), "Module: 0");
}

TEST_F(BusInitialisation, ARefusedMeasureRateLeavesTheBusTexts) {
    library.refusals["SetMeasureRate"] = tarvex::ER_ValueOutOfRange;
    BringUp(5);
    EXPECT_EQ(TextAt(7), "Measure Rate: Unknown");
    // The buffer size was accepted here and still is not shown: both texts are set only after both
    // calls have succeeded.
    EXPECT_EQ(TextAt(8), "Max Values in Buffer: Unknown");
}

TEST_F(BusInitialisation, AModuleNodeSelectedDoesNothing) {
    BringUp(5);
    library.TakeCalls();
    messages.shown.clear();
    busyPointer.changes.clear();
    // Position 9 is the first module node, not a bus. The bring-up leaves without a library call,
    // but the pointer must still be set busy and put back.
    BringUp(9);
    EXPECT_TRUE(library.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(busyPointer.changes, (std::vector<bool>{true, false}));
}

TEST_F(BusInitialisation, NoSelectionIsReportedTwiceAndEndsTheBringUp) {
    diag::TheSystemTree.SelectFromView(diag::kNoNode);
    diag::Main_Init();
    EXPECT_EQ(FunctionLines(messages.shown), (Strings{"Function: Main_Init", "Function: Main_Init"}));
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(busyPointer.changes, (std::vector<bool>{true, false}));
}

TEST_F(BusInitialisation, ThePointerStaysBusyUntilTheWholeBringUpEnds) {
    BringUp(5);
    // A single pair shows that no inner step puts the pointer back before the end.
    EXPECT_EQ(busyPointer.changes, (std::vector<bool>{true, false}));
}

TEST_F(BusInitialisation, ModulesGoUnderTheBusSelectedWhenTheBringUpBegan) {
    // Moves the selection to bus 0 while the bring-up of bus 1 is waiting, as a click in the tree
    // could. The modules must still land under position 5.
    progress.onPump = [this] { Select(1); };
    BringUp(5);
    EXPECT_EQ(TextAt(9), "Module: 0");
    EXPECT_EQ(diag::TheSystemTree.Parent(diag::TheSystemTree.NodeAt(9)), diag::TheSystemTree.NodeAt(5));
}

TEST_F(BusInitialisation, TheTreeKeepsRedrawingDuringTheWait) {
    std::vector<int> depths;
    // Records the depth at each pump of the wait. A value other than 0 would mean that redrawing
    // is held back while the user is looking on.
    progress.onPump = [&] { depths.push_back(treeControl.depth); };
    BringUp(5);
    EXPECT_EQ(depths, (std::vector<int>{0, 0}));
    EXPECT_EQ(treeControl.depth, 0);
}

TEST_F(BusInitialisation, ABusWithSixtyFourModulesOfTenChannels) {
    fake::Module full = fake::ModuleWithChannels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    library.buses[1].modules.assign(64, full);
    BringUp(5);
    // A full module takes 81 lines: its own node, the Information node with 9 properties, and 10
    // channels of 7 lines each. Hence 8 + 64 * 81 = 5192 in all, and the last module stands at 8 +
    // 63 * 81 + 1 = 5112.
    EXPECT_EQ(diag::TheSystemTree.Count(), 8 + 64 * 81);
    EXPECT_EQ(TextAt(8 + 63 * 81 + 1), "Module: 63");
    EXPECT_TRUE(messages.shown.empty());
    BringUp(1);
    EXPECT_EQ(diag::TheSystemTree.Count(), 8);
}

TEST_F(BusInitialisation, ChannelsWithoutTheirModuleNodeAreReportedAndLeftOut) {
    // Sets the active bus by hand without a bring-up, so the library answers while the tree still
    // has no module nodes.
    diag::ActiveBus = 1;
    library.buses[1].states = {tarvex::BS_Initialized};
    diag::Main_GetChannels(0);
    EXPECT_EQ(diag::TheSystemTree.Count(), 8);
    // Channels 0 and 3 answer and have no module node; the others end the list unreported.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(
        messages.shown[0],
        "Unvorhergesehener Fehler im Modul <modMain>: \r\nFunction: Main_GetChannels\r\nSubscript out of range (9)");
}

TEST_F(BusInitialisation, NoActiveBusMeansNothingToShutDown) {
    // The value -1 stands for no active bus; it must not be used as an index or passed on to the
    // library.
    diag::ActiveBus = -1;
    diag::Main_DeleteAllForActiveBus();
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(diag::TheSystemTree.Count(), 8);
}

}  // namespace
