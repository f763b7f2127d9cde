// A window whose thread makes fonts and draws text nearly all the time between its messages,
// as tarvexdiag's does while it paints: Wine does that in the C library's heap, where a
// thread started in the program from outside would sooner or later hang it.
#include <windows.h>

#include <iterator>

namespace {

LRESULT CALLBACK BusyWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void DrawAWhile(HDC dc) {
    static const wchar_t kText[] = L"Module: 0 Channel: 0 Value: 1.234567 V";
    for (int line = 0; line < 50; ++line) {
        HFONT font =
            CreateFontW(8 + line % 30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        HGDIOBJ old = SelectObject(dc, font);
        ExtTextOutW(dc, 0, 0, 0, nullptr, kText, static_cast<UINT>(std::size(kText) - 1), nullptr);
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = BusyWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TarvexBusyWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(windowClass.lpszClassName, L"Busy", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, instance, nullptr);
    auto* icon = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, LR_SHARED));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateCompatibleBitmap(dc, 400, 40));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return 0;
            }
            DispatchMessageW(&message);
        }
        DrawAWhile(dc);
    }
}
