// The module configuration dialog's window.
#include "config/frmModuleConfig.h"
#include "config/win32/ConfigDialogIds.h"
#include "config/win32/ConfigDialogWindows.h"
#include "config/win32/ModalDialog.h"
#include "config/win32/PickListControl.h"

namespace diag {

using namespace control;

// Both handlers capture form by reference, which holds because RunModalDialog returns only after
// the dialog has closed.
void ConfigDialogWindows::ShowModal(frmModuleConfig& form) {
    DialogHandlers handlers;
    handlers.fill = [&](HWND dialog) {
        ShowPickList(dialog, CBSupplyVoltage, form.CBSupplyVoltage);
        ShowPickList(dialog, CBFilterFrequency, form.CBFilterFrequency);
    };
    handlers.confirm = [&](HWND dialog) {
        ReadPickList(dialog, CBSupplyVoltage, form.CBSupplyVoltage);
        ReadPickList(dialog, CBFilterFrequency, form.CBFilterFrequency);
        // The click takes no arguments, so the choices must be in the form before it is called.
        // The handler then answers true in every case, so OK closes this dialog.
        form.cmdOK_Click();
        return true;
    };
    RunModalDialog(owner_, IDD_frmModuleConfig, form.caption, handlers);
}

}  // namespace diag
