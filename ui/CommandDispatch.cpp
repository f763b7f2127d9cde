#include "ui/CommandDispatch.h"

#include "base/ModalWindowGuard.h"
#include "base/RuntimeFailure.h"
#include "base/WaitGuard.h"
#include "config/BusConfig.h"
#include "config/ChannelConfig.h"
#include "config/ModuleConfig.h"
#include "core/BusInitialisation.h"
#include "core/Globals.h"
#include "core/NodeLookup.h"
#include "measure/Measurement.h"
#include "measure/Recording.h"
#include "measure/ValueList.h"
#include "ui/ControlState.h"
#include "ui/MenuCommands.h"
#include "ui/ProgramSeams.h"
#include "ui/UiState.h"

namespace diag {

namespace {

void CloseMainWindow() {
    TheUiState.exitPending = false;
    if (MainWindowShell* shell = Main_Shell()) {
        shell->CloseMainWindow();
    }
}

// A wait or a modal window whose loop the program runs in; Exit waits for them.
bool Busy() { return Main_WaitRunning() || Main_ModalWindowOpen(); }

// The Exit put off while a modal window was open follows as soon as the last one has
// closed: posted, so that whatever opened it unwinds first.
void ExitAfterModalWindows() {
    if (TheUiState.exitPending && !Main_WaitRunning()) {
        TheUiState.exitPending = false;
        if (MainWindowShell* shell = Main_Shell()) {
            shell->PostClose();
        }
    }
}

// While a modal window is open a command could open a second window over it or
// work on what the first one shows; only "Measure Off" gets through, the way out
// of a measurement whose failures keep a message box open.
bool Refused(CommandId id) { return Main_WaitRunning() || (Main_ModalWindowOpen() && id != CMD_MEASURE_OFF); }

// "Scan" brings a bus up when a bus node is selected, and does nothing otherwise.
bool ScanBringsABusUp() {
    const NodeId selected = TheSystemTree.SelectedItem();
    return selected != kNoNode && IsBusNode(TheSystemTree, selected);
}

void RunOperation(CommandId id) {
    switch (id) {
    case CMD_SCAN:
        // The new bus set-up is not the one the recording's columns describe,
        // nor the one whose lines the value list shows.
        Main_StopRecording(RecordingEnd::Scan);
        if (ScanBringsABusUp()) {
            Main_ClearValueList();
        }
        Main_Init();
        break;
    case CMD_SAMPLERATE:
        frmBusConfig_ShowModal();
        break;
    case CMD_SETUP_MODULE:
        Main_SetModuleConfig();
        break;
    case CMD_ACTIVATE:
        Main_SetChannelState(true);
        break;
    case CMD_DEACTIVATE:
        Main_SetChannelState(false);
        break;
    case CMD_MEASURE_ON:
        Main_MeasureOn();
        break;
    case CMD_MEASURE_OFF:
        Main_MeasureOff();
        break;
    case CMD_SETUP_CHANNEL:
        Main_SetChannelConfig();
        break;
    default:
        CXRunMenuCommand(id);
        break;
    }
}

}  // namespace

void CXCommandBars_Execute(std::int32_t id) {
    if (id >= kFirstDispatchedId && id <= kLastDispatchedId) {
        CXExecuteCommandPassingOverFailures(static_cast<CommandId>(id));
    }
}

void CXExecuteCommandPassingOverFailures(CommandId id) {
    try {
        CXExecuteCommand(id);
    } catch (const RuntimeFailure&) {
    }
}

void CXExecuteCommand(CommandId id) {
    if (id == CMD_EXIT) {
        CXRequestExit();
        return;
    }
    // A command that arrives while a device wait runs is refused, so that it
    // never works on a tree that the waiting command is still changing.
    if (Refused(id)) {
        return;
    }
    RunOperation(id);
    CXUpdateControlState();
    if (TheUiState.exitPending && !Busy()) {
        CloseMainWindow();
    }
}

void CXRequestExit() {
    // Closing: no further poll, whatever is open now.
    Main_StopPolling();
    if (Busy()) {
        TheUiState.exitPending = true;
        Main_SetModalWindowsClosedHandler(ExitAfterModalWindows);
    } else {
        CloseMainWindow();
    }
}

}  // namespace diag
