// The channel configuration dialog's window.
#include "base/win32/AnsiText.h"
#include "config/frmChannelConfig.h"
#include "config/win32/ConfigDialogIds.h"
#include "config/win32/ConfigDialogWindows.h"
#include "config/win32/ModalDialog.h"
#include "config/win32/PickListControl.h"

#include <vector>

namespace diag {

using namespace control;

namespace {

// The length leaves out the terminating null, hence the + 1; an empty field gives a buffer of one
// null and so an empty text.
std::string FieldText(HWND dialog, int controlId) {
    HWND field = GetDlgItem(dialog, controlId);
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    GetWindowTextW(field, text.data(), static_cast<int>(text.size()));
    return AnsiFromWide(text.data());
}

// The k-factor is no number: the user mends it where it stands.
void PointAtKFactor(HWND dialog) {
    MessageBeep(MB_ICONWARNING);
    HWND field = GetDlgItem(dialog, txtKFactor);
    // TRUE says that wParam is a window handle. The message, unlike a plain SetFocus, also keeps
    // the dialog's default button right.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    // From 0 to -1 selects the whole text, so typing replaces the rejected entry.
    SendMessageW(field, EM_SETSEL, 0, -1);
}

}  // namespace

// fill copies the form into the controls and confirm copies them back before cmdOK_Click judges
// them. When that answers false, confirm does too, which keeps the dialog open with the user's
// text in place. Both handlers hold the form by reference, so its state is current once the dialog
// has closed.
void ConfigDialogWindows::ShowModal(frmChannelConfig& form) {
    DialogHandlers handlers;
    handlers.fill = [&](HWND dialog) {
        ShowPickList(dialog, CBSensorType, form.CBSensorType);
        SetDlgItemTextW(dialog, txtKFactor, WideFromAnsi(form.txtKFactor).c_str());
        CheckDlgButton(dialog, CBActiveForMeasurement, form.CBActiveForMeasurement ? BST_CHECKED : BST_UNCHECKED);
    };
    handlers.confirm = [&](HWND dialog) {
        ReadPickList(dialog, CBSensorType, form.CBSensorType);
        form.txtKFactor = FieldText(dialog, txtKFactor);
        form.CBActiveForMeasurement = IsDlgButtonChecked(dialog, CBActiveForMeasurement) == BST_CHECKED;
        if (form.cmdOK_Click()) {
            return true;
        }
        PointAtKFactor(dialog);
        return false;
    };
    RunModalDialog(owner_, IDD_frmChannelConfig, form.caption, handlers);
}

}  // namespace diag
