#include "ui/win32/PlainWindow.h"

#include "base/win32/WindowClass.h"

#include <string>

namespace diag {

namespace {

// They only host and fill: the mouse goes through their empty parts to the parent
// (the splitters between the panes lie over picClientArea).
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
        return HTTRANSPARENT;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// One class per background colour, registered on first use.
const wchar_t* PlainWindowClass(int background) {
    static std::wstring names[64];
    std::wstring& name = names[background % 64];
    if (name.empty()) {
        name = L"TarvexPlainWindow" + std::to_wstring(background);
        RegisterWindowClass(name.c_str(), PlainWindowProc, background);
    }
    return name.c_str();
}

}  // namespace

HWND CreatePlainWindow(HWND parent, int id, const wchar_t* name, int background) {
    return CreateWindowExW(0, PlainWindowClass(background), name,
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}  // namespace diag
