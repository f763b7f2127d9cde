#include "base/win32/WindowBase.h"

#include "base/ErrorReporter.h"
#include "base/win32/AnsiText.h"
#include "base/win32/WindowClass.h"

#include <iterator>

namespace diag {

namespace {

WindowBase* Bound(HWND window, int slot) { return reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, slot)); }

// The window's class names it in the report.
void ReportEscapedException(HWND window) {
    wchar_t className[64] = L"";
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    Utils_ReportCurrentException(AnsiFromWide(className), "HandleMessage");
}

}  // namespace

bool WindowBase::RegisterBoundClass(const wchar_t* className, int background, UINT style) {
    WNDCLASSW existing{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), className, &existing)) {
        return existing.lpfnWndProc == WindowProcedure;
    }
    return RegisterWindowClass(className, WindowProcedure, background, style);
}

HWND WindowBase::CreateBound(DWORD exStyle, const wchar_t* className, const wchar_t* name, DWORD style, HWND parent,
                             HMENU menu, int x, int y, int width, int height) {
    // Set before the call, as messages reach the object while CreateWindowExW still runs.
    dialog_ = false;
    return CreateWindowExW(exStyle, className, name, style, x, y, width, height, parent, menu,
                           GetModuleHandleW(nullptr), this);
}

INT_PTR WindowBase::RunBoundDialog(int templateId, HWND owner) {
    dialog_ = true;
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, DialogProcedure,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR WindowBase::RunBoundDialog(const DLGTEMPLATE& dialogTemplate, HWND owner) {
    dialog_ = true;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate, owner, DialogProcedure,
                                   reinterpret_cast<LPARAM>(this));
}

LRESULT WindowBase::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return dialog_ ? FALSE : DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT WindowBase::GuardedHandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(message, wParam, lParam);
    } catch (...) {
        ReportEscapedException(window_);
        return DefaultHandling(message, wParam, lParam);
    }
}

LRESULT CALLBACK WindowBase::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    WindowBase* self = Bound(window, GWLP_USERDATA);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const LRESULT result = self->GuardedHandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // no message reaches the object after its window
        self->window_ = nullptr;                      // nor does the object reach a window that went
    }
    return result;
}

INT_PTR CALLBACK WindowBase::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<WindowBase*>(lParam);
        self->window_ = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    WindowBase* self = Bound(dialog, DWLP_USER);
    if (self == nullptr) {
        return FALSE;
    }
    const INT_PTR result = self->GuardedHandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        self->window_ = nullptr;
    }
    return result;
}

}  // namespace diag
