#include "measure/win32/ValueEdit.h"

namespace diag {

HWND ValueEdit::Create(HWND parent, int id, HFONT font) {
    // No word wrap and no automatic scrolling: the edit then neither breaks nor
    // follows the lines.
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 0,
                              0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                              nullptr);
    if (window_ != nullptr) {
        SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);  // no 32K cap on a large bus
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return window_;
}

void ValueEdit::Release() { window_ = nullptr; }

void ValueEdit::SetText(const std::wstring& text) {
    if (window_ == nullptr) {
        return;
    }
    // The user's selection and scroll position survive a poll, so a copy can be made while it runs.
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    const LRESULT firstLine = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(window_, EM_SETSEL, selectionStart, selectionEnd);
    const LRESULT nowFirst = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(window_, EM_LINESCROLL, 0, firstLine - nowFirst);
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace diag
