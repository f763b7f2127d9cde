// The base of the program's windows and dialogs: the C++ object is bound to its
// window as the window is created, and every message goes to the object's
// HandleMessage, which hands each one to a member handler. A window writes only
// its handlers, never the binding.
#pragma once

#include <windows.h>

namespace diag {

class WindowBase {
public:
    WindowBase() = default;
    virtual ~WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

protected:
    // A window class whose messages go to the bound objects; registering it again
    // is no failure.
    static bool RegisterBoundClass(const wchar_t* className, int background, UINT style = 0);
    // CreateWindowExW with this object bound: window_ is set from WM_NCCREATE on.
    HWND CreateBound(DWORD exStyle, const wchar_t* className, const wchar_t* name, DWORD style, HWND parent, HMENU menu,
                     int x = 0, int y = 0, int width = 0, int height = 0);
    // DialogBoxParamW with this object bound from WM_INITDIALOG on; returns when the
    // dialog has ended.
    INT_PTR RunBoundDialog(int templateId, HWND owner);
    // The same from a template in memory, for a dialog that makes its controls itself.
    INT_PTR RunBoundDialog(const DLGTEMPLATE& dialogTemplate, HWND owner);

    // Every message from the binding on. For a dialog: TRUE for a handled message
    // (or what the message asks for, a brush ...).
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What a message nobody handles gets: DefWindowProcW, or FALSE in a dialog.
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;  // from the binding until the window's last message

private:
    // HandleMessage behind a barrier: an exception that a handler lets out is reported,
    // and the message gets its default handling.
    LRESULT GuardedHandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    bool dialog_ = false;
};

}  // namespace diag
