// The window side of the configuration dialogs, installed when the program starts:
// linking this file into the program is all it takes.
#include "config/ConfigDialogView.h"
#include "config/win32/ConfigDialogWindows.h"

namespace diag {

namespace {

struct Win32ConfigDialogs : ConfigDialogView {
    void ShowModal(frmBusConfig& form) override { ShowBusConfigWindow(form); }
    void ShowModal(frmModuleConfig& form) override { ShowModuleConfigWindow(form); }
    void ShowModal(frmChannelConfig& form) override { ShowChannelConfigWindow(form); }
};

Win32ConfigDialogs theDialogs;

const bool installed = (Main_SetConfigDialogView(&theDialogs), true);

}  // namespace

}  // namespace diag
