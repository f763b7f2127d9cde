/*
 * Runs one template dialog from creation to close: RunModalDialog builds a ModalDialog on the
 * stack and hands it the caller's handlers. WM_INITDIALOG dresses the window and then calls the
 * fill handler; the OK button calls the confirm handler, whose answer decides whether the dialog
 * ends. Brush, font and button icons are created while the dialog loads and freed at WM_DESTROY,
 * so they last as long as the window that uses them.
 */
#include "config/win32/ModalDialog.h"

#include "base/ModalWindowGuard.h"
#include "base/win32/AnsiText.h"
#include "base/win32/CenterForm.h"
#include "base/win32/UiFont.h"
#include "base/win32/WindowBase.h"
#include "base/win32/WindowDpi.h"
#include "config/win32/ButtonPictures.h"
#include "config/win32/ConfigDialogIds.h"

namespace diag {

namespace {

using control::cmdCancel;
using control::cmdOK;

constexpr COLORREF kBackground = RGB(0xE0, 0xE0, 0xE0);
constexpr double kDialogFontPoints = 8.25;

// One open dialog: its dress and the handlers of its form.
class ModalDialog final : public WindowBase {
public:
    ModalDialog(const DialogHandlers& handlers, const std::string& caption)
        : handlers_(handlers), caption_(WideFromAnsi(caption)) {}

    void Run(HWND owner, int templateId) { RunBoundDialog(templateId, owner); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG:
            Form_Load();
            return TRUE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return Form_Colour(reinterpret_cast<HDC>(wParam));
        case WM_COMMAND:
            Form_Command(LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            Form_Unload();
            return FALSE;
        default:
            return DefaultHandling(message, wParam, lParam);
        }
    }

    void Form_Load() {
        // The dress comes first, so the controls already have their font when the handler fills
        // them.
        Dress();
        handlers_.fill(window_);
    }

    void Dress() {
        SetWindowTextW(window_, caption_.c_str());
        background_ = CreateSolidBrush(kBackground);
        font_ = CreatePointFont(kDialogFontPoints);
        for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        }
        const int pictureSize = ScaledForWindow(window_, kButtonPictureSize);
        pictures_[0] = DrawButtonPicture(ButtonPicture::Confirm, pictureSize);
        pictures_[1] = DrawButtonPicture(ButtonPicture::Cancel, pictureSize);
        // BM_SETIMAGE does not hand over ownership: the buttons only borrow the icons, so
        // pictures_ keeps the handles for Form_Unload to destroy.
        SendDlgItemMessageW(window_, cmdOK, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(pictures_[0]));
        SendDlgItemMessageW(window_, cmdCancel, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(pictures_[1]));
        Utils_CenterForm(window_);
    }

    LRESULT Form_Colour(HDC dc) {
        // The brush fills the control's area, but the cells behind its text take the colour set
        // here; both must be the same grey or the labels show as patches.
        SetBkColor(dc, kBackground);
        return reinterpret_cast<LRESULT>(background_);
    }

    void Form_Command(int id) {
        // While the confirm handler runs, a message box may pump messages. Commands that arrive
        // then are dropped, so OK cannot run twice and Cancel cannot end the dialog under the
        // handler.
        if (confirming_) {
            return;
        }
        // When confirm answers false, neither branch is taken and the dialog stays open.
        if (id == cmdOK && cmdOK_Click()) {
            EndDialog(window_, cmdOK);
        } else if (id == cmdCancel) {
            EndDialog(window_, cmdCancel);
        }
    }

    // A refused write shows its message box over the main window, not over the
    // dialog: the dialog takes no clicks until "OK" has done its work.
    bool cmdOK_Click() {
        confirming_ = true;
        EnableWindow(window_, FALSE);
        const bool close = handlers_.confirm(window_);
        EnableWindow(window_, TRUE);
        confirming_ = false;
        return close;
    }

    void Form_Unload() {
        DeleteObject(background_);
        DeleteObject(font_);
        for (HICON picture : pictures_) {
            DestroyIcon(picture);
        }
    }

    // Held by reference, so the handlers must outlive Run; RunModalDialog's caller keeps them
    // until the call returns.
    const DialogHandlers& handlers_;
    std::wstring caption_;
    bool confirming_ = false;
    HBRUSH background_ = nullptr;
    HFONT font_ = nullptr;
    HICON pictures_[2] = {};
};

}  // namespace

void RunModalDialog(HWND owner, int templateId, const std::string& caption, const DialogHandlers& handlers) {
    ModalDialog dialog(handlers, caption);
    const ModalWindowGuard modal;
    dialog.Run(owner, templateId);
}

}  // namespace diag
