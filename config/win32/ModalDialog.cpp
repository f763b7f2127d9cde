#include "config/win32/ModalDialog.h"

#include "base/CenteredPosition.h"
#include "config/win32/ButtonPictures.h"
#include "base/win32/AnsiText.h"
#include "config/win32/ConfigDialogIds.h"
#include "base/ModalWindowGuard.h"

namespace diag {

namespace {

using control::cmdCancel;
using control::cmdOK;

constexpr COLORREF kBackground = RGB(0xE0, 0xE0, 0xE0);

// What one open dialog holds besides its handlers.
struct OpenDialog {
    const DialogHandlers* handlers;
    std::wstring caption;
    bool confirming = false;
    HBRUSH background = nullptr;
    HFONT font = nullptr;
    HICON pictures[2] = {};
};

HFONT VerdanaFont(HWND dialog) {
    HDC dc = GetDC(dialog);
    const int height = -MulDiv(825, GetDeviceCaps(dc, LOGPIXELSY), 7200);
    ReleaseDC(dialog, dc);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
}

void CenterForm(HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    const Point corner = CenteredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                          frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(dialog, nullptr, static_cast<int>(corner.x), static_cast<int>(corner.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dress(HWND dialog, OpenDialog& open) {
    SetWindowTextW(dialog, open.caption.c_str());
    open.background = CreateSolidBrush(kBackground);
    open.font = VerdanaFont(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(open.font), FALSE);
    }
    open.pictures[0] = DrawButtonPicture(ButtonPicture::Confirm);
    open.pictures[1] = DrawButtonPicture(ButtonPicture::Cancel);
    SendDlgItemMessageW(dialog, cmdOK, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(open.pictures[0]));
    SendDlgItemMessageW(dialog, cmdCancel, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(open.pictures[1]));
    CenterForm(dialog);
}

void Undress(const OpenDialog& open) {
    DeleteObject(open.background);
    DeleteObject(open.font);
    for (HICON picture : open.pictures) {
        DestroyIcon(picture);
    }
}

INT_PTR Colour(const OpenDialog& open, HDC dc) {
    SetBkColor(dc, kBackground);
    return reinterpret_cast<INT_PTR>(open.background);
}

// A refused write shows its message box over the main window, not over the
// dialog: the dialog takes no clicks until "OK" has done its work.
bool Confirm(HWND dialog, OpenDialog& open) {
    open.confirming = true;
    EnableWindow(dialog, FALSE);
    const bool close = open.handlers->confirm(dialog);
    EnableWindow(dialog, TRUE);
    open.confirming = false;
    return close;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* open = reinterpret_cast<OpenDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        open = reinterpret_cast<OpenDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Dress(dialog, *open);
        open->handlers->fill(dialog);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return open == nullptr ? FALSE : Colour(*open, reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
        if (!open->confirming && LOWORD(wParam) == cmdOK && Confirm(dialog, *open)) {
            EndDialog(dialog, cmdOK);
        } else if (!open->confirming && LOWORD(wParam) == cmdCancel) {
            EndDialog(dialog, cmdCancel);
        }
        return TRUE;
    case WM_DESTROY:
        if (open != nullptr) {
            Undress(*open);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void RunModalDialog(HWND owner, int templateId, const std::string& caption, const DialogHandlers& handlers) {
    OpenDialog open{&handlers, WideFromAnsi(caption)};
    const ModalWindowGuard modal;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, DialogProc,
                    reinterpret_cast<LPARAM>(&open));
}

}  // namespace diag
