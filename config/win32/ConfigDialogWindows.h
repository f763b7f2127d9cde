// The windows of the configuration dialogs: each ShowModal runs its dialog modally,
// owned by the given window, and returns when it has closed. The main window hands
// them to the program logic at start-up.
#pragma once

#include "config/ConfigDialogView.h"

#include <windows.h>

namespace diag {

class ConfigDialogWindows final : public ConfigDialogView {
public:
    explicit ConfigDialogWindows(HWND owner) : owner_(owner) {}

    void ShowModal(frmBusConfig& form) override;
    void ShowModal(frmModuleConfig& form) override;
    void ShowModal(frmChannelConfig& form) override;

private:
    HWND owner_;
};

}  // namespace diag
