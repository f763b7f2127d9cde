// The yardstick of the timing tool: the least a Win32 window program does.
#include <windows.h>

namespace {

// Closing the window reaches DefWindowProcW as WM_CLOSE, which destroys it; WM_DESTROY then posts
// the quit message that ends the loop in wWinMain. Without that post the process would run on with
// no window.
LRESULT CALLBACK MinimalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MinimalWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = L"MinimalWindow";
    // Must come before CreateWindowExW, which finds the class by the same name.
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"MinimalWindow", L"Minimal window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 1100, 760, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, showCommand);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, so "> 0" ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
