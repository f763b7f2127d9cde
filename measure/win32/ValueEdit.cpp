#include "measure/win32/ValueEdit.h"

#include <commctrl.h>

namespace diag {

namespace {

constexpr UINT_PTR kValueEditSubclass = 1;

// WM_SETREDRAW as DefWindowProc does it: the EDIT of some systems ignores the
// message, and then lays out and scrolls a shown control at twice the cost.
class RedrawHeldOff {
public:
    explicit RedrawHeldOff(HWND window) : window_(window), style_(GetWindowLongPtrW(window, GWL_STYLE)) {
        SetWindowLongPtrW(window_, GWL_STYLE, style_ & ~static_cast<LONG_PTR>(WS_VISIBLE));
    }
    RedrawHeldOff(const RedrawHeldOff&) = delete;
    RedrawHeldOff& operator=(const RedrawHeldOff&) = delete;
    ~RedrawHeldOff() {
        SetWindowLongPtrW(window_, GWL_STYLE, style_);
        InvalidateRect(window_, nullptr, TRUE);
    }

private:
    HWND window_;
    LONG_PTR style_;
};

}  // namespace

HWND ValueEdit::Create(HWND parent, int id, HFONT font) {
    // No word wrap and no automatic scrolling: the edit then neither breaks nor
    // follows the lines.
    window_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 0, 0,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
        SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);  // no 32K cap on a large bus
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowSubclass(window_, &ValueEdit::EditProc, kValueEditSubclass, reinterpret_cast<DWORD_PTR>(this));
    }
    return window_;
}

void ValueEdit::Release() {
    window_ = nullptr;
    pending_ = false;
    pendingText_.clear();
}

void ValueEdit::SetText(const std::wstring& text) {
    if (window_ == nullptr) {
        return;
    }
    pendingText_ = text;
    pending_ = true;
    if (!text.empty() && CanBeSeen()) {
        TakePendingText();
    } else {
        InvalidateRect(window_, nullptr, FALSE);  // its paint takes the text once it can be seen
    }
}

bool ValueEdit::CanBeSeen() const { return IsWindowVisible(window_) && !IsIconic(GetAncestor(window_, GA_ROOT)); }

void ValueEdit::TakePendingText() {
    pending_ = false;
    const std::wstring text = std::move(pendingText_);
    pendingText_.clear();
    // The user's selection and scroll position survive a poll, so a copy can be made while it runs.
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    const LRESULT firstLine = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const RedrawHeldOff redrawOff(window_);
    SendMessageW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(window_, EM_SETSEL, selectionStart, selectionEnd);
    const LRESULT nowFirst = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(window_, EM_LINESCROLL, 0, firstLine - nowFirst);
}

LRESULT CALLBACK ValueEdit::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self) {
    auto* edit = reinterpret_cast<ValueEdit*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &ValueEdit::EditProc, kValueEditSubclass);
    } else if (edit->pending_ && edit->window_ == window) {
        edit->TakePendingText();
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace diag
