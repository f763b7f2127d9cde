// How the configuration dialogs reach the screen: the window side runs each one
// modally, owned by the main window, over the dialog's state below.
#pragma once

namespace diag {

class frmBusConfig;
class frmModuleConfig;
class frmChannelConfig;

// Each ShowModal returns when the dialog has closed. On "OK" the view copies its
// controls into the form and calls its cmdOK_Click, closing unless that answers false.
class ConfigDialogView {
public:
    virtual ~ConfigDialogView() = default;
    virtual void ShowModal(frmBusConfig& form) = 0;
    virtual void ShowModal(frmModuleConfig& form) = 0;
    virtual void ShowModal(frmChannelConfig& form) = 0;
};

// Without a view the dialogs are not shown.
void Main_SetConfigDialogView(ConfigDialogView* view);
ConfigDialogView* Main_ConfigDialogView();

}  // namespace diag
