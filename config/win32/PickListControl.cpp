/*
 * Copies a PickList into a combo box and reads back only the selected index; the entries and the
 * enabled state travel one way.
 */
#include "config/win32/PickListControl.h"

#include "base/win32/AnsiText.h"

namespace diag {

void ShowPickList(HWND dialog, int controlId, const PickList& list) {
    HWND box = GetDlgItem(dialog, controlId);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& entry : list.entries) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromAnsi(entry).c_str()));
    }
    // A chosen of -1 clears the selection, and ReadPickList turns CB_ERR back into -1, so "nothing
    // chosen" survives the round trip.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(list.chosen), 0);
    EnableWindow(box, list.enabled);
}

void ReadPickList(HWND dialog, int controlId, PickList& list) {
    const LRESULT chosen = SendDlgItemMessageW(dialog, controlId, CB_GETCURSEL, 0, 0);
    list.chosen = chosen == CB_ERR ? -1 : static_cast<int>(chosen);
}

}  // namespace diag
