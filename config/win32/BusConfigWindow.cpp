// The bus configuration dialog's window.
#include "config/frmBusConfig.h"
#include "config/win32/ConfigDialogIds.h"
#include "config/win32/ConfigDialogWindows.h"
#include "config/win32/ModalDialog.h"
#include "config/win32/PickListControl.h"

namespace diag {

using namespace control;

// The bare CBMeasureRate is the control's id, the form's member the list state. The list must be
// read back before cmdOK_Click uses it; confirm answers true whatever the device said, so "OK"
// closes the dialog.
void ConfigDialogWindows::ShowModal(frmBusConfig& form) {
    DialogHandlers handlers;
    handlers.fill = [&](HWND dialog) { ShowPickList(dialog, CBMeasureRate, form.CBMeasureRate); };
    handlers.confirm = [&](HWND dialog) {
        ReadPickList(dialog, CBMeasureRate, form.CBMeasureRate);
        form.cmdOK_Click();
        return true;
    };
    RunModalDialog(owner_, IDD_frmBusConfig, form.caption, handlers);
}

}  // namespace diag
