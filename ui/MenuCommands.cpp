/*
 * Carries out the menu bar's commands and keeps their items enabled or greyed. An id enters
 * through CXMenu_Execute, passes through the command dispatcher and comes back to
 * CXRunMenuCommand, which calls the function that does the work. CXUpdateMenuState works from the
 * last bus state, the recording, a running wait and the chart's pause, so code that changes one of
 * these calls it afterwards. Without a menu command view, commands and updates do nothing.
 */
#include "ui/MenuCommands.h"

#include "base/ModalWindowGuard.h"
#include "base/WaitGuard.h"
#include "device/TarvexLibrary.h"
#include "measure/ChartModel.h"
#include "measure/Recording.h"
#include "measure/RecordingView.h"
#include "ui/CommandDispatch.h"
#include "ui/ControlState.h"
#include "ui/KeptFiles.h"
#include "ui/RecordingCommands.h"
#include "ui/SetUpCommands.h"
#include "ui/UiState.h"

#include <algorithm>

namespace diag {

namespace {

bool BusInitialised(std::int32_t state) {
    return state == tarvex::BS_Initialized || state == tarvex::BS_ReadyForMeasurement ||
           state == tarvex::BS_MeasurementRunning;
}

// Asks the command bar's state rule about CMD_SETUP_MODULE rather than listing states here, so the
// set-up items follow that rule when it changes.
bool SetUpDialogsEnabled(std::int32_t state) {
    const std::vector<CommandId> enabled = CommandsEnabledInState(state);
    return std::find(enabled.begin(), enabled.end(), CMD_SETUP_MODULE) != enabled.end();
}

void ReportPictureFault(bool done, const std::string& fault) {
    if (!done) {
        Main_ShowNotice("The chart's picture cannot be kept: " + fault + ".");
    }
}

void CopyPicture() {
    std::string fault;
    // The fault goes in by reference, so the text that the copy sets is read inside
    // ReportPictureFault, whichever argument is evaluated first.
    ReportPictureFault(TheUiState.menuCommandView->CopyChartPicture(fault), fault);
}

void SavePicture() {
    // A cancelled dialog gives no path, and the command ends without a notice.
    if (const auto path = Main_AskSavePath(SavedFile::Picture)) {
        std::string fault;
        ReportPictureFault(TheUiState.menuCommandView->SaveChartPicture(*path, fault), fault);
    }
}

}  // namespace

void CXSetMenuCommandView(MenuCommandView* view) {
    TheUiState.menuCommandView = view;
    // A null view also takes the recording's view away, so the two are installed and removed
    // together.
    Main_SetRecordingView(view != nullptr ? &CXRecordingView() : nullptr);
}

MenuCommandView* CXMenuCommandView() { return TheUiState.menuCommandView; }

void CXMenu_Execute(std::int32_t id) {
    // The test is on the range, 401 to 431, not on the table: 401 goes to the dispatcher, while
    // CMD_EXIT, an id of the command bar, takes the other branch.
    if (id >= kFirstMenuId && id <= kLastMenuId) {
        CXExecuteCommandPassingOverFailures(static_cast<CommandId>(id));
    } else {
        CXCommandBars_Execute(id);
    }
}

void CXRunMenuCommand(CommandId id) {
    if (TheUiState.menuCommandView == nullptr) {
        return;
    }
    switch (id) {
    case CMD_RECORD_VALUES:
        Main_RecordValues();
        break;
    case CMD_STOP_RECORDING:
        Main_StopRecording(RecordingEnd::StopRecording);
        break;
    case CMD_EXPORT_REPORT:
        Main_ExportSetUpReport();
        break;
    case CMD_SAVE_SETUP:
        Main_SaveSetUp();
        break;
    case CMD_APPLY_SETUP:
        Main_ApplySetUp();
        break;
    case CMD_COPY_BRANCH:
        Main_CopySelectedBranch();
        break;
    case CMD_COPY_PICTURE:
        CopyPicture();
        break;
    case CMD_SAVE_PICTURE:
        SavePicture();
        break;
    case CMD_PAUSE_CHART:
        TheChart.Pause();
        break;
    case CMD_RESUME_CHART:
        TheChart.Resume();
        break;
    case CMD_USER_GUIDE: {
        // The braces of the case end the guard's life right after the call.
        const ModalWindowGuard open;  // its message, when it has one
        TheUiState.menuCommandView->OpenUserGuide();
        break;
    }
    case CMD_ABOUT: {
        const ModalWindowGuard open;
        TheUiState.menuCommandView->ShowAbout();
        break;
    }
    default:
        break;
    }
}

void CXUpdateMenuState(std::int32_t busState) {
    // Stored before the update and even without a view, so later calls that have no state of their
    // own work from it.
    TheUiState.lastBusState = busState;
    CXUpdateMenuState();
}

void CXUpdateMenuState() {
    if (TheUiState.menuCommandView == nullptr) {
        return;
    }
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_RECORD_VALUES, BusInitialised(TheUiState.lastBusState));
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_STOP_RECORDING, Main_Recording().Recording());
    // As the set-up dialogs, and never while a wait (an apply among them) runs.
    const bool setUp = SetUpDialogsEnabled(TheUiState.lastBusState) && !Main_WaitRunning();
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_SAVE_SETUP, setUp);
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_APPLY_SETUP, setUp);
    // Pause and Resume get opposite answers from the same flag, so one of the two is enabled at a
    // time.
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_PAUSE_CHART, !TheChart.Paused());
    TheUiState.menuCommandView->SetMenuCommandEnabled(CMD_RESUME_CHART, TheChart.Paused());
}

}  // namespace diag
