/*
 * Turns F1, and Ctrl+C in the tree, into WM_COMMAND messages sent to the main window before the
 * key is dispatched.
 */
#include "ui/win32/MainShortcuts.h"

#include "ui/MenuTable.h"
#include "ui/win32/ControlIds.h"

namespace diag {

namespace {

bool Pressed(int key) { return GetKeyState(key) < 0; }

void SendShortcutCommand(HWND mainWindow, CommandId id) {
    // The 1 in the high word marks the command as coming from an accelerator.
    SendMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 1), 0);
}

}  // namespace

bool ForwardMainShortcut(HWND mainWindow, const MSG& message) {
    if (message.message != WM_KEYDOWN || (message.hwnd != mainWindow && !IsChild(mainWindow, message.hwnd))) {
        return false;
    }
    if (message.wParam == VK_F1) {
        SendShortcutCommand(mainWindow, CMD_USER_GUIDE);
        return true;
    }
    const bool copyKeys = message.wParam == 'C' && Pressed(VK_CONTROL) && !Pressed(VK_MENU) && !Pressed(VK_SHIFT);
    // The key must be meant for the tree itself, so Ctrl+C keeps its usual effect in other
    // controls.
    if (copyKeys && GetDlgCtrlID(message.hwnd) == IDC_TREEVIEW1) {
        SendShortcutCommand(mainWindow, CMD_COPY_BRANCH);
        return true;
    }
    return false;
}

}  // namespace diag
