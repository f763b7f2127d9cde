// The main window's keyboard shortcuts: F1 for the user guide anywhere in it,
// Ctrl+C in the system tree for the copy of the selected branch.
#pragma once

#include <windows.h>

namespace diag {

// Sends the shortcut's command to the main window and answers true when the
// message is one; the message loop then does not dispatch it.
bool ForwardMainShortcut(HWND mainWindow, const MSG& message);

}  // namespace diag
