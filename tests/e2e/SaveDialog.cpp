/*
 * Drives the save dialog with window messages instead of real input. Both functions locate it by
 * process and title through ConfigDialog, post a button command and then wait for the dialog to
 * close.
 */
#include "SaveDialog.h"

#include "ConfigDialog.h"

#include <dlgs.h>

#include <stdexcept>

namespace e2e {

namespace {

// The name field: an edit of its own, or the edit inside the name's combo box.
HWND NameField(HWND dialog) {
    if (HWND edit = GetDlgItem(dialog, edt1)) {
        return edit;
    }
    if (HWND combo = GetDlgItem(dialog, cmb13)) {
        // The combo box itself is returned: WM_SETTEXT on it sets the text of its edit.
        return combo;
    }
    throw std::runtime_error("the save dialog has no name field");
}

}  // namespace

void AnswerSaveDialog(DWORD processId, const std::wstring& title, const std::wstring& path) {
    const ConfigDialog dialog(processId, title);
    // Sent, not posted, so that the name is in place before the dialog handles the button command.
    SendMessageW(NameField(dialog.Window()), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.Window(), IDOK)));
    dialog.WaitClosed();
}

void CancelSaveDialog(DWORD processId, const std::wstring& title) {
    const ConfigDialog dialog(processId, title);
    PostMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.Window(), IDCANCEL)));
    dialog.WaitClosed();
}

}  // namespace e2e
