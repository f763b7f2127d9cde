/*
 * Connects the program logic to the window side at start-up by handing each interface to the
 * module that uses it. The logic reaches windows through these pointers, so Main_InstallSeams has
 * to run before commands do.
 */
#include "ui/ProgramSeams.h"

#include "base/ErrorReporter.h"
#include "base/Progress.h"
#include "core/BusyPointer.h"
#include "core/Globals.h"
#include "core/RealText.h"
#include "device/EntryPoints.h"
#include "ui/ControlState.h"
#include "ui/MenuCommands.h"
#include "ui/SystemView.h"
#include "ui/UiState.h"

namespace diag {

void Main_InstallSeams(const ProgramSeams& seams) {
    Tarvex_SetLibraryBinder(seams.library);
    Utils_SetMessageBoxView(seams.messageBox);
    Main_SetProgressView(seams.progress);
    Main_SetBusyPointerView(seams.busyPointer);
    TheSystemTree.SetView(seams.tree);
    CXSetCommandBarView(seams.commandBar);
    // Comes from the program itself, not from the seams: CXControlState answers for the command
    // bar's state.
    Main_SetControlStateView(&CXControlState());
    Main_SetConfigDialogView(seams.configDialogs);
    CXSetPopupView(seams.popup);
    Main_InstallMeasureViews(seams.measure);
    CXSetMenuCommandView(seams.menu);
    TheUiState.mainWindowShell = seams.shell;
    SetDecimalSeparator(seams.decimalSeparator);
}

// Null when the seams named no shell.
MainWindowShell* Main_Shell() { return TheUiState.mainWindowShell; }

}  // namespace diag
