// Popup 300 of the channel nodes: "Activate", "Deactivate".
#pragma once

#include "ui/CommandTable.h"

#include <windows.h>

namespace diag {

class ChannelPopup {
public:
    ~ChannelPopup();
    void Create();  // throws RuntimeFailure when the menu cannot be made
    void SetEnabled(CommandId id, bool enabled);
    // At the screen point, or at the mouse position without one; the chosen item
    // arrives as WM_COMMAND at owner.
    void Show(HWND owner, const POINT* place = nullptr);

private:
    HMENU menu_ = nullptr;
};

}  // namespace diag
