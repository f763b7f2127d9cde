// What the timing tool's yardsticks share: a top-level window of a class of their own,
// its children made before it shows, then the message loop until the window closes.
#pragma once

#include <windows.h>

namespace bench {

inline LRESULT CALLBACK AnchorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// makeChildren(HWND window) runs between the window's creation and its showing.
template <typename MakeChildren>
int RunAnchorWindow(HINSTANCE instance, const wchar_t* name, int background, DWORD style, int showCommand,
                    MakeChildren makeChildren) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = AnchorWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(background);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, name, name, style, CW_USEDEFAULT, CW_USEDEFAULT, 1100, 760, nullptr, nullptr,
                                  instance, nullptr);
    makeChildren(window);
    ShowWindow(window, showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace bench
