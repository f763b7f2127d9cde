#include "DiagFixture.h"
#include "base/ModalWindowGuard.h"
#include "base/WaitGuard.h"
#include "config/ConfigDialogView.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/SystemScan.h"
#include "measure/PollTimer.h"
#include "measure/ValueList.h"
#include "ui/CommandDispatch.h"
#include "ui/StartUp.h"

namespace {

using Strings = std::vector<std::string>;

class CommandDispatch : public DiagTest {
protected:
    CommandDispatch() {
        AddBuses(1);
        library.buses[0].states = {tarvex::BS_Initialized};
        diag::Main_ScanSystem();
        Reset();
    }
    void Reset() {
        library.TakeCalls();
        commandBar.enabled.clear();
        shell.steps.clear();
    }
};

// A bus brought up while the tree is being built: its wait pumps messages, and the
// commands they bring are refused.
TEST_F(CommandDispatch, CommandsDuringABringUpsWaitAreRefused) {
    library.buses[0].modules = {fake::ModuleWithChannels({0, 3})};
    library.buses[0].states = {tarvex::BS_Initializing, tarvex::BS_Initialized};
    std::vector<bool> waiting;
    progress.onPump = [&] {
        waiting.push_back(diag::Main_WaitRunning());
        diag::CXCommandBars_Execute(diag::CMD_SCAN);
        diag::CXCommandBars_Execute(diag::CMD_MEASURE_ON);
    };
    Select(1);
    diag::Main_Init();
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting, std::vector<bool>(waiting.size(), true));
    EXPECT_EQ(library.CallsOf("Init").size(), 1u);
    EXPECT_TRUE(commandBar.enabled.empty());  // no state rule ran inside the wait
}

TEST_F(CommandDispatch, EveryIdFrom199To251) {
    for (std::int32_t id = 199; id <= 251; ++id) {
        SCOPED_TRACE(id);
        Reset();
        diag::CXCommandBars_Execute(id);
        const Strings calls = library.TakeCalls();
        if (id < 200 || id > 250) {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(commandBar.enabled.empty());
            EXPECT_TRUE(shell.steps.empty());
        } else if (id == diag::CMD_EXIT) {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(commandBar.enabled.empty());  // no state rule after "Exit"
            EXPECT_EQ(shell.steps, (Strings{"CloseMainWindow"}));
        } else if (id == diag::CMD_SCAN) {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(), "GetBusState(0)");  // the active bus is shut down first
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Init(0,\"CAN1\")"), 1);
            EXPECT_EQ(calls.back(), "GetBusState(0)");  // then the state rule
            EXPECT_FALSE(commandBar.enabled.empty());
        } else if (id == diag::CMD_MEASURE_ON || id == diag::CMD_MEASURE_OFF) {
            // The switch reads the bus state (bus 0 is started: nothing switches), then the state rule.
            EXPECT_EQ(calls, (Strings{"GetBusState(0)", "GetBusState(0)"}));
            EXPECT_EQ(commandBar.enabled.size(), 6u);
        } else {
            // Runs its operation (none of these touches the library yet), then the state rule.
            EXPECT_EQ(calls, (Strings{"GetBusState(0)"}));
            EXPECT_EQ(commandBar.enabled.size(), 6u);
            EXPECT_TRUE(shell.steps.empty());
        }
    }
}

// The value list's texts, in the order written.
struct ValueListTexts : diag::ValueListView {
    Strings texts;
    void SetText(const std::string& text) override { texts.push_back(text); }
};

TEST_F(CommandDispatch, AScanOfABusEmptiesTheValueListAndAScanThatDoesNothingLeavesIt) {
    ValueListTexts valueList;
    diag::Main_SetValueListView(&valueList);
    Select(2);
    ASSERT_NE(diag::TheSystemTree.Parent(diag::TheSystemTree.NodeAt(2)), diag::kNoNode) << TextAt(2);
    diag::CXCommandBars_Execute(diag::CMD_SCAN);
    EXPECT_TRUE(valueList.texts.empty());
    EXPECT_EQ(library.TakeCalls(), Strings{"GetBusState(0)"});  // the state rule alone: no bus came up

    Select(1);
    diag::CXCommandBars_Execute(diag::CMD_SCAN);
    EXPECT_EQ(valueList.texts, Strings{""});
    const Strings calls = library.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Init(0,\"CAN1\")"), 1);
}

