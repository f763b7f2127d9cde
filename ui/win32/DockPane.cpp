/*
 * Draws a caption strip at the top of a child window and keeps the hosted window in the space
 * below it. Size, DPI and title changes all lead back to these two parts: Form_Resize moves the
 * hosted window, and the strip is painted anew from the window text. The caption height depends on
 * dpi_, so both parts take it from CaptionHeight.
 */
#include "ui/win32/DockPane.h"

#include "base/win32/UiFont.h"
#include "ui/PaneLayout.h"

namespace diag {

namespace {

constexpr wchar_t kPaneClass[] = L"TarvexDockPane";

}  // namespace

HWND DockPane::Create(HWND parent, int id, const wchar_t* title, HWND hosted) {
    // Registered once, at the first Create; the result is kept, so after a failure later calls
    // return null as well.
    static const bool registered = RegisterBoundClass(kPaneClass, COLOR_BTNFACE);
    if (!registered) {
        return nullptr;
    }
    if (CreateBound(WS_EX_CLIENTEDGE, kPaneClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))) != nullptr &&
        hosted != nullptr) {
        // This changes the parent but not the place; the next Form_Resize puts the window under
        // the caption.
        SetParent(hosted, window_);
        hosted_ = hosted;  // from now on it follows the pane's size
        ShowWindow(hosted, SW_SHOW);
    }
    return window_;
}

LRESULT DockPane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Form_Paint();
        return 0;
    case WM_SIZE:
        Form_Resize();
        return 0;
    case WM_SETTEXT:
        return Form_SetText(wParam, lParam);
    default:
        return DefaultHandling(message, wParam, lParam);
    }
}

void DockPane::SetDpi(unsigned dpi) {
    dpi_ = dpi;
    if (window_ != nullptr) {
        // A new DPI changes the caption height without a WM_SIZE, so the hosted window is moved
        // here.
        Form_Resize();
        InvalidateRect(window_, nullptr, TRUE);
    }
}

int DockPane::CaptionHeight() const { return ScaledForDpi(kPaneCaptionHeight, dpi_); }

RECT DockPane::CaptionRect() const {
    RECT client{};
    GetClientRect(window_, &client);
    client.bottom = CaptionHeight();
    return client;
}

void DockPane::Form_Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT caption = CaptionRect();
    TRIVERTEX corners[2] = {};
    const COLORREF from = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF to = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    // TRIVERTEX has 16 bits for each colour channel, so the 8-bit value goes into the high byte:
    // 0xFF becomes 0xFF00.
    corners[0] = {caption.left,
                  caption.top,
                  static_cast<COLOR16>(GetRValue(from) << 8),
                  static_cast<COLOR16>(GetGValue(from) << 8),
                  static_cast<COLOR16>(GetBValue(from) << 8),
                  0};
    corners[1] = {caption.right,
                  caption.bottom,
                  static_cast<COLOR16>(GetRValue(to) << 8),
                  static_cast<COLOR16>(GetGValue(to) << 8),
                  static_cast<COLOR16>(GetBValue(to) << 8),
                  0};
    // The indexes of the two corners that span the rectangle.
    GRADIENT_RECT gradient = {0, 1};
    GradientFill(dc, corners, 2, &gradient, 1, GRADIENT_FILL_RECT_H);

    wchar_t title[128];
    // A title longer than 127 characters is cut to fit the buffer with its ending null.
    GetWindowTextW(window_, title, 128);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    HGDIOBJ oldFont = SelectObject(dc, UiBoldFontForDpi(dpi_));
    caption.left += ScaledForDpi(6, dpi_);
    DrawTextW(dc, title, -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    // The font must be out of the device context before EndPaint gives that back.
    SelectObject(dc, oldFont);
    EndPaint(window_, &paint);
}

void DockPane::Form_Resize() {
    RECT client{};
    GetClientRect(window_, &client);
    // With a caption of 20 in a client area 300 high, the hosted window starts at 20 and is 280
    // high.
    MoveWindow(hosted_, 0, CaptionHeight(), client.right, client.bottom - CaptionHeight(), TRUE);
}

LRESULT DockPane::Form_SetText(WPARAM wParam, LPARAM lParam) {
    // The default handling stores the new text first, since Form_Paint reads it back from the
    // window.
    const LRESULT result = DefaultHandling(WM_SETTEXT, wParam, lParam);
    RECT caption = CaptionRect();
    // Only the strip shows the title; no erasing is needed, as the gradient covers all of it.
    InvalidateRect(window_, &caption, FALSE);
    return result;
}

}  // namespace diag
