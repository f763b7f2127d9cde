// The main window's menu bar, built from the menu table.
#pragma once

#include "ui/CommandTable.h"

#include <windows.h>

namespace diag {

class MainMenu {
public:
    // Built and put on the window; false when the menu cannot be made (the
    // window then goes without it).
    bool Attach(HWND window);
    void SetEnabled(CommandId id, bool enabled);

private:
    HMENU bar_ = nullptr;  // the window destroys it with itself
};

}  // namespace diag