TEST_F(CommandDispatch, ExitDuringAWaitIsCarriedOutWhenTheCommandEnds) {
    library.buses[0].states = {tarvex::BS_Initializing, tarvex::BS_Initializing, tarvex::BS_Initialized};
    Strings stepsDuringWait;
    bool closeRefused = false;
    progress.onPump = [&] {
        diag::CXCommandBars_Execute(diag::CMD_EXIT);
        closeRefused = !diag::Main_FormQueryUnload();
        stepsDuringWait = shell.steps;
    };
    diag::CXCommandBars_Execute(diag::CMD_SCAN);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(stepsDuringWait.empty());
    EXPECT_EQ(shell.steps, (Strings{"CloseMainWindow"}));
    EXPECT_EQ(diag::TheSystemTree.Count(), 4);
    EXPECT_FALSE(commandBar.enabled.empty());  // the state rule of the scan command ran
}

TEST_F(CommandDispatch, AClosingWindowOutsideAWaitGoesAhead) {
    EXPECT_TRUE(diag::Main_FormQueryUnload());
    EXPECT_TRUE(shell.steps.empty());
}

struct CountingDialogs : diag::ConfigDialogView {
    int shown = 0;
    void ShowModal(diag::frmBusConfig&) override { ++shown; }
    void ShowModal(diag::frmModuleConfig&) override { ++shown; }
    void ShowModal(diag::frmChannelConfig&) override { ++shown; }
};

// Posted commands still arrive while a dialog or a message box runs its own loop.
TEST_F(CommandDispatch, WhileAModalWindowIsOpenOnlyMeasureOffRuns) {
    CountingDialogs dialogs;
    diag::Main_SetConfigDialogView(&dialogs);
    {
        const diag::ModalWindowGuard open;
        for (diag::CommandId id : {diag::CMD_SCAN, diag::CMD_SAMPLERATE, diag::CMD_SETUP_MODULE, diag::CMD_ACTIVATE,
                                   diag::CMD_DEACTIVATE, diag::CMD_MEASURE_ON, diag::CMD_SETUP_CHANNEL}) {
            SCOPED_TRACE(id);
            diag::CXCommandBars_Execute(id);
            EXPECT_TRUE(library.TakeCalls().empty());
            EXPECT_TRUE(commandBar.enabled.empty());
        }
        diag::CXCommandBars_Execute(diag::CMD_MEASURE_OFF);
        EXPECT_EQ(library.TakeCalls(), (Strings{"GetBusState(0)", "GetBusState(0)"}));
        EXPECT_FALSE(commandBar.enabled.empty());
    }
    EXPECT_EQ(dialogs.shown, 0);
    diag::CXCommandBars_Execute(diag::CMD_SAMPLERATE);
    EXPECT_EQ(dialogs.shown, 1);  // refused, not queued: the next command runs as usual
    diag::Main_SetConfigDialogView(nullptr);
}

TEST_F(CommandDispatch, ExitWhileAModalWindowIsOpenFollowsWhenTheLastOneCloses) {
    diag::Timer1_SetEnabled(true);
    {
        const diag::ModalWindowGuard dialog;
        {
            const diag::ModalWindowGuard box;
            diag::CXCommandBars_Execute(diag::CMD_EXIT);
            EXPECT_FALSE(diag::Timer1_Enabled());  // closing: no further poll
            EXPECT_FALSE(diag::Main_FormQueryUnload());
        }
        EXPECT_TRUE(shell.steps.empty());
    }
    // Posted: whatever opened the window unwinds before the close goes through.
    EXPECT_EQ(shell.steps, (Strings{"PostClose"}));
    EXPECT_TRUE(diag::Main_FormQueryUnload());
    EXPECT_TRUE(library.calls.empty());
}

}  // namespace
