#include "ui/win32/DockPane.h"

#include "base/win32/UiFont.h"
#include "base/win32/WindowClass.h"

namespace diag {

namespace {

constexpr wchar_t kPaneClass[] = L"TarvexDockPane";

HWND Hosted(HWND pane) { return reinterpret_cast<HWND>(GetWindowLongPtrW(pane, GWLP_USERDATA)); }

RECT CaptionRect(HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    client.bottom = kPaneCaptionHeight;
    return client;
}

void Pane_Paint(HWND pane) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pane, &paint);
    RECT caption = CaptionRect(pane);
    TRIVERTEX corners[2] = {};
    const COLORREF from = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF to = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    corners[0] = {caption.left, caption.top, static_cast<COLOR16>(GetRValue(from) << 8),
                  static_cast<COLOR16>(GetGValue(from) << 8), static_cast<COLOR16>(GetBValue(from) << 8), 0};
    corners[1] = {caption.right, caption.bottom, static_cast<COLOR16>(GetRValue(to) << 8),
                  static_cast<COLOR16>(GetGValue(to) << 8), static_cast<COLOR16>(GetBValue(to) << 8), 0};
    GRADIENT_RECT gradient = {0, 1};
    GradientFill(dc, corners, 2, &gradient, 1, GRADIENT_FILL_RECT_H);

    wchar_t title[128];
    GetWindowTextW(pane, title, 128);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    HGDIOBJ oldFont = SelectObject(dc, UiBoldFont());
    caption.left += 6;
    DrawTextW(dc, title, -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    EndPaint(pane, &paint);
}

void Pane_Resize(HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    MoveWindow(Hosted(pane), 0, kPaneCaptionHeight, client.right, client.bottom - kPaneCaptionHeight, TRUE);
}

LRESULT CALLBACK DockPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Pane_Paint(pane);
        return 0;
    case WM_SIZE:
        Pane_Resize(pane);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(pane, message, wParam, lParam);
        RECT caption = CaptionRect(pane);
        InvalidateRect(pane, &caption, FALSE);
        return result;
    }
    default:
        return DefWindowProcW(pane, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateDockPane(HWND parent, int id, const wchar_t* title, HWND hosted) {
    static const bool registered = RegisterWindowClass(kPaneClass, DockPaneProc, COLOR_BTNFACE);
    if (!registered) {
        return nullptr;
    }
    HWND pane = CreateWindowExW(WS_EX_CLIENTEDGE, kPaneClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (pane != nullptr && hosted != nullptr) {
        SetParent(hosted, pane);
        SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hosted));
        ShowWindow(hosted, SW_SHOW);
    }
    return pane;
}

}  // namespace diag
